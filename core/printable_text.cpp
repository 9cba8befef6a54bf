/*
 * Readies text for messages in two ways: one goes byte by byte and escapes what is not printable
 * ASCII, the other counts UTF-8 characters and shortens.
 */
#include "core/printable_text.h"

#include "core/utf8_text.h"

std::string PrintableText(std::string_view raw, std::size_t maxChars) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    std::size_t shown = 0;
    for (const char c : raw) {
        // Tested before the next byte is taken, so input of exactly maxChars bytes gets no
        // ellipsis.
        if (shown == maxChars) {
            text += "\xE2\x80\xA6";  // …
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0x0F];
        } else {
            text += c;
        }
        ++shown;
    }
    return text;
}

std::string CutReason(std::string_view reason, std::size_t maxChars) {
    // No character takes more than 4 bytes: what lies further on is never shown.
    const std::size_t looked = maxChars * 4 + 4;
    const std::string whole = Utf8Text::Valid(reason.substr(0, looked));
    if (reason.size() <= looked && Utf8Text::Length(whole) <= maxChars) {
        return whole;
    }
    // Keeps maxChars - 1 below from wrapping round to a huge size.
    if (maxChars == 0) {
        return std::string();
    }
    std::string cut = Utf8Text::Prefix(whole, maxChars - 1);
    cut += "\xE2\x80\xA6";  // …
    return cut;
}
