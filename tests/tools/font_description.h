#pragma once

// An independent reader of "[HGEFONT]" descriptions for the tests, following the game's
// reading rules line for line, but stricter: it keeps what a lenient reader would silently
// drop, so a test can point at the exact line that would not load.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace font_test {

struct ParsedGlyph {
    int code = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int pre = 0;
    int post = 0;
};

struct FontDescription {
    bool headerOk = false;
    std::vector<std::string> bitmaps;       // every readable Bitmap name, in order
    std::vector<ParsedGlyph> glyphs;        // every accepted Char line, in order
    std::vector<std::string> badCharLines;  // Char lines without a usable code and six numbers
    std::vector<std::string> longLines;     // lines over the format's 255 characters
};

FontDescription ParseFontDescription(std::string_view text);

// The glyph the game would draw for `code` (the last definition wins), or null.
const ParsedGlyph* FindGlyph(const FontDescription& font, int code);

// Greatest glyph height: the font's line height.
int LineHeight(const FontDescription& font);

// Width of a text up to its first line feed; bytes without a glyph fall back to '?'.
int TextWidth(const FontDescription& font, std::string_view text);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint8_t Channel(int x, int y, int channel) const {
        return rgba[static_cast<std::size_t>((y * width + x) * 4 + channel)];
    }
};

std::optional<Image> LoadPng(const std::string& path);
std::optional<std::string> ReadFile(const std::string& path);

// Everything that would make a description and its atlas print badly in the game: unreadable
// lines, missing or repeated printable characters, cells off the atlas, cells of unequal
// height, ink bleeding into a neighbour under linear filtering, tinted or empty glyphs.
// Returns one sentence per problem; empty when the pair is sound.
std::vector<std::string> FontPairProblems(const std::string& descriptionPath);

}  // namespace font_test
