/*
 * Turns JSON text into a flat array of nodes, in the order the values open, and reads values back
 * out of it. Parse runs the same parser twice: the first pass checks and measures, the second
 * fills storage reserved to those sizes. Keys are nodes too, each directly followed by its value's
 * node, and each node records the index just past everything inside it, so a reader can step over
 * a whole subtree. Survey needs the first pass alone. Numbers and strings without escapes remain
 * ranges of the source text, which must outlive the document.
 */
#include "core/json_document.h"

#include <algorithm>

#include "core/utf8_text.h"

namespace {

// A node's head packs three things: the kind in bits 0 to 2, the decoded flag in bit 3 and the
// size in the 28 bits above. A size of 5 adds 5 << 4 = 80. Kinds must stay below 8.
constexpr std::uint32_t kKindBits = 0x7;
constexpr std::uint32_t kDecodedBit = 0x8;
constexpr int kSizeShift = 4;

}  // namespace

// Reads the text in one of two modes: counting (nothing stored, every rule but the repeated
// keys checked) and building (nodes and decoded strings written into room made to measure).
class JsonDocumentParser {
  public:
    JsonDocumentParser(std::string_view text, std::size_t maxValues, JsonDocument* building)
        : text_(text), maxValues_(maxValues), document_(building) {}

    bool Document() {
        SkipBlanks();
        // Depth 0 is outside any container, so a root object or array has depth 1.
        if (!Value(0)) {
            return false;
        }
        SkipBlanks();
        if (at_ != text_.size()) {
            return Fail("text goes on after the JSON value");
        }
        return true;
    }

    std::string reason;
    // The count so far, which is also the index the next node will get. Both passes number nodes
    // alike.
    std::size_t nodes = 0;
    std::size_t decodedBytes = 0;
    // Counting: the key of the root object whose array is measured, and its items once found;
    // the key whose string is given as written.
    std::string_view surveyedKey;
    std::size_t surveyedItems = 0;
    bool surveyed = false;
    std::string_view wordKey;
    std::string_view word;
    bool wordFound = false;

  private:
    using Node = JsonDocument::Node;
    using Kind = JsonNode::Kind;

    // Reports the place at at_, so callers move at_ to the offending character first. At the end
    // of the text the message speaks of a cut instead. The line is counted only here, which keeps
    // successful parsing free of that work; the column counts bytes, starting at 1.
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
    // The zero returned at the end matches no JSON character, so callers can compare without a
    // bounds check.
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

    // A new node of that kind; its index. Counting, only its number.
    std::uint32_t Open(Kind kind, std::size_t offset = 0) {
        // The number is taken before the contents are parsed, so a container always comes before
        // its items.
        const auto index = static_cast<std::uint32_t>(nodes++);
        if (document_ != nullptr) {
            Node node;
            node.head = static_cast<std::uint32_t>(kind);
            node.offset = static_cast<std::uint32_t>(offset);
            document_->nodes_.push_back(node);
        }
        return index;
    }

    // Closes the node: its size (or text length), and where the next value's node begins.
    void Close(std::uint32_t index, std::size_t size, bool decoded = false) {
        if (document_ != nullptr) {
            Node& node = document_->nodes_[index];
            // Open left the size bits at zero, so OR is enough; a node must be closed just once.
            node.head |= static_cast<std::uint32_t>(size) << kSizeShift;
            if (decoded) {
                node.head |= kDecodedBit;
            }
            // In [1,[2,3],4] the nodes are 0 to 5, with the inner array at 2. It closes when 5
            // nodes exist, so its end is 5, the node of the value 4.
            node.end = static_cast<std::uint32_t>(nodes);
        }
    }

    bool Literal(std::string_view literal, Kind kind) {
        // Checks the word's own letters and nothing after them: in "truex" the word passes, and
        // the caller then stops at the x.
        if (text_.substr(at_, literal.size()) != literal) {
            return Fail("not JSON: unknown word");
        }
        Close(Open(kind), 0);
        at_ += literal.size();
        return true;
    }

    bool Value(int depth) {
        if (AtEnd()) {
            return Fail("a value is missing");
        }
        // Keys aren't counted, since Object reads them through String. An object of three members
        // counts as four values but makes seven nodes.
        if (++values_ > maxValues_) {
            return Fail("too many values");
        }
        switch (Peek()) {
            case '{':
                return Object(depth + 1);
            case '[':
                return Array(depth + 1);
            case '"':
                return String();
            case 't':
                return Literal("true", Kind::True);
            case 'f':
                return Literal("false", Kind::False);
            case 'n':
                return Literal("null", Kind::Null);
            default:
                return Number();
        }
    }

    std::string_view KeyText(std::uint32_t index) const {
        return JsonNode(document_, index).Text();
    }

    bool Object(int depth) {
        // Each level is a recursive call, so the limit also bounds the use of the stack.
        if (depth > JsonDocument::kMaxDepth) {
            return Fail("nested too deeply");
        }
        const std::uint32_t object = Open(Kind::Object);
        std::size_t members = 0;
        ++at_;
        SkipBlanks();
        if (Peek() == '}') {
            ++at_;
            Close(object, 0);
            return true;
        }
        while (true) {
            SkipBlanks();
            // Also reached after a comma, which is how {"a":1,} is refused.
            if (Peek() != '"') {
                return Fail("not JSON: a key is missing");
            }
            const std::size_t keyStart = at_;
            // The index the key's node is about to get, noted before String opens it.
            const auto key = static_cast<std::uint32_t>(nodes);
            if (!String()) {
                return false;
            }
            // The key without its quotes but with escapes as written. For "ab" starting at 10, at_
            // is now 14, which gives 2 bytes from 11.
            const std::string_view rawKey = text_.substr(keyStart + 1, at_ - keyStart - 2);
            // Depth 1 can only be the root object itself: objects inside a root array already have
            // depth 2. The raw key is compared, so a key spelled with escapes doesn't match.
            const bool surveyedMember = depth == 1 && !surveyedKey.empty() && rawKey == surveyedKey;
            const bool wordMember = depth == 1 && !wordKey.empty() && rawKey == wordKey;
            // Small objects are checked as they grow; large ones once, sorted, at their end,
            // so a hostile object of many keys costs n log n, not n squared.
            if (document_ != nullptr && members < kSortedCheckFrom) {
                const std::string_view text = KeyText(key);
                // The value's node follows its key's, and the end of that value is the next key.
                for (std::uint32_t other = object + 1; other < key;
                     other = document_->nodes_[other + 1].end) {
                    if (KeyText(other) == text) {
                        // Goes back to the repeated key, so the message points there and not
                        // behind it.
                        at_ = keyStart;
                        return Fail("a key appears twice in one object");
                    }
                }
            }
            ++members;
            SkipBlanks();
            if (Peek() != ':') {
                return Fail("not JSON: ':' is missing");
            }
            ++at_;
            SkipBlanks();
            // Noted now because Value moves at_ past the value.
            const bool array = Peek() == '[';
            const std::size_t valueStart = at_;
            if (!Value(depth)) {
                return false;
            }
            if (wordMember && text_[valueStart] == '"') {
                wordFound = true;
                // The word is given without its quotes and with escapes undecoded.
                word = text_.substr(valueStart + 1, at_ - valueStart - 2);
            }
            if (surveyedMember && array) {
                surveyed = true;
                // Arrays nested inside have closed earlier, so the last count stored is that of
                // this array. If the key is repeated, the last array counts, since this pass
                // accepts repeated keys.
                surveyedItems = lastArrayItems_;
            }
            SkipBlanks();
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            if (Peek() == '}') {
                ++at_;
                Close(object, members);
                // The loop compared the first 16 keys with those before them. From the 17th on it
                // didn't, so larger objects are checked here as a whole.
                return members <= kSortedCheckFrom || UniqueKeys(object, members);
            }
            return Fail("not JSON: ',' or '}' is missing");
        }
    }

    bool UniqueKeys(std::uint32_t object, std::size_t members) {
        if (document_ == nullptr) {
            return true;
        }
        std::vector<std::uint32_t> keys;
        keys.reserve(members);
        // Stops by count and not by index: after the last value, its end lies outside this object.
        for (std::uint32_t key = object + 1; keys.size() < members;
             key = document_->nodes_[key + 1].end) {
            keys.push_back(key);
        }
        std::sort(keys.begin(), keys.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return KeyText(a) < KeyText(b); });
        // Sorting puts equal keys next to each other, so comparing neighbours is enough.
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (KeyText(keys[i - 1]) == KeyText(keys[i])) {
                // Back onto the closing brace. If that was the last character, Fail would
                // otherwise report a text cut short.
                --at_;
                return Fail("a key appears twice in one object");
            }
        }
        return true;
    }

    bool Array(int depth) {
        if (depth > JsonDocument::kMaxDepth) {
            return Fail("nested too deeply");
        }
        const std::uint32_t array = Open(Kind::Array);
        std::size_t items = 0;
        ++at_;
        SkipBlanks();
        if (Peek() == ']') {
            ++at_;
            Close(array, 0);
            // An empty array must store its zero too, or a survey would get the count of an
            // earlier array.
            lastArrayItems_ = 0;
            return true;
        }
        while (true) {
            SkipBlanks();
            // After a comma a value is required: in [1,] the bracket goes to Number, which refuses
            // it.
            if (!Value(depth)) {
                return false;
            }
            ++items;
            SkipBlanks();
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            if (Peek() == ']') {
                ++at_;
                Close(array, items);
                // Written after the items are parsed, because nested arrays overwrite it on the
                // way.
                lastArrayItems_ = items;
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

    bool Number() {
        const std::size_t start = at_;
        if (Peek() == '-') {
            ++at_;
        }
        // A leading zero stands alone: 01 ends the number after the 0, and the caller then refuses
        // the 1.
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
        // The number is kept as its text and not converted, so its range isn't checked here and no
        // digit is lost.
        Close(Open(Kind::Number, start), at_ - start);
        return true;
    }

    bool Hex4(std::uint32_t& code) {
        code = 0;
        // at_ moves with each good digit and stays on a bad one for the message. 00e9 gives 14 *
        // 16 + 9 = 233.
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

    // Bytes of a decoded string: stored when building, counted when counting.
    void Emit(std::string_view bytes) {
        // Counted in both passes: the first total sets the reserve, and in the second it is the
        // offset where the next bytes go.
        decodedBytes += bytes.size();
        if (document_ != nullptr) {
            document_->decoded_.append(bytes);
        }
    }

    void EmitCode(std::uint32_t code) {
        char bytes[4];
        std::size_t size = 0;
        if (code < 0x80) {
            bytes[size++] = static_cast<char>(code);
        } else if (code < 0x800) {
            bytes[size++] = static_cast<char>(0xC0 | (code >> 6));
            bytes[size++] = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // U+20AC becomes E2 82 AC: the top 4 bits give 2, the middle 6 give 02 and the low 6
            // give 2C, each added to its marker bits.
            bytes[size++] = static_cast<char>(0xE0 | (code >> 12));
            bytes[size++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[size++] = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes[size++] = static_cast<char>(0xF0 | (code >> 18));
            bytes[size++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes[size++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[size++] = static_cast<char>(0x80 | (code & 0x3F));
        }
        Emit(std::string_view(bytes, size));
    }

    bool Escape() {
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
                Emit(std::string_view(&c, 1));
                return true;
            case 'b':
                Emit("\b");
                return true;
            case 'f':
                Emit("\f");
                return true;
            case 'n':
                Emit("\n");
                return true;
            case 'r':
                Emit("\r");
                return true;
            case 't':
                Emit("\t");
                return true;
            case 'u':
                break;
            default:
                // Back to the letter after the backslash, so that the message points at it.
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
            // The order matters: once the backslash is seen, at_ + 1 is at most the text's length,
            // so substr can't throw.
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
            // Each half carries 10 bits. D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        EmitCode(code);
        return true;
    }

    // Checks one UTF-8 sequence of at least two bytes is well formed and steps over it; a
    // sequence cut short by the end of the text is an unclosed string.
    bool Utf8() {
        const std::size_t length = Utf8Text::SequenceAt(text_, at_);
        if (length != 0) {
            at_ += length;
            return true;
        }
        const auto lead = static_cast<unsigned char>(text_[at_]);
        const std::size_t needs = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // A lead byte that could begin a character but lacks room for the rest. E2 82 at the very
        // end needs 3 bytes and has 2; at_ then goes to the end, so Fail reports a cut text and
        // not bad UTF-8.
        if (lead >= 0xC2 && lead <= 0xF4 && at_ + needs > text_.size()) {
            at_ = text_.size();
            return Fail("a string is not closed");
        }
        return Fail("not UTF-8 text");
    }

    // A string value or key. Without escapes its node points into the text; with them, the
    // whole string is decoded into the document's own bytes.
    bool String() {
        ++at_;  // the opening quote
        const std::size_t start = at_;
        // Noted before anything is emitted, since the decoded bytes of all strings lie one after
        // another.
        const std::size_t decodedStart = decodedBytes;
        bool escaped = false;
        while (true) {
            if (AtEnd()) {
                return Fail("a string is not closed");
            }
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                const std::size_t length = escaped ? decodedBytes - decodedStart : at_ - start;
                // A string has nothing inside it, so its node is opened and closed together, once
                // its length is known.
                Close(Open(Kind::String, escaped ? decodedStart : start), length, escaped);
                ++at_;
                return true;
            }
            if (c == '\\') {
                if (!escaped) {
                    escaped = true;
                    // At the first escape the plain part before it is copied. In a\nb this emits
                    // a, Escape emits the line feed and the next run emits b: 3 decoded bytes from
                    // 4 written ones.
                    Emit(text_.substr(start, at_ - start));
                }
                if (!Escape()) {
                    return false;
                }
                continue;
            }
            const std::size_t from = at_;
            if (c < 0x20) {
                return Fail("not JSON: a control character inside a string");
            }
            if (c >= 0x80) {
                if (!Utf8()) {
                    return false;
                }
            } else {
                // A run of plain characters goes over in one piece.
                while (at_ < text_.size()) {
                    const auto plain = static_cast<unsigned char>(text_[at_]);
                    // The first character has passed these same tests above, so each run moves at
                    // least one step.
                    if (plain == '"' || plain == '\\' || plain < 0x20 || plain >= 0x80) {
                        break;
                    }
                    ++at_;
                }
            }
            if (escaped) {
                Emit(text_.substr(from, at_ - from));
            }
        }
    }

    static constexpr std::size_t kSortedCheckFrom = 16;

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t values_ = 0;
    std::size_t maxValues_;
    std::size_t lastArrayItems_ = 0;
    JsonDocument* document_;
};

bool JsonDocument::Parse(std::string_view text, JsonDocument& document, std::string& reason,
                         std::size_t maxValues) {
    // Cleared before anything can fail, so a failed parse leaves an empty document and not the
    // previous one.
    document = JsonDocument();
    if (text.size() > kMaxTextBytes) {
        reason = "the text is larger than 256 MiB";
        return false;
    }
    JsonDocumentParser counting(text, maxValues, nullptr);
    if (!counting.Document()) {
        reason = counting.reason;
        return false;
    }
    JsonDocument built;
    built.text_ = text;
    // Both sizes come from the first pass, so neither buffer grows while the second one runs.
    built.nodes_.reserve(counting.nodes);
    built.decoded_.reserve(counting.decodedBytes);
    JsonDocumentParser building(text, maxValues, &built);
    // Can still fail after a good first pass, because repeated keys are found only here. The work
    // goes into a local document, so a half-built one never reaches the caller.
    if (!building.Document()) {
        reason = building.reason;
        return false;
    }
    document = std::move(built);
    return true;
}

// Measures one list and reads one word of the root object without storing nodes. The text is still
// checked to its end, except for repeated keys. On failure the results in root are left as they
// were; on success root.word refers to the text passed in.
bool JsonDocument::Survey(std::string_view text, SurveyedRoot& root, std::string& reason,
                          std::size_t maxValues) {
    if (text.size() > kMaxTextBytes) {
        reason = "the text is larger than 256 MiB";
        return false;
    }
    JsonDocumentParser counting(text, maxValues, nullptr);
    counting.surveyedKey = root.listKey;
    counting.wordKey = root.wordKey;
    if (!counting.Document()) {
        reason = counting.reason;
        return false;
    }
    root.listFound = counting.surveyed;
    root.listItems = counting.surveyedItems;
    root.wordFound = counting.wordFound;
    root.word = counting.word;
    return true;
}

JsonNode::Kind JsonNode::GetKind() const {
    // A node without a document reads as null, so the result of a failed lookup can be queried
    // like any other.
    if (document_ == nullptr) {
        return Kind::Null;
    }
    return static_cast<Kind>(document_->nodes_[index_].head & kKindBits);
}

std::string_view JsonNode::Text() const {
    if (document_ == nullptr) {
        return {};
    }
    const JsonDocument::Node& node = document_->nodes_[index_];
    const Kind kind = static_cast<Kind>(node.head & kKindBits);
    // For the other kinds the offset has no meaning and the size counts members or items, not
    // characters.
    if (kind != Kind::String && kind != Kind::Number) {
        return {};
    }
    const std::size_t length = node.head >> kSizeShift;
    if ((node.head & kDecodedBit) != 0) {
        // Made a view before substr, which on the string itself would return a temporary that dies
        // with this call.
        return std::string_view(document_->decoded_).substr(node.offset, length);
    }
    return document_->text_.substr(node.offset, length);
}

// For an object this is the number of members, each of which takes a key and a value.
std::size_t JsonNode::Size() const {
    if (!IsArray() && !IsObject()) {
        return 0;
    }
    return document_->nodes_[index_].head >> kSizeShift;
}

JsonNode JsonNode::FirstItem() const {
    if (Size() == 0) {
        return {};
    }
    // The first child's node comes right after its container's; in an object that is the first
    // key.
    return JsonNode(document_, index_ + 1);
}

JsonNode JsonNode::NextIn(const JsonNode& container) const {
    if (document_ == nullptr) {
        return {};
    }
    const std::uint32_t next = document_->nodes_[index_].end;
    // The container's end marks the stop. In [1,[2,3],4] the value 3 ends at 5, as does the inner
    // array, so the walk ends there; without the test it would run on into the 4.
    if (next >= document_->nodes_[container.index_].end) {
        return {};
    }
    return JsonNode(document_, next);
}

// Goes through the keys in order and compares them decoded, so the time grows with the number of
// members. Parse refuses repeated keys, so the first match is the only one; a missing key, or a
// node that isn't an object, gives an empty node.
JsonNode JsonNode::Find(std::string_view key) const {
    if (!IsObject()) {
        return {};
    }
    for (JsonNode at = FirstKey(); at; at = at.NextKey(*this)) {
        if (at.Text() == key) {
            return at.ValueOf();
        }
    }
    return {};
}
