// JsonValue: one value of a parsed JSON text, with its members or items.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class JsonValue {
  public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    // A string's decoded text, or a number's literal exactly as written, so each reader
    // converts it to the type it needs without a detour through double.
    std::string text;
    // An array's values; an object's member values, each under the key of the same index.
    std::vector<JsonValue> items;
    // An object's keys in the order of the text; the parser refuses a key that appears twice.
    std::vector<std::string> keys;

    bool IsNull() const { return kind == Kind::Null; }
    bool IsBool() const { return kind == Kind::Bool; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsObject() const { return kind == Kind::Object; }

    // The member of that name, or null when this is not an object or has no such member.
    const JsonValue* Find(std::string_view key) const;
};
