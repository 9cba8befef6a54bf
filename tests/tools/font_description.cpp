/*
 * Turns the text of a font description into glyph records and checks them against the atlas
 * picture stored beside it. ReadFile supplies the text, ParseFontDescription cuts it into lines
 * and passes Char lines to ParseCharLine, and the measuring functions then need nothing but the
 * resulting FontDescription. FontPairProblems runs the whole chain: it stops early when the text,
 * the header, a single bitmap name or the atlas is lacking, and otherwise keeps collecting
 * problems. The stb_image implementation is compiled into this unit, so other sources linked with
 * it include that header without the define.
 */
#include "tests/tools/font_description.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace font_test {
namespace {

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

// Lines split at every run of CR and LF, so only a leading break yields an empty line.
std::vector<std::string> SplitLines(std::string_view text) {
    // "a\r\n\r\nb" gives "a" and "b", while "\na" gives "" and "a". That leading empty line
    // matters: it becomes the front line, and the header comparison in ParseFontDescription then
    // fails.
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && !IsBreak(text[end])) {
            ++end;
        }
        lines.emplace_back(text.substr(pos, end - pos));
        while (end < text.size() && IsBreak(text[end])) {
            ++end;
        }
        pos = end;
    }
    return lines;
}

// The -1 also covers the terminating zero byte, which is what ends the digit loop in
// ParseCharLine.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Accepts a quoted character or a bare hexadecimal code, so Char="A" and Char=41 both give code
// 65. An empty result means the line goes to badCharLines.
std::optional<ParsedGlyph> ParseCharLine(const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return std::nullopt;
    }
    const char* p = line.c_str() + equals + 1;
    while (*p == ' ') {
        ++p;
    }
    long long code = 0;
    // The character after the quote is taken literally, even if it is a quote itself: three quotes
    // in a row give code 34. The two checks keep p += 3 from stepping past the end of the string.
    if (*p == '"') {
        // Quote, the character, then one byte skipped whatever it is.
        if (p[1] == '\0' || p[2] == '\0') {
            return std::nullopt;
        }
        // Without the unsigned cast, bytes from 128 up could turn negative where char is signed
        // and be refused below.
        code = static_cast<unsigned char>(p[1]);
        p += 3;
    } else {
        while (HexValue(*p) >= 0) {
            // Masking at each digit keeps the low 32 bits, so a long run of digits cannot
            // overflow: 100000041 ends as hexadecimal 41, the letter A.
            code = (code * 16 + HexValue(*p)) & 0xFFFFFFFFLL;
            ++p;
        }
        // Reads the 32 bits as a signed number, so FFFFFFFF becomes -1 and fails the range check.
        code = static_cast<std::int32_t>(static_cast<std::uint32_t>(code));
    }
    // FontPairProblems uses the code as an index into 256 counters, so this range must hold for
    // each accepted glyph.
    if (code < 0 || code > 255) {
        return std::nullopt;
    }
    ParsedGlyph glyph;
    glyph.code = static_cast<int>(code);
    // A blank in the format matches any amount of whitespace, including none. A line that ends
    // after three numbers converts only three and is refused; text after the sixth number is
    // ignored.
    if (std::sscanf(p, " , %d , %d , %d , %d , %d , %d", &glyph.x, &glyph.y, &glyph.w, &glyph.h,
                    &glyph.pre, &glyph.post) != 6) {
        return std::nullopt;
    }
    return glyph;
}

// Checks one cell that lies inside the atlas: a transparent ring around it (linear filtering
// at the cell edge samples one texel beyond), white ink, and ink only where a glyph has some.
std::optional<std::string> CellProblem(const Image& atlas, const ParsedGlyph& g) {
    int ink = 0;
    // Both loops run one texel past the cell on each side, so a 10x20 cell visits 12x22 positions.
    // The first problem found ends the check.
    for (int y = g.y - 1; y <= g.y + g.h; ++y) {
        for (int x = g.x - 1; x <= g.x + g.w; ++x) {
            // A cell may touch the atlas border; the part of its ring beyond the picture has no
            // texels to test.
            if (x < 0 || y < 0 || x >= atlas.width || y >= atlas.height) {
                continue;
            }
            const bool ring = x < g.x || y < g.y || x >= g.x + g.w || y >= g.y + g.h;
            // Fully transparent texels pass whatever their colour, and they do not count as ink.
            if (atlas.Channel(x, y, 3) == 0) {
                continue;
            }
            const std::string where = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
            if (ring) {
                return "ink at " + where + " right next to the cell, which filtering pulls in";
            }
            if (atlas.Channel(x, y, 0) != 255 || atlas.Channel(x, y, 1) != 255 ||
                atlas.Channel(x, y, 2) != 255) {
                return "not white at " + where + ", so SetColor would tint it wrongly";
            }
            ++ink;
        }
    }
    if (g.code != ' ' && ink == 0) {
        return "no ink in the cell";
    }
    if (g.code == ' ' && ink != 0) {
        return "the space has ink";
    }
    return std::nullopt;
}

}  // namespace

FontDescription ParseFontDescription(std::string_view text) {
    FontDescription font;
    // Reading stops at the first zero byte, as it would for a C string. Without one, find returns
    // npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.empty() || lines.front() != "[HGEFONT]") {
        return font;
    }
    font.headerOk = true;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // An overlong line is only noted here and is still parsed below.
        if (line.size() > 255) {
            font.longLines.push_back(line);
        }
        // rfind with position 0 tests for a prefix without searching the rest of the line.
        if (line.rfind("Bitmap", 0) == 0) {
            char name[260] = {};
            // The width 259 leaves room for the terminating zero in the 260-byte buffer. The name
            // ends at the first whitespace.
            if (std::sscanf(line.c_str(), "Bitmap = %259s", name) == 1) {
                font.bitmaps.emplace_back(name);
            }
        } else if (line.rfind("Char", 0) == 0) {
            if (const std::optional<ParsedGlyph> glyph = ParseCharLine(line)) {
                font.glyphs.push_back(*glyph);
            } else {
                // The prefix test is loose, so a line such as "Characters are listed below" also
                // lands here, having no equals sign.
                font.badCharLines.push_back(line);
            }
        }
    }
    return font;
}

// The pointer aims into font.glyphs, so it is valid only while that vector exists unchanged. The
// loop runs to the end on purpose, letting a later duplicate replace an earlier one.
const ParsedGlyph* FindGlyph(const FontDescription& font, int code) {
    const ParsedGlyph* found = nullptr;
    for (const ParsedGlyph& glyph : font.glyphs) {
        if (glyph.code == code) {
            found = &glyph;
        }
    }
    return found;
}

// Gives 0 for a font without glyphs, so a caller dividing by it needs at least one.
int LineHeight(const FontDescription& font) {
    int height = 0;
    for (const ParsedGlyph& glyph : font.glyphs) {
        height = std::max(height, glyph.h);
    }
    return height;
}

int TextWidth(const FontDescription& font, std::string_view text) {
    int width = 0;
    for (const char c : text) {
        if (c == '\n') {
            break;
        }
        const ParsedGlyph* glyph = FindGlyph(font, static_cast<unsigned char>(c));
        if (glyph == nullptr) {
            glyph = FindGlyph(font, '?');
        }
        if (glyph != nullptr) {
            // A glyph with w 10, pre 1 and post 2 adds 13. If even '?' has no glyph, the byte adds
            // nothing.
            width += glyph->pre + glyph->w + glyph->post;
        }
    }
    return width;
}

std::optional<Image> LoadPng(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The unique_ptr releases the pixels through stbi_image_free even if the copy below throws.
    // The requested 4 forces RGBA whatever the file holds, which the indexing in Image::Channel
    // relies on.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(path.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    image.rgba.assign(pixels.get(), pixels.get() + size);
    return image;
}

std::optional<std::string> ReadFile(const std::string& path) {
    // Binary mode keeps CR bytes as they are in the file, so SplitLines sees the real line breaks.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> FontPairProblems(const std::string& descriptionPath) {
    std::vector<std::string> problems;
    auto report = [&problems](auto&&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        problems.push_back(out.str());
    };

    const std::optional<std::string> text = ReadFile(descriptionPath);
    if (!text) {
        report("cannot read ", descriptionPath);
        return problems;
    }
    const FontDescription font = ParseFontDescription(*text);
    if (!font.headerOk) {
        report("first line is not exactly [HGEFONT]");
        return problems;
    }
    for (const std::string& line : font.badCharLines) {
        report("unreadable Char line: ", line);
    }
    for (const std::string& line : font.longLines) {
        report("line longer than 255 characters: ", line.substr(0, 40), "...");
    }
    if (font.bitmaps.size() != 1) {
        report("expected one Bitmap line, found ", font.bitmaps.size());
        // With no name or several, there is no single atlas to check the glyphs against.
        return problems;
    }
    const std::string& bitmap = font.bitmaps.front();
    if (bitmap.find_first_of("/\\") != std::string::npos) {
        report("Bitmap names a path, not a bare file name: ", bitmap);
    }
    const std::filesystem::path atlasPath =
        std::filesystem::path(descriptionPath).parent_path() / bitmap;
    const std::optional<Image> atlas = LoadPng(atlasPath.string());
    if (!atlas) {
        report("cannot load the atlas ", atlasPath.string());
        return problems;
    }

    std::vector<int> seen(256, 0);
    for (const ParsedGlyph& glyph : font.glyphs) {
        ++seen[static_cast<std::size_t>(glyph.code)];
    }
    for (int code = 0; code < 256; ++code) {
        const int count = seen[static_cast<std::size_t>(code)];
        const bool printable = code >= 32 && code <= 126;
        if (printable && count != 1) {
            report("character ", code, " is defined ", count, " times");
        } else if (!printable && count != 0) {
            report("unexpected character ", code);
        }
    }

    const int lineHeight = LineHeight(font);
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < atlas->width && y < atlas->height;
    };
    for (const ParsedGlyph& g : font.glyphs) {
        // Cells failing this or the next test are skipped, because CellProblem expects a cell
        // inside the atlas.
        if (g.w <= 0 || g.h != lineHeight) {
            report("glyph ", g.code, " is ", g.w, "x", g.h, "; every cell should be ", lineHeight,
                   " rows and at least one column");
            continue;
        }
        // Two opposite corners are enough for a rectangle. The last column is x + w - 1: in an
        // atlas 256 wide, x 246 with w 10 ends at 255 and fits.
        if (!inside(g.x, g.y) || !inside(g.x + g.w - 1, g.y + g.h - 1)) {
            report("glyph ", g.code, " lies outside the ", atlas->width, "x", atlas->height,
                   " atlas");
            continue;
        }
        if (g.pre + g.w + g.post <= 0) {
            report("glyph ", g.code, " does not move the pen forward");
        }
        if (const std::optional<std::string> problem = CellProblem(*atlas, g)) {
            report("glyph ", g.code, ": ", *problem);
        }
    }

    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        for (std::size_t j = i + 1; j < font.glyphs.size(); ++j) {
            const ParsedGlyph& a = font.glyphs[i];
            const ParsedGlyph& b = font.glyphs[j];
            // Cells are half-open, so one at x 0 with w 10 and another at x 10 touch without
            // sharing a pixel. Starting j at i + 1 tests each pair once.
            if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h) {
                report("glyphs ", a.code, " and ", b.code, " share atlas pixels");
            }
        }
    }
    return problems;
}

}  // namespace font_test
