#include "tools/make_font/font_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace make_font {
namespace {

// Transparent gap kept around every cell so linear filtering at a cell's edge samples
// nothing but empty texels.
constexpr int kPadding = 1;
constexpr int kMaxAtlasSide = 4096;

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

// A rendered glyph before packing: its ink and where that ink sits against the pen.
struct Ink {
    int code = 0;
    int width = 0;
    int rows = 0;
    int left = 0;     // pen to the ink's left column
    int top = 0;      // baseline to the ink's top row (rows above the baseline)
    int advance = 0;  // whole pixels
    std::vector<std::uint8_t> coverage;
};

std::string Describe(FT_Error error) {
    switch (error) {
        case FT_Err_Cannot_Open_Resource:
            return "no such file, or it cannot be read";
        case FT_Err_Unknown_File_Format:
            return "not a font file FreeType knows";
        case FT_Err_Invalid_File_Format:
            return "the font file is damaged";
        default:
            break;
    }
    // Debian's FreeType is built without its message table, so the number may be all we get.
    const char* text = FT_Error_String(error);
    std::ostringstream out;
    out << "FreeType error " << error;
    if (text != nullptr) {
        out << " (" << text << ")";
    }
    return out.str();
}

std::string CharName(int code) {
    std::ostringstream out;
    out << "'" << static_cast<char>(code) << "' (" << code << ")";
    return out.str();
}

FT_Int32 LoadFlags(const RasterOptions& options) {
    FT_Int32 flags = FT_LOAD_DEFAULT;
    switch (options.hinting) {
        case Hinting::None:
            flags |= FT_LOAD_NO_HINTING;
            break;
        case Hinting::Light:
            flags |= FT_LOAD_TARGET_LIGHT;
            break;
        case Hinting::Normal:
            flags |= FT_LOAD_TARGET_NORMAL;
            break;
        case Hinting::Mono:
            flags |= FT_LOAD_TARGET_MONO;
            break;
    }
    if (options.forceAutohint && options.hinting != Hinting::None) {
        flags |= FT_LOAD_FORCE_AUTOHINT;
    }
    return flags;
}

const std::uint8_t* RowStart(const FT_Bitmap& bitmap, int row) {
    const int pitch = bitmap.pitch;
    if (pitch >= 0) {
        return bitmap.buffer + static_cast<std::ptrdiff_t>(row) * pitch;
    }
    // Upward flow: the buffer starts with the bottom row.
    const int rows = static_cast<int>(bitmap.rows);
    return bitmap.buffer + static_cast<std::ptrdiff_t>(rows - 1 - row) * -pitch;
}

Ink RenderGlyph(FT_Face face, int code, const RasterOptions& options) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    if (index == 0) {
        throw std::runtime_error("the font has no glyph for " + CharName(code));
    }
    if (FT_Error error = FT_Load_Glyph(face, index, LoadFlags(options)); error != 0) {
        throw std::runtime_error("cannot load glyph " + CharName(code) + ": " + Describe(error));
    }
    const FT_Render_Mode mode =
        options.hinting == Hinting::Mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
    if (FT_Error error = FT_Render_Glyph(face->glyph, mode); error != 0) {
        throw std::runtime_error("cannot render glyph " + CharName(code) + ": " + Describe(error));
    }

    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    Ink ink;
    ink.code = code;
    ink.width = static_cast<int>(bitmap.width);
    ink.rows = static_cast<int>(bitmap.rows);
    ink.left = slot->bitmap_left;
    ink.top = slot->bitmap_top;
    // Hinted advances are whole pixels already; unhinted ones are rounded to the nearest.
    ink.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    ink.coverage.resize(static_cast<std::size_t>(ink.width) * static_cast<std::size_t>(ink.rows));

    for (int row = 0; row < ink.rows; ++row) {
        const std::uint8_t* source = RowStart(bitmap, row);
        for (int column = 0; column < ink.width; ++column) {
            std::uint8_t value = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                const auto bit = static_cast<unsigned>(0x80u >> (column & 7));
                value = (source[column >> 3] & bit) != 0 ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const int levels = std::max(bitmap.num_grays - 1, 1);
                value = static_cast<std::uint8_t>(source[column] * 255 / levels);
            } else {
                throw std::runtime_error("glyph " + CharName(code) +
                                         " came out in an unexpected pixel format");
            }
            ink.coverage[static_cast<std::size_t>(row * ink.width + column)] = value;
        }
    }
    return ink;
}

bool IsLetterOrDigit(int code) {
    return std::isalnum(static_cast<unsigned char>(code)) != 0;
}

// Places the baseline inside a cell of `cellHeight` rows. A cell taller than the ink gets
// its spare rows split above and below; a shorter one keeps letters and digits whole and
// makes only the tallest punctuation move or lose rows.
int PlaceBaseline(const std::vector<Ink>& inks, int& cellHeight) {
    int ascent = 0;
    int descent = 0;
    int coreAscent = 0;
    int coreDescent = 0;
    for (const Ink& ink : inks) {
        if (ink.rows == 0) {
            continue;
        }
        ascent = std::max(ascent, ink.top);
        descent = std::max(descent, ink.rows - ink.top);
        if (IsLetterOrDigit(ink.code)) {
            coreAscent = std::max(coreAscent, ink.top);
            coreDescent = std::max(coreDescent, ink.rows - ink.top);
        }
    }
    const int natural = ascent + descent;
    if (cellHeight == 0) {
        cellHeight = natural;
        return ascent;
    }
    if (cellHeight >= natural) {
        return ascent + (cellHeight - natural) / 2;
    }
    const int core = coreAscent + coreDescent;
    if (cellHeight < core) {
        std::ostringstream out;
        out << "a cell height of " << cellHeight << " is too small: letters and digits need "
            << core << " rows at this size (all glyphs need " << natural << ")";
        throw std::runtime_error(out.str());
    }
    return coreAscent + (cellHeight - core) / 2;
}

struct Layout {
    int width = 0;
    int height = 0;
    std::vector<Glyph> glyphs;
};

Layout Pack(const std::vector<Ink>& inks, int cellHeight, int atlasWidth) {
    Layout layout;
    layout.width = atlasWidth;
    int penX = 0;
    int penY = 0;
    const int slotHeight = cellHeight + 2 * kPadding;
    for (const Ink& ink : inks) {
        Glyph glyph;
        glyph.code = ink.code;
        glyph.h = cellHeight;
        if (ink.width > 0) {
            glyph.w = ink.width;
            glyph.pre = ink.left;
            glyph.post = ink.advance - ink.left - ink.width;
        } else {
            // Inkless glyphs (the space) become an empty cell as wide as their advance.
            glyph.w = std::max(ink.advance, 1);
            glyph.pre = 0;
            glyph.post = ink.advance - glyph.w;
        }
        const int slotWidth = glyph.w + 2 * kPadding;
        if (slotWidth > atlasWidth) {
            return {};
        }
        if (penX + slotWidth > atlasWidth) {
            penX = 0;
            penY += slotHeight;
        }
        glyph.x = penX + kPadding;
        glyph.y = penY + kPadding;
        penX += slotWidth;
        layout.glyphs.push_back(glyph);
    }
    int height = 1;
    while (height < penY + slotHeight) {
        height *= 2;
    }
    layout.height = height;
    return layout;
}

}  // namespace

Atlas BuildAtlas(const RasterOptions& options) {
    if (!(options.pixelSize > 0.0) || options.pixelSize > 1000.0) {
        throw std::runtime_error("the pixel size must be above 0 and at most 1000");
    }
    if (options.cellHeight < 0) {
        throw std::runtime_error("the cell height must not be negative");
    }

    FT_Library rawLibrary = nullptr;
    if (FT_Error error = FT_Init_FreeType(&rawLibrary); error != 0) {
        throw std::runtime_error("cannot start FreeType: " + Describe(error));
    }
    const LibraryPtr library(rawLibrary);

    FT_Face rawFace = nullptr;
    if (FT_Error error = FT_New_Face(library.get(), options.fontPath.c_str(), 0, &rawFace);
        error != 0) {
        throw std::runtime_error("cannot open font '" + options.fontPath + "': " + Describe(error));
    }
    const FacePtr face(rawFace);
    if (!FT_IS_SCALABLE(face)) {
        throw std::runtime_error("font '" + options.fontPath + "' is not a scalable font");
    }
    // At 72 dpi one point is one pixel, so this sets the em size in (fractional) pixels.
    const auto size26d6 = static_cast<FT_F26Dot6>(std::lround(options.pixelSize * 64.0));
    if (FT_Error error = FT_Set_Char_Size(face.get(), 0, size26d6, 72, 72); error != 0) {
        throw std::runtime_error("cannot set the size: " + Describe(error));
    }

    std::vector<Ink> inks;
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        inks.push_back(RenderGlyph(face.get(), code, options));
        inks.back().advance += options.tracking;
    }

    Atlas atlas;
    atlas.cellHeight = options.cellHeight;
    atlas.baseline = PlaceBaseline(inks, atlas.cellHeight);
    if (atlas.cellHeight <= 0) {
        throw std::runtime_error("the font has no visible glyphs at this size");
    }

    // The narrowest power-of-two square (or 2:1) that holds every cell; power-of-two sides
    // keep older texture paths happy.
    Layout layout;
    for (int side = 32; side <= kMaxAtlasSide; side *= 2) {
        layout = Pack(inks, atlas.cellHeight, side);
        if (!layout.glyphs.empty() && layout.height <= side) {
            break;
        }
    }
    if (layout.glyphs.empty() || layout.height > kMaxAtlasSide) {
        throw std::runtime_error("the glyphs do not fit a 4096 pixel atlas; use a smaller size");
    }

    atlas.width = layout.width;
    atlas.height = layout.height;
    atlas.glyphs = std::move(layout.glyphs);
    atlas.coverage.assign(
        static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height), 0);

    for (std::size_t i = 0; i < inks.size(); ++i) {
        const Ink& ink = inks[i];
        const Glyph& glyph = atlas.glyphs[i];
        // Row of the cell that takes the ink's first row. Ink that would stick out of a
        // forced cell is moved just far enough to fit (an underscore below the descender
        // would otherwise vanish); ink taller than the cell loses rows evenly on both ends.
        int firstRow = atlas.baseline - ink.top;
        if (ink.rows <= atlas.cellHeight) {
            firstRow = std::clamp(firstRow, 0, atlas.cellHeight - ink.rows);
        } else {
            firstRow = -(ink.rows - atlas.cellHeight) / 2;
        }
        if (ink.rows > 0 && firstRow != atlas.baseline - ink.top) {
            atlas.adjustedCodes.push_back(ink.code);
        }
        for (int row = 0; row < ink.rows; ++row) {
            const int cellRow = firstRow + row;
            if (cellRow < 0 || cellRow >= atlas.cellHeight) {
                continue;
            }
            for (int column = 0; column < ink.width; ++column) {
                const auto target =
                    static_cast<std::size_t>((glyph.y + cellRow) * atlas.width + glyph.x + column);
                atlas.coverage[target] =
                    ink.coverage[static_cast<std::size_t>(row * ink.width + column)];
            }
        }
    }
    return atlas;
}

void WriteAtlasPng(const Atlas& atlas, const std::string& path) {
    std::vector<std::uint8_t> rgba(atlas.coverage.size() * 4);
    for (std::size_t i = 0; i < atlas.coverage.size(); ++i) {
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = atlas.coverage[i];
    }
    if (stbi_write_png(path.c_str(), atlas.width, atlas.height, 4, rgba.data(), atlas.width * 4) ==
        0) {
        throw std::runtime_error("cannot write atlas '" + path + "'");
    }
}

std::string DescribeFont(const Atlas& atlas, std::string_view bitmapName, std::string_view note) {
    std::ostringstream out;
    out << "[HGEFONT]\n";
    if (!note.empty()) {
        // Lines that start with neither "Bitmap" nor "Char" are skipped by the reader.
        out << "; " << note << "\n";
    }
    out << "Bitmap=" << bitmapName << "\n";
    for (const Glyph& glyph : atlas.glyphs) {
        out << "Char=";
        // The space and the double quote go by hex code: a quoted space reads fine only as
        // long as nobody trims the line, and a quoted quote is easy to misread by eye.
        if (glyph.code == ' ' || glyph.code == '"') {
            out << std::uppercase << std::hex << glyph.code << std::dec;
        } else {
            out << '"' << static_cast<char>(glyph.code) << '"';
        }
        out << ',' << glyph.x << ',' << glyph.y << ',' << glyph.w << ',' << glyph.h << ','
            << glyph.pre << ',' << glyph.post << "\n";
    }
    return out.str();
}

int MeasureText(const Atlas& atlas, std::string_view text) {
    // Like the game: up to the first line feed, unknown bytes measured as '?'.
    int width = 0;
    for (const char c : text) {
        if (c == '\n') {
            break;
        }
        const int code = static_cast<unsigned char>(c);
        const Glyph* glyph = nullptr;
        for (const int candidate : {code, static_cast<int>('?')}) {
            if (candidate >= kFirstCode && candidate <= kLastCode) {
                glyph = &atlas.glyphs[static_cast<std::size_t>(candidate - kFirstCode)];
                break;
            }
        }
        if (glyph != nullptr) {
            width += glyph->pre + glyph->w + glyph->post;
        }
    }
    return width;
}

}  // namespace make_font
