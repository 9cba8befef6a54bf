// PanelPainter: draws the parts of a panel (backdrop and border, headings, body text,
// right-aligned numbers, a bug's tinted sprite, lines and filled boxes) in the shared look, at
// the interface scale, without allocating.
//
// Panels lay themselves out in units of the 100 % size. Before drawing, a panel names its
// anchor, the point of the screen that stays put (a corner it is docked to, or its centre);
// everything is then drawn that many times larger around it, the texts in fonts made for the
// scale. Measures (widths and heights of texts) come back in the same 100 % units.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/hge.h"
#include "ui/panel_place.h"
#include "ui/panel_type.h"

class hgeFont;
class hgeSprite;

class PanelPainter {
  public:
    // The fonts must outlive the painter. Until types are given, headings take the main font
    // and body and small text the small one.
    PanelPainter(HGE* engine, hgeFont* mainFont, hgeFont* smallFont);
    ~PanelPainter();
    PanelPainter(const PanelPainter&) = delete;
    PanelPainter& operator=(const PanelPainter&) = delete;

    // The bug picture beside names: the first frame of the bug strip. Without one (0 size) the
    // painter draws a tinted square swatch instead.
    void UseBugPicture(HTEXTURE texture, float frameWidth, float frameHeight, float hotX,
                       float hotY);
    // The type for one of the interface scales (100, 125, 150). A size missing from it (null,
    // or a font without glyphs) keeps the one it had.
    void UseType(int percent, const PanelType& type);
    hgeFont* BodyFont() const { return Type().body; }
    // The type used at one of the interface scales.
    const PanelType& TypeAt(int percent) const;

    // The interface scale in percent (one of 100, 125, 150; anything else is taken as 100).
    void SetScale(int percent);
    int ScalePercent() const { return percent_; }
    float Scale() const { return scale_; }
    // The point that stays put while the next panel is drawn larger.
    void Anchor(float x, float y);
    // The anchor and scale in use, for a panel to read the pointer by later.
    PanelPlace Place() const { return PanelPlace{anchorX_, anchorY_, scale_}; }
    // From the panel's 100 % units to the screen and back, around the anchor.
    float ScreenX(float x) const { return anchorX_ + (x - anchorX_) * scale_; }
    float ScreenY(float y) const { return anchorY_ + (y - anchorY_) * scale_; }
    float LayoutX(float x) const { return anchorX_ + (x - anchorX_) / scale_; }
    float LayoutY(float y) const { return anchorY_ + (y - anchorY_) / scale_; }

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
    // A filled box, a box's 1-pixel outline and a 1-pixel line, in the given colour.
    void Fill(float x, float y, float width, float height, std::uint32_t colour);
    void Outline(float x, float y, float width, float height, std::uint32_t colour);
    void Line(float x1, float y1, float x2, float y2, std::uint32_t colour);
    // Heading type, white.
    void Heading(float x, float y, int align, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 5, 6)))
#endif
        ;
    // Body type in the given colour (light grey for body text).
    void Text(std::uint32_t colour, float x, float y, int align, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 6, 7)))
#endif
        ;
    // Body type in the given colour: a text printed as it is.
    void Label(std::uint32_t colour, float x, float y, int align, const char* text);
    void Body(std::uint32_t colour, float x, float y, int align, const char* text);
    // Small type in the given colour: notes, units and the charts' axes.
    void Small(std::uint32_t colour, float x, float y, int align, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 6, 7)))
#endif
        ;
    // A small tinted bug centred on (x, y), scaled to fit a box of the given size.
    void Bug(float x, float y, std::uint32_t tint, float box);

    // Measures in 100 % units.
    float HeadingHeight() const;
    float TextHeight() const;
    float HeadingWidth(const char* text) const;
    float TextWidth(const char* text) const;
    float BodyHeight() const;
    float BodyWidth(const char* text) const;
    float SmallHeight() const;
    float SmallWidth(const char* text) const;

  private:
    const PanelType& Type() const;
    void Print(hgeFont& font, std::uint32_t colour, float x, float y, int align, const char* text);
    // A screen edge for a layout coordinate: whole pixels once the panel is drawn larger.
    float EdgeX(float x) const;
    float EdgeY(float y) const;
    void Quad(float left, float top, float right, float bottom, std::uint32_t colour);

    HGE* engine_;
    std::array<PanelType, 3> types_;
    std::unique_ptr<hgeSprite> bug_;
    int percent_ = 100;
    float scale_ = 1.0f;
    float anchorX_ = 0.0f;
    float anchorY_ = 0.0f;
    float fade_ = 1.0f;
    // The colours of the fonts in use before Begin, given back by End.
    static constexpr std::size_t kFontSlots = 9;
    std::array<hgeFont*, kFontSlots> savedFonts_{};
    std::array<std::uint32_t, kFontSlots> savedColours_{};
    std::size_t savedCount_ = 0;
    static constexpr std::size_t kBufferSize = 512;
    char buffer_[kBufferSize] = {};
};
