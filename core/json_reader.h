// JsonReader: a strict, bounded JSON parser giving a tree of values, for tools and tests that
// walk a whole text. The game's own files are read through the compact JsonDocument.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/json_document.h"
#include "core/json_value.h"

class JsonReader {
  public:
    // Nesting deeper than this is refused, so a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = JsonDocument::kMaxDepth;

    // Every value, however small, costs a node of memory; a file of more values than this is
    // refused before it can take more than a few hundred megabytes.
    static constexpr std::size_t kDefaultMaxValues = JsonDocument::kDefaultMaxValues;

    // Parses a whole text: one value, surrounded by nothing but blanks. Follows RFC 8259
    // strictly (no comments, no trailing commas, no leading zeros, no raw control characters,
    // valid UTF-8, paired surrogates) and refuses an object with a repeated key. On failure
    // returns false with a one-line reason naming the line and column, and `value` is left
    // unspecified. A text of more than maxValues values is refused. The text is checked
    // whole (JsonDocument::Parse) before the tree is built, each list made to measure.
    static bool Parse(std::string_view text, JsonValue& value, std::string& reason,
                      std::size_t maxValues = kDefaultMaxValues);
};
