// Utf8Text: counting, cutting and mending UTF-8 text that came from outside.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8Text {

// The length of one well-formed UTF-8 sequence starting at `text[at]` (shortest form, no
// surrogates, nothing above U+10FFFF), or 0 when the bytes there are not one.
std::size_t SequenceAt(std::string_view text, std::size_t at);

// Whether the whole text is well-formed UTF-8.
bool IsValid(std::string_view text);

// The text with every byte that starts no well-formed sequence replaced by U+FFFD, so what
// comes out is always UTF-8 and every good character is kept.
std::string Valid(std::string_view text);

// Characters in the text: well-formed sequences, and each stray byte as one.
std::size_t Length(std::string_view text);

// The first `chars` characters of the text, never a character split in two.
std::string Prefix(std::string_view text, std::size_t chars);

}  // namespace Utf8Text
