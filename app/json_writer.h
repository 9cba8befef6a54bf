// JsonWriter: builds the text of a JSON document piece by piece, with the commas in place;
// numbers keep enough digits to be read back exactly.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// The whole state is needComma_: a finished value sets it, Key and Begin clear it, and Separate
// writes the comma owed before the next piece. Begin('{'), Key("a"), Integer(1), Key("b"), Null(),
// End('}') gives {"a":1,"b":null}. Brackets are not matched here, so the caller must pair them.
class JsonWriter {
  public:
    std::string text;

    void Key(std::string_view key) {
        Separate();
        String(key);
        text += ':';
        // String has just marked a comma as due; it is cleared so that the value follows its colon
        // directly.
        needComma_ = false;
    }
    void String(std::string_view value) {
        Separate();
        text += '"';
        // Read as unsigned, so UTF-8 bytes from 0x80 up are copied as they are instead of
        // comparing below 0x20.
        for (unsigned char c : value) {
            if (c == '"' || c == '\\') {
                text += '\\';
                text += static_cast<char>(c);
            } else if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                text += escaped;
            } else {
                text += static_cast<char>(c);
            }
        }
        text += '"';
        needComma_ = true;
    }
    void Number(double value) {
        Separate();
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
        text += buffer;
        needComma_ = true;
    }
    // Nine significant digits bring a float back exactly: 0.1f becomes 0.100000001, not the longer
    // digits of the widened double.
    void Float(float value) {
        Separate();
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
        text += buffer;
        needComma_ = true;
    }
    void Integer(long long value) { Raw(std::to_string(value)); }
    void Bool(bool value) { Raw(value ? "true" : "false"); }
    void Null() { Raw("null"); }
    void Begin(char bracket) {
        Separate();
        text += bracket;
        needComma_ = false;
    }
    // No Separate here, or a comma would stand before the closing bracket.
    void End(char bracket) {
        text += bracket;
        needComma_ = true;
    }

  private:
    void Raw(std::string_view value) {
        Separate();
        text += value;
        needComma_ = true;
    }
    void Separate() {
        if (needComma_) {
            text += ',';
            needComma_ = false;
        }
    }
    bool needComma_ = false;
};
