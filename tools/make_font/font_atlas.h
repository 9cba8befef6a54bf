#pragma once

// Turns a TrueType font into the game's bitmap-font pair: one atlas image holding every
// printable ASCII glyph, and the "[HGEFONT]" text that tells the game where each glyph sits
// and how far the pen moves around it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace make_font {

enum class Hinting { None, Light, Normal, Mono };

struct RasterOptions {
    std::string fontPath;
    double pixelSize = 0.0;
    // Height of every glyph cell; 0 makes the cell just tall enough for the tallest glyph.
    int cellHeight = 0;
    Hinting hinting = Hinting::Light;
    bool forceAutohint = false;
    // Extra pixels after every glyph, for small sizes where letters would touch.
    int tracking = 0;
};

// One glyph as the description records it: its cell on the atlas and the pen moves
// around it (pen += pre; draw; pen += w + post).
struct Glyph {
    int code = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int pre = 0;
    int post = 0;
};

struct Atlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, row by row
    std::vector<Glyph> glyphs;           // codes 32..126 in order
    int cellHeight = 0;
    int baseline = 0;  // row of the baseline inside every cell
    // Glyphs whose ink did not fit a forced cell height: moved off the baseline, or cut
    // where taller than the cell.
    std::vector<int> adjustedCodes;
};

inline constexpr int kFirstCode = 32;
inline constexpr int kLastCode = 126;

// Rasterises and packs the glyphs; throws std::runtime_error with a readable message when
// the font cannot be read or the glyphs cannot fit the cell height.
Atlas BuildAtlas(const RasterOptions& options);

// Writes the atlas as RGBA: white everywhere, coverage in alpha, so filtering never pulls a
// dark fringe into the glyph edges. Throws std::runtime_error when the file cannot be written.
void WriteAtlasPng(const Atlas& atlas, const std::string& path);

// The description text. `bitmapName` is the atlas file name as the game should look it up,
// relative to the description's own folder; `note` becomes a comment line (may be empty).
std::string DescribeFont(const Atlas& atlas, std::string_view bitmapName, std::string_view note);

// Width of one line of text by the game's pen rules, for checking layouts.
int MeasureText(const Atlas& atlas, std::string_view text);

}  // namespace make_font
