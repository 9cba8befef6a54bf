// PanelPainter: draws the parts of a panel (backdrop and border, headings, body text,
// right-aligned numbers, a bug's tinted sprite) in the shared look, without allocating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/hge.h"

class hgeFont;
class hgeSprite;

class PanelPainter {
  public:
    // The fonts must outlive the painter.
    PanelPainter(HGE* engine, hgeFont* mainFont, hgeFont* smallFont);
    ~PanelPainter();
    PanelPainter(const PanelPainter&) = delete;
    PanelPainter& operator=(const PanelPainter&) = delete;

    // The bug picture beside names: the first frame of the bug strip. Without one (0 size) the
    // painter draws a tinted square swatch instead.
    void UseBugPicture(HTEXTURE texture, float frameWidth, float frameHeight, float hotX,
                       float hotY);
    // The body size of type, for text that must read at a glance (the status under the
    // counter). Without one (null, or a font without glyphs) body text takes the small font.
    void UseBodyFont(hgeFont* font);
    hgeFont* BodyFont() const { return bodyFont_; }

    // Everything drawn from now on has its alpha scaled by fade (1 = as it is).
    void SetFade(float fade) { fade_ = fade; }
    float Fade() const { return fade_; }

    // Starts and ends a batch of panel drawing: keeps the fonts' colours and gives them back,
    // so the game's own texts are printed as before.
    void Begin();
    void End();

    // A backdrop with a 1-pixel border.
    void Panel(float x, float y, float width, float height);
    // The two parts of a panel, for a panel that lays its backdrop down in bands: the border
    // lies on the outermost pixels, so it may come before or after what is inside.
    void Backdrop(float x, float y, float width, float height);
    void Border(float x, float y, float width, float height);
    // Main font, white.
    void Heading(float x, float y, int align, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 5, 6)))
#endif
        ;
    // Small font in the given colour (light grey for body text).
    void Text(std::uint32_t colour, float x, float y, int align, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 6, 7)))
#endif
        ;
    // Small font in the given colour: a text printed as it is.
    void Label(std::uint32_t colour, float x, float y, int align, const char* text);
    // Body font in the given colour: a text printed as it is.
    void Body(std::uint32_t colour, float x, float y, int align, const char* text);
    // A small tinted bug centred on (x, y), scaled to fit a box of the given size.
    void Bug(float x, float y, std::uint32_t tint, float box);

    float HeadingHeight() const;
    float TextHeight() const;
    float HeadingWidth(const char* text) const;
    float TextWidth(const char* text) const;
    float BodyHeight() const;
    float BodyWidth(const char* text) const;

  private:
    void Print(hgeFont& font, std::uint32_t colour, float x, float y, int align, const char* text);

    HGE* engine_;
    hgeFont* mainFont_;
    hgeFont* smallFont_;
    hgeFont* bodyFont_;
    std::unique_ptr<hgeSprite> bug_;
    float fade_ = 1.0f;
    std::uint32_t savedMainColour_ = 0xFFFFFFFF;
    std::uint32_t savedSmallColour_ = 0xFFFFFFFF;
    std::uint32_t savedBodyColour_ = 0xFFFFFFFF;
    static constexpr std::size_t kBufferSize = 512;
    char buffer_[kBufferSize] = {};
};
