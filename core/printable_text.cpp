#include "core/printable_text.h"

std::string PrintableText(std::string_view raw, std::size_t maxChars) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    std::size_t shown = 0;
    for (const char c : raw) {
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
