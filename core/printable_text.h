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

// The most characters a message shows of a path, and of a reason why something was refused.
inline constexpr std::size_t kShownPathChars = 200;
inline constexpr std::size_t kReasonChars = 200;

// A path from outside as messages show it: escaped as PrintableText does, at most 200 characters.
inline std::string ShownPath(std::string_view path) {
    return PrintableText(path, kShownPathChars);
}

// A reason for a refusal cut to at most `maxChars` characters of UTF-8, the last of them "…"
// when anything was cut off. The reason is the game's own text (outside text in it is escaped
// already); a cut never splits a character.
std::string CutReason(std::string_view reason, std::size_t maxChars = kReasonChars);
