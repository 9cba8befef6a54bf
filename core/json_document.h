// JsonDocument: a parsed JSON text held compactly, one small node per value, numbers and plain
// strings pointing into the text itself, so that reading any text costs a bounded multiple of
// its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonDocument;

// One value of a document: a view that lives as long as the document (and its text).
class JsonNode {
  public:
    enum class Kind : std::uint8_t { Null, False, True, Number, String, Array, Object };

    JsonNode() = default;
    JsonNode(const JsonDocument* document, std::uint32_t index)
        : document_(document), index_(index) {}

    // False for the node a search did not find.
    explicit operator bool() const { return document_ != nullptr; }

    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::False || GetKind() == Kind::True; }
    bool IsNumber() const { return GetKind() == Kind::Number; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }
    bool Boolean() const { return GetKind() == Kind::True; }
    // A string's decoded text, or a number's literal exactly as written.
    std::string_view Text() const;
    // An array's items, or an object's members.
    std::size_t Size() const;

    // An array's first item; the item after this one (within the same array). Walking past the
    // last item gives an empty node.
    JsonNode FirstItem() const;
    JsonNode NextIn(const JsonNode& container) const;

    // An object's members: the first key, the value of a key, and the key after a member.
    JsonNode FirstKey() const { return FirstItem(); }
    JsonNode ValueOf() const { return JsonNode(document_, index_ + 1); }
    JsonNode NextKey(const JsonNode& object) const { return ValueOf().NextIn(object); }

    // The member of that name, or an empty node when this is not an object or has none.
    JsonNode Find(std::string_view key) const;

    std::uint32_t Index() const { return index_; }
    bool operator==(const JsonNode& other) const {
        return document_ == other.document_ && index_ == other.index_;
    }

  private:
    const JsonDocument* document_ = nullptr;
    std::uint32_t index_ = 0;
};

class JsonDocument {
  public:
    // Nesting deeper than this is refused, so a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;
    // Texts above this are refused: offsets and counts are kept in 28 bits.
    static constexpr std::size_t kMaxTextBytes = (std::size_t{1} << 28) - 1;
    static constexpr std::size_t kDefaultMaxValues = 3'000'000;

    // Parses a whole text: one value, surrounded by nothing but blanks. Follows RFC 8259
    // strictly (no comments, no trailing commas, no leading zeros, no raw control characters,
    // valid UTF-8, paired surrogates) and refuses an object with a repeated key. On failure
    // returns false with a one-line reason naming the line and column. A text of more than
    // maxValues values is refused.
    //
    // The text is read twice: once to check it and count its values, once to fill nodes made
    // to measure. The document keeps a view of `text`, which must outlive it. Its memory is
    // 12 bytes a value and the decoded bytes of strings with escapes: at most 6 times the
    // text's size and never more than 7 (`[0,0,...]` is the densest text of values).
    static bool Parse(std::string_view text, JsonDocument& document, std::string& reason,
                      std::size_t maxValues = kDefaultMaxValues);

    // What Survey tells of the root object: the items of one list member, and one string
    // member as written (escapes undecoded). Keys are matched as written, without escapes.
    struct SurveyedRoot {
        std::string_view listKey;
        std::string_view wordKey;
        bool listFound = false;
        std::size_t listItems = 0;
        bool wordFound = false;
        std::string_view word;
    };

    // Checks the whole text as Parse does (all but repeated keys), keeping nothing of it, and
    // fills in what `root` asks of the root object. Costs no memory beyond a few variables.
    static bool Survey(std::string_view text, SurveyedRoot& root, std::string& reason,
                       std::size_t maxValues = kDefaultMaxValues);

    JsonNode Root() const { return JsonNode(this, 0); }
    // Bytes of memory the document holds beyond its own object.
    std::size_t HeldBytes() const { return nodes_.capacity() * sizeof(Node) + decoded_.capacity(); }

  private:
    friend class JsonNode;
    friend class JsonDocumentParser;

    struct Node {
        // Kind in the low 3 bits, whether the text lies in decoded_ in bit 3, and the text's
        // length or the container's size in the upper 28 bits.
        std::uint32_t head = 0;
        // Where the text starts (in the text or in decoded_).
        std::uint32_t offset = 0;
        // The index of the node after this value and everything in it.
        std::uint32_t end = 0;
    };

    std::string_view text_;
    std::vector<Node> nodes_;
    std::string decoded_;
};
