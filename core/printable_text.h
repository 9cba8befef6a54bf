// PrintableText: a piece of outside input made safe to quote in a message on a terminal or in
// the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Control characters, DEL and every byte above 0x7F become "\xNN", so a crafted name can neither
// move the cursor nor recolour the terminal; text longer than `maxChars` characters is cut
// there and ends with "…".
std::string PrintableText(std::string_view raw, std::size_t maxChars = 40);
