// hgeFont: a bitmap font, one texture of glyph images described by a small text file, that
// measures and prints 8-bit text with alignment, line breaks and a colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/hge.h"
#include "gfx/hge_sprite.h"

// Alignment of Render and Printf; only the two lowest bits count, and 3 prints as TEXT_LEFT.
constexpr int TEXT_LEFT = 0;
constexpr int TEXT_RIGHT = 1;
constexpr int TEXT_CENTRE = 2;

class hgeFont {
  public:
    // Reads the description through the engine's resource loader (normally from the pack).
    // Never fails as a whole: a description that cannot be read gives a font without glyphs,
    // one with a bad header additionally leaves a line in the engine log.
    explicit hgeFont(const char* filename);
    ~hgeFont();

    hgeFont(const hgeFont&) = delete;
    hgeFont& operator=(const hgeFont&) = delete;

    // (x, y) is the alignment point of the first line's top edge. Each line of a multi-line
    // text is aligned on its own.
    void Render(float x, float y, int align, const char* text);
    // Formats into the font's own buffer (allocating nothing) and prints it; a result longer
    // than the buffer is cut to fit.
    void Printf(float x, float y, int align, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 5, 6)))
#endif
        ;

    // Width of the text up to its first line feed or its end.
    float GetStringWidth(const char* text) const;
    // Colours every glyph; stays in force for all later printing until the next call.
    void SetColor(std::uint32_t col);
    std::uint32_t GetColor() const {
        return colour_;
    }
    // Whether the description has a glyph of its own for the byte (not the '?' stand-in).
    bool HasGlyph(unsigned char b) const {
        return letters_[b] != nullptr;
    }
    // Line height: the tallest glyph of the description.
    float GetHeight() const {
        return height_;
    }

  private:
    static constexpr int kGlyphCount = 256;
    static constexpr std::size_t kBufferSize = 1024;

    void ReadDescription(const char* filename, std::string_view text);
    // False when the named texture failed to load: reading ends there.
    bool ReadBitmapLine(std::string_view filename, std::string_view line);
    void ReadCharLine(std::string_view line);
    // Frees the current texture when no glyph uses it.
    void ReleaseUnusedTexture();
    // Glyph index used for byte b: its own, else '?', else -1 (skipped).
    int GlyphFor(unsigned char b) const;

    // Every font holds one reference to the single engine object while it lives.
    static HGE* hge_;

    char buffer_[kBufferSize] = {};
    HTEXTURE texture_ = 0;
    std::unique_ptr<hgeSprite> letters_[kGlyphCount];
    float pre_[kGlyphCount] = {};
    float post_[kGlyphCount] = {};
    float height_ = 0.0f;
    float scale_ = 1.0f;
    float rotation_ = 0.0f;
    float tracking_ = 0.0f;
    float spacing_ = 1.0f;
    std::uint32_t colour_ = 0xFFFFFFFF;
    // Depth and blend mode are only recorded: the glyph sprites draw with their own, which
    // are the same values.
    [[maybe_unused]] float z_ = 0.5f;
    [[maybe_unused]] int blend_ = HGE_BLEND_DEFAULT;
    // Every texture a Bitmap line loaded that glyphs may use, under its name; earlier ones stay
    // in use by earlier glyphs, so all of them are freed together when the font goes.
    std::vector<std::pair<std::string, HTEXTURE>> loadedTextures_;
};
