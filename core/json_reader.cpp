#include "core/json_reader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

class Parser {
  public:
    Parser(std::string_view text, std::size_t maxValues) : text_(text), maxValues_(maxValues) {}

    bool Document(JsonValue& value) {
        SkipBlanks();
        if (!Value(value, 0)) {
            return false;
        }
        SkipBlanks();
        if (at_ != text_.size()) {
            return Fail("text goes on after the JSON value");
        }
        return true;
    }

    std::string reason;

  private:
    bool Fail(const char* what) {
        if (at_ >= text_.size()) {
            reason = std::string("the text ends too soon (") + what + "): cut short?";
            return false;
        }
        int line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < at_; ++i) {
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        reason = std::string(what) + " at line " + std::to_string(line) + ", column " +
                 std::to_string(at_ - lineStart + 1);
        return false;
    }

    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }

    void SkipBlanks() {
        while (!AtEnd()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                return;
            }
            ++at_;
        }
    }

    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) {
            return Fail("not JSON: unknown word");
        }
        at_ += word.size();
        return true;
    }

    bool Value(JsonValue& value, int depth) {
        if (AtEnd()) {
            return Fail("a value is missing");
        }
        if (!Count()) {
            return false;
        }
        switch (Peek()) {
            case '{':
                return Object(value, depth + 1);
            case '[':
                return Array(value, depth + 1);
            case '"':
                value.kind = JsonValue::Kind::String;
                return String(value.text);
            case 't':
                value.kind = JsonValue::Kind::Bool;
                value.boolean = true;
                return Literal("true");
            case 'f':
                value.kind = JsonValue::Kind::Bool;
                value.boolean = false;
                return Literal("false");
            case 'n':
                value.kind = JsonValue::Kind::Null;
                return Literal("null");
            default:
                return Number(value);
        }
    }

    bool Object(JsonValue& value, int depth) {
        if (depth > JsonReader::kMaxDepth) {
            return Fail("nested too deeply");
        }
        value.kind = JsonValue::Kind::Object;
        ++at_;
        SkipBlanks();
        if (Peek() == '}') {
            ++at_;
            return true;
        }
        // Room for a small object's members at once: a population file holds tens of
        // thousands of objects of a few to a dozen members, which would otherwise grow
        // their lists four or five times each.
        value.keys.reserve(kFirstRoom);
        value.items.reserve(kFirstRoom);
        while (true) {
            SkipBlanks();
            if (Peek() != '"') {
                return Fail("not JSON: a key is missing");
            }
            std::string key;
            const std::size_t keyStart = at_;
            if (!String(key)) {
                return false;
            }
            // Small objects are checked as they grow; large ones once, sorted, at their end,
            // so a hostile object of many keys costs n log n, not n squared.
            if (value.keys.size() < kSortedCheckFrom && value.Find(key) != nullptr) {
                at_ = keyStart;
                return Fail("a key appears twice in one object");
            }
            SkipBlanks();
            if (Peek() != ':') {
                return Fail("not JSON: ':' is missing");
            }
            ++at_;
            SkipBlanks();
            value.keys.push_back(std::move(key));
            value.items.emplace_back();
            if (!Value(value.items.back(), depth)) {
                return false;
            }
            SkipBlanks();
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            if (Peek() == '}') {
                ++at_;
                return value.keys.size() <= kSortedCheckFrom || UniqueKeys(value);
            }
            return Fail("not JSON: ',' or '}' is missing");
        }
    }

    bool UniqueKeys(const JsonValue& value) {
        std::vector<const std::string*> keys;
        keys.reserve(value.keys.size());
        for (const std::string& key : value.keys) {
            keys.push_back(&key);
        }
        std::sort(keys.begin(), keys.end(),
                  [](const std::string* a, const std::string* b) { return *a < *b; });
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (*keys[i - 1] == *keys[i]) {
                --at_;
                return Fail("a key appears twice in one object");
            }
        }
        return true;
    }

    // Counts one more value; false once the file holds more than the caller allows.
    bool Count() {
        if (++values_ > maxValues_) {
            return Fail("too many values");
        }
        return true;
    }

    bool Array(JsonValue& value, int depth) {
        if (depth > JsonReader::kMaxDepth) {
            return Fail("nested too deeply");
        }
        value.kind = JsonValue::Kind::Array;
        ++at_;
        SkipBlanks();
        if (Peek() == ']') {
            ++at_;
            return true;
        }
        while (true) {
            SkipBlanks();
            value.items.emplace_back();
            if (!Value(value.items.back(), depth)) {
                return false;
            }
            SkipBlanks();
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            if (Peek() == ']') {
                ++at_;
                return true;
            }
            return Fail("not JSON: ',' or ']' is missing");
        }
    }

    bool Digits() {
        const std::size_t start = at_;
        while (!AtEnd() && text_[at_] >= '0' && text_[at_] <= '9') {
            ++at_;
        }
        return at_ > start;
    }

    bool Number(JsonValue& value) {
        const std::size_t start = at_;
        if (Peek() == '-') {
            ++at_;
        }
        if (Peek() == '0') {
            ++at_;
        } else if (!Digits()) {
            return Fail("not JSON: unexpected character");
        }
        if (Peek() == '.') {
            ++at_;
            if (!Digits()) {
                return Fail("not JSON: a digit must follow '.'");
            }
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            if (Peek() == '+' || Peek() == '-') {
                ++at_;
            }
            if (!Digits()) {
                return Fail("not JSON: the exponent has no digits");
            }
        }
        value.kind = JsonValue::Kind::Number;
        value.text.assign(text_.substr(start, at_ - start));
        return true;
    }

    bool Hex4(std::uint32_t& code) {
        code = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            const char c = Peek();
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return Fail("not JSON: bad \\u escape");
            }
            code = code * 16 + digit;
        }
        return true;
    }

    static void AppendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool Escape(std::string& out) {
        ++at_;  // the backslash
        if (AtEnd()) {
            return Fail("a string is not closed");
        }
        const char c = Peek();
        ++at_;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                out += c;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                --at_;
                return Fail("not JSON: unknown escape");
        }
        std::uint32_t code = 0;
        if (!Hex4(code)) {
            return false;
        }
        if (code >= 0xDC00 && code <= 0xDFFF) {
            return Fail("not JSON: a lone low surrogate");
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t low = 0;
            if (Peek() != '\\' || text_.substr(at_ + 1, 1) != "u") {
                return Fail("not JSON: a high surrogate without its pair");
            }
            at_ += 2;
            if (!Hex4(low)) {
                return false;
            }
            if (low < 0xDC00 || low > 0xDFFF) {
                return Fail("not JSON: a high surrogate without its pair");
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        return true;
    }

    // Copies one UTF-8 sequence of at least two bytes, checking it is well formed (shortest
    // form, no surrogates, nothing above U+10FFFF).
    bool Utf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(text_[at_]);
        int extra = 0;
        std::uint32_t code = 0;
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
            return Fail("not UTF-8 text");
        }
        if (at_ + static_cast<std::size_t>(extra) >= text_.size()) {
            at_ = text_.size();
            return Fail("a string is not closed");
        }
        for (int i = 1; i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(text_[at_ + static_cast<std::size_t>(i)]);
            if ((next & 0xC0) != 0x80) {
                return Fail("not UTF-8 text");
            }
            code = (code << 6) | (next & 0x3F);
        }
        if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (extra == 3 && (code < 0x10000 || code > 0x10FFFF))) {
            return Fail("not UTF-8 text");
        }
        out.append(text_.substr(at_, static_cast<std::size_t>(extra) + 1));
        at_ += static_cast<std::size_t>(extra) + 1;
        return true;
    }

    bool String(std::string& out) {
        ++at_;  // the opening quote
        while (true) {
            if (AtEnd()) {
                return Fail("a string is not closed");
            }
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\') {
                if (!Escape(out)) {
                    return false;
                }
            } else if (c < 0x20) {
                return Fail("not JSON: a control character inside a string");
            } else if (c >= 0x80) {
                if (!Utf8(out)) {
                    return false;
                }
            } else {
                // A run of plain characters goes over in one piece.
                const std::size_t start = at_;
                while (at_ < text_.size()) {
                    const auto plain = static_cast<unsigned char>(text_[at_]);
                    if (plain == '"' || plain == '\\' || plain < 0x20 || plain >= 0x80) {
                        break;
                    }
                    ++at_;
                }
                out.append(text_.substr(start, at_ - start));
            }
        }
    }

    static constexpr std::size_t kSortedCheckFrom = 16;
    static constexpr std::size_t kFirstRoom = 8;

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t values_ = 0;
    std::size_t maxValues_;
};

}  // namespace

bool JsonReader::Parse(std::string_view text, JsonValue& value, std::string& reason,
                       std::size_t maxValues) {
    Parser parser(text, maxValues);
    value = JsonValue();
    if (!parser.Document(value)) {
        reason = parser.reason;
        return false;
    }
    return true;
}
