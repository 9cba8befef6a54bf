// JsonBuilder: builds the text of a JSON document piece by piece, with the commas in place; its
// numbers read back exactly, for the files the game reads back and for the --dump state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class JsonBuilder {
  public:
    std::string text;

    void Key(std::string_view key);
    // Quotes and escapes the text; control characters become \u escapes, and bytes that are
    // not well-formed UTF-8 become U+FFFD, so every string written is valid UTF-8.
    void String(std::string_view value);
    // The shortest text that reads back as the same float, or double.
    void Float(float value);
    void Double(double value);
    // Every significant digit the type can hold, 9 for a float and 17 for a double, less
    // trailing zeros (0.1f is 0.100000001): the fixed form the --dump state has always used,
    // so dumps of two versions of the game compare as text.
    void FloatAllDigits(float value);
    void DoubleAllDigits(double value);
    void Integer(std::int64_t value);
    void Unsigned(std::uint64_t value);
    void Bool(bool value);
    void Null();
    void BeginObject() { Begin('{'); }
    void EndObject() { End('}'); }
    void BeginArray() { Begin('['); }
    void EndArray() { End(']'); }
    // The next value or key starts a new line (after its comma), so a long list keeps one
    // entry a line.
    void NewLine() { newLine_ = true; }

  private:
    // A finite float or double in its shortest form (precision 0) or with `precision`
    // significant digits; null for the others.
    template <typename Real>
    void Number(Real value, int precision);
    void Begin(char bracket);
    void End(char bracket);
    void Raw(std::string_view value);
    void Separate();
    bool needComma_ = false;
    bool newLine_ = false;
};
