/*
 * Appends JSON tokens to one string and works out the separators from two flags. needComma_ is set
 * once a value is complete and cleared after a key or an opening bracket; newLine_ holds a
 * requested line break until the next token. Values and opening brackets pass through Separate,
 * which writes what is pending. Nothing checks nesting, so callers must pair Begin with End and
 * follow each key with one value.
 */
#include "core/json_builder.h"

#include <charconv>
#include <cmath>

#include "core/char_conv.h"
#include "core/utf8_text.h"

void JsonBuilder::Key(std::string_view key) {
    String(key);  // separates it from what came before
    text += ':';
    // String has just asked for a comma; cleared, or the value would come out as "key":,1.
    needComma_ = false;
}

void JsonBuilder::String(std::string_view value) {
    Separate();
    text += '"';
    for (std::size_t at = 0; at < value.size();) {
        const char ch = value[at];
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            // Only well-formed UTF-8 goes out: a stray byte (a clipboard's 0xFF, half of a cut
            // character) becomes U+FFFD, and every good character is kept.
            const std::size_t length = Utf8Text::SequenceAt(value, at);
            // Moving on a single byte lets a good character right after the bad one still be
            // found.
            if (length == 0) {
                text += "\xEF\xBF\xBD";
                ++at;
            } else {
                text.append(value.substr(at, length));
                at += length;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            text += '\\';
            text += ch;
        } else if (c < 0x20 || c == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            text += "\\u00";
            text += kHex[c >> 4];
            text += kHex[c & 15];
        } else {
            text += ch;
        }
        ++at;
    }
    text += '"';
    needComma_ = true;
}

template <typename Real>
void JsonBuilder::Number(Real value, int precision) {
    // JSON has no infinities or NaN; null stands for them, and readers refuse it as a number.
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    // With a precision, the digits printf's %g gives, whatever the process's locale.
    char buffer[32];
    const auto result = precision == 0
                            ? CharConv::ToChars(buffer, buffer + sizeof buffer, value)
                            : CharConv::ToChars(buffer, buffer + sizeof buffer, value, precision);
    Raw(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void JsonBuilder::Float(float value) {
    Number(value, 0);
}

void JsonBuilder::Double(double value) {
    Number(value, 0);
}

void JsonBuilder::FloatAllDigits(float value) {
    Number(value, 9);
}

void JsonBuilder::DoubleAllDigits(double value) {
    Number(value, 17);
}

void JsonBuilder::Integer(std::int64_t value) {
    // The longest 64-bit values take 20 characters, the minus sign included.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Raw(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void JsonBuilder::Unsigned(std::uint64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Raw(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void JsonBuilder::Bool(bool value) {
    Raw(value ? "true" : "false");
}

void JsonBuilder::Null() {
    Raw("null");
}

void JsonBuilder::Begin(char bracket) {
    Separate();
    text += bracket;
    needComma_ = false;
}

void JsonBuilder::End(char bracket) {
    // Doesn't go through Separate, since a comma before a closing bracket is not JSON; a pending
    // line break is still written.
    if (newLine_) {
        text += '\n';
        newLine_ = false;
    }
    text += bracket;
    needComma_ = true;
}

void JsonBuilder::Raw(std::string_view value) {
    Separate();
    text += value;
    needComma_ = true;
}

void JsonBuilder::Separate() {
    // The comma goes before the line break, so it ends the old line instead of starting the new
    // one.
    if (needComma_) {
        text += ',';
        needComma_ = false;
    }
    if (newLine_) {
        text += '\n';
        newLine_ = false;
    }
}
