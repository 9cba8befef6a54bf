/*
 * Turns a JSON text into a tree that owns its strings. The text is first parsed into a local
 * compact document, then a recursive walk from the root copies each node into its place in the
 * tree. Nodes are views, so copying must finish while that document lives; afterwards the tree
 * needs neither it nor the text.
 */
#include "core/json_reader.h"

#include "core/json_document.h"

namespace {

// Copies one node of the compact document into the tree, each list made to measure.
void Copy(const JsonNode& node, JsonValue& value) {
    switch (node.GetKind()) {
        case JsonNode::Kind::Null:
            value.kind = JsonValue::Kind::Null;
            return;
        case JsonNode::Kind::False:
        case JsonNode::Kind::True:
            value.kind = JsonValue::Kind::Bool;
            value.boolean = node.Boolean();
            return;
        case JsonNode::Kind::Number:
            value.kind = JsonValue::Kind::Number;
            value.text.assign(node.Text());
            return;
        case JsonNode::Kind::String:
            value.kind = JsonValue::Kind::String;
            value.text.assign(node.Text());
            return;
        case JsonNode::Kind::Array:
            value.kind = JsonValue::Kind::Array;
            // The items exist before the walk, so the recursion fills each in place.
            value.items.resize(node.Size());
            {
                std::size_t i = 0;
                for (JsonNode item = node.FirstItem(); item; item = item.NextIn(node)) {
                    Copy(item, value.items[i++]);
                }
            }
            return;
        case JsonNode::Kind::Object:
            value.kind = JsonValue::Kind::Object;
            value.keys.reserve(node.Size());
            value.items.resize(node.Size());
            {
                std::size_t i = 0;
                // For {"a":1,"b":2} the keys become a, b and the items 1, 2: both lists grow in
                // step, so keys[i] names items[i].
                for (JsonNode key = node.FirstKey(); key; key = key.NextKey(node)) {
                    value.keys.emplace_back(key.Text());
                    Copy(key.ValueOf(), value.items[i++]);
                }
            }
            return;
    }
}

}  // namespace

bool JsonReader::Parse(std::string_view text, JsonValue& value, std::string& reason,
                       std::size_t maxValues) {
    // Copy writes just the fields its kind uses, so leftovers of an earlier parse would otherwise
    // survive.
    value = JsonValue();
    JsonDocument document;
    if (!JsonDocument::Parse(text, document, reason, maxValues)) {
        return false;
    }
    Copy(document.Root(), value);
    return true;
}
