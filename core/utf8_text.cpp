/*
 * Everything here rests on one decoder, SequenceAt, which answers how many bytes the sequence at a
 * position takes, or 0 when it is malformed. The other functions walk the text by that answer.
 * IsValid gives up at the first 0, while the rest step over a single byte, so their loops end and
 * a bad byte cannot swallow a good character behind it.
 */
#include "core/utf8_text.h"

#include <cstdint>

namespace Utf8Text {

std::size_t SequenceAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t extra = 0;
    std::uint32_t code = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards lies beyond U+10FFFF, so they are
    // refused like a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // `at` is below the size here, so the subtraction cannot wrap.
    if (text.size() - at <= extra) {
        return 0;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // E2 82 AC decodes to 0x20AC and passes with length 3; E0 80 80 decodes to 0, an overlong
    // form, and is refused.
    if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (extra == 3 && (code < 0x10000 || code > 0x10FFFF))) {
        return 0;
    }
    return extra + 1;
}

bool IsValid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceAt(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string Valid(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceAt(text, at);
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::size_t Length(std::string_view text) {
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text.size(); ++chars) {
        const std::size_t length = SequenceAt(text, at);
        at += length == 0 ? 1 : length;
    }
    return chars;
}

std::string Prefix(std::string_view text, std::size_t chars) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < chars && at < text.size(); ++n) {
        const std::size_t length = SequenceAt(text, at);
        at += length == 0 ? 1 : length;
    }
    return std::string(text.substr(0, at));
}

}  // namespace Utf8Text
