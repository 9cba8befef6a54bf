// JsonBuilder: builds JSON text whose numbers read back exactly, for the files the game reads back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class JsonBuilder {
  public:
    std::string text;

    void Key(std::string_view key);
    // Quotes and escapes the text; control characters become \u escapes.
    void String(std::string_view value);
    // The shortest text that reads back as the same float, or double.
    void Float(float value);
    void Double(double value);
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
    void Begin(char bracket);
    void End(char bracket);
    void Raw(std::string_view value);
    void Separate();
    bool needComma_ = false;
    bool newLine_ = false;
};
