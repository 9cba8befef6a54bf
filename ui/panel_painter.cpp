/*
 * Converts layout units to screen positions around the anchor, applies the fade to each colour and
 * passes the result to HGE as quads, lines and font texts. SetScale picks both the factor and the
 * set of fonts, so the measures divide by the same factor to return layout units. Begin comes
 * before a batch and End after it, because Print recolours fonts that others may share. Anchor
 * belongs before a panel's first drawing call, since every position depends on it.
 */
#include "ui/panel_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "gfx/hge_font.h"
#include "gfx/hge_sprite.h"
#include "ui/interface_scale.h"
#include "ui/panel_style.h"

namespace PanelStyle {

std::uint32_t Faded(std::uint32_t argb, float fade) {
    const float clamped = std::clamp(fade, 0.0f, 1.0f);
    // Adding 0.5 rounds to the nearest step: an alpha of 255 at fade 0.5 becomes 128, not 127.
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(argb >> 24) * clamped + 0.5f);
    return (argb & 0x00FFFFFFu) | (std::min(alpha, 255u) << 24);
}

}  // namespace PanelStyle

namespace {

// A font object can exist without a usable height; it counts as missing, just as null does.
bool HasGlyphs(const hgeFont* font) {
    return font != nullptr && font->GetHeight() > 0.0f;
}

}  // namespace

PanelPainter::PanelPainter(HGE* engine, hgeFont* mainFont, hgeFont* smallFont) : engine_(engine) {
    // Every scale starts with the same fonts, so one that never gets its own type still has
    // something to print with.
    types_.fill(PanelType{mainFont, smallFont, smallFont});
}

// Defined here, where hgeSprite is a complete type; the header only declares it, and the
// unique_ptr must be able to delete it.
PanelPainter::~PanelPainter() = default;

void PanelPainter::UseBugPicture(HTEXTURE texture, float frameWidth, float frameHeight, float hotX,
                                 float hotY) {
    // Without a texture or a real frame size any earlier picture is dropped too, and Bug goes back
    // to the swatch.
    if (texture == 0 || frameWidth <= 0.0f || frameHeight <= 0.0f) {
        bug_.reset();
        return;
    }
    bug_ = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, frameWidth, frameHeight);
    bug_->SetHotSpot(hotX, hotY);
}

void PanelPainter::UseType(int percent, const PanelType& type) {
    if (!InterfaceScale::IsStep(percent)) {
        return;
    }
    PanelType& kept = types_[static_cast<std::size_t>(InterfaceScale::IndexOf(percent))];
    // Each size is replaced on its own. Print's callers and the measures dereference these fonts
    // unchecked, so a null must not overwrite a usable one.
    if (HasGlyphs(type.heading)) {
        kept.heading = type.heading;
    }
    if (HasGlyphs(type.body)) {
        kept.body = type.body;
    }
    if (HasGlyphs(type.small)) {
        kept.small = type.small;
    }
}

const PanelType& PanelPainter::Type() const {
    return TypeAt(percent_);
}

const PanelType& PanelPainter::TypeAt(int percent) const {
    return types_[static_cast<std::size_t>(InterfaceScale::IndexOf(percent))];
}

void PanelPainter::SetScale(int percent) {
    // percent_ holds only a known step, which Type relies on when it looks up the fonts.
    percent_ = InterfaceScale::IsStep(percent) ? percent : InterfaceScale::kNormal;
    scale_ = static_cast<float>(percent_) / 100.0f;
}

void PanelPainter::Anchor(float x, float y) {
    anchorX_ = x;
    anchorY_ = y;
}

void PanelPainter::Begin() {
    savedCount_ = 0;
    for (const PanelType& type : types_) {
        for (hgeFont* font : {type.heading, type.body, type.small}) {
            // A font serving several sizes or scales is saved once. Three scales of three sizes
            // give at most 9 fonts, which is kFontSlots.
            if (font == nullptr || savedCount_ == kFontSlots ||
                std::find(savedFonts_.begin(), savedFonts_.begin() + savedCount_, font) !=
                    savedFonts_.begin() + savedCount_) {
                continue;
            }
            savedFonts_[savedCount_] = font;
            savedColours_[savedCount_] = font->GetColor();
            ++savedCount_;
        }
    }
    // A panel that names no anchor of its own is scaled from the screen's origin, not from the
    // previous batch's anchor. The scale and the fade carry over.
    anchorX_ = 0.0f;
    anchorY_ = 0.0f;
}

void PanelPainter::End() {
    for (std::size_t i = 0; i < savedCount_; ++i) {
        savedFonts_[i]->SetColor(savedColours_[i]);
    }
    // With the count at 0, a second End restores nothing.
    savedCount_ = 0;
}

float PanelPainter::EdgeX(float x) const {
    const float screen = ScreenX(x);
    // At 100 % positions pass through unrounded. At 125 % around an anchor of 0, x = 10 lands on
    // 12.5 and becomes 13, which keeps edges sharp.
    return percent_ == InterfaceScale::kNormal ? screen : std::round(screen);
}

float PanelPainter::EdgeY(float y) const {
    const float screen = ScreenY(y);
    return percent_ == InterfaceScale::kNormal ? screen : std::round(screen);
}

void PanelPainter::Quad(float left, float top, float right, float bottom, std::uint32_t colour) {
    if (engine_ == nullptr) {
        return;
    }
    hgeQuad quad;
    // The corners run clockwise from the top left; xs and ys must keep the same order.
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = xs[i];
        quad.v[i].y = ys[i];
        quad.v[i].col = colour;
    }
    quad.tex = 0;
    quad.blend = HGE_BLEND_DEFAULT;
    engine_->Gfx_RenderQuad(&quad);
}

void PanelPainter::Panel(float x, float y, float width, float height) {
    Backdrop(x, y, width, height);
    Border(x, y, width, height);
}

void PanelPainter::Backdrop(float x, float y, float width, float height) {
    Fill(x, y, width, height, PanelStyle::kBackdrop);
}

void PanelPainter::Border(float x, float y, float width, float height) {
    Outline(x, y, width, height, PanelStyle::kBorder);
}

void PanelPainter::Fill(float x, float y, float width, float height, std::uint32_t colour) {
    // Rounds both edges rather than the width, so boxes that touch in layout units still touch on
    // the screen: at 125 % around 0, boxes 0 to 10 and 10 to 20 meet at 13.
    Quad(EdgeX(x), EdgeY(y), EdgeX(x + width), EdgeY(y + height), PanelStyle::Faded(colour, fade_));
}

void PanelPainter::Outline(float x, float y, float width, float height, std::uint32_t colour) {
    if (engine_ == nullptr) {
        return;
    }
    const std::uint32_t faded = PanelStyle::Faded(colour, fade_);
    const float left = EdgeX(x);
    const float top = EdgeY(y);
    // One pixel back from the box's far edge, so the line lies inside what Fill covers: a box from
    // 10, 20 wide, has its right line at 29 at 100 %.
    const float right = EdgeX(x + width) - 1.0f;
    const float bottom = EdgeY(y + height) - 1.0f;
    engine_->Gfx_RenderLine(left, top, right, top, faded, 0.0f);
    engine_->Gfx_RenderLine(right, top, right, bottom, faded, 0.0f);
    engine_->Gfx_RenderLine(right, bottom, left, bottom, faded, 0.0f);
    engine_->Gfx_RenderLine(left, bottom, left, top, faded, 0.0f);
}

void PanelPainter::Line(float x1, float y1, float x2, float y2, std::uint32_t colour) {
    if (engine_ == nullptr) {
        return;
    }
    engine_->Gfx_RenderLine(EdgeX(x1), EdgeY(y1), EdgeX(x2), EdgeY(y2),
                            PanelStyle::Faded(colour, fade_), 0.0f);
}

void PanelPainter::Print(hgeFont& font, std::uint32_t colour, float x, float y, int align,
                         const char* text) {
    // Setting a font's colour recolours every glyph: a list of numbers in one colour does it
    // once, not once per number.
    const std::uint32_t faded = PanelStyle::Faded(colour, fade_);
    if (font.GetColor() != faded) {
        font.SetColor(faded);
    }
    font.Render(EdgeX(x), EdgeY(y), align, text);
}

void PanelPainter::Heading(float x, float y, int align, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Cuts the text at 511 bytes. buffer_ is shared by the formatted calls, each of which prints
    // it before returning.
    std::vsnprintf(buffer_, kBufferSize, format, args);
    va_end(args);
    Print(*Type().heading, PanelStyle::kHeading, x, y, align, buffer_);
}

void PanelPainter::Text(std::uint32_t colour, float x, float y, int align, const char* format,
                        ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer_, kBufferSize, format, args);
    va_end(args);
    Print(*Type().body, colour, x, y, align, buffer_);
}

void PanelPainter::Label(std::uint32_t colour, float x, float y, int align, const char* text) {
    // Goes past buffer_, so the text is neither cut to its size nor read as a format.
    Print(*Type().body, colour, x, y, align, text);
}

void PanelPainter::Body(std::uint32_t colour, float x, float y, int align, const char* text) {
    Print(*Type().body, colour, x, y, align, text);
}

void PanelPainter::Small(std::uint32_t colour, float x, float y, int align, const char* format,
                         ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer_, kBufferSize, format, args);
    va_end(args);
    Print(*Type().small, colour, x, y, align, buffer_);
}

void PanelPainter::Bug(float x, float y, std::uint32_t tint, float box) {
    // The tint's own alpha is overridden, so a colour given as plain RGB still shows; only the
    // fade makes the bug transparent.
    const std::uint32_t colour = PanelStyle::Faded(tint | 0xFF000000u, fade_);
    if (!bug_) {
        // The swatch spans 0.7 of the box: 9.8 units in a box of 14.
        const float half = box * 0.35f;
        Quad(ScreenX(x - half), ScreenY(y - half), ScreenX(x + half), ScreenY(y + half), colour);
        return;
    }
    const float size = std::max(bug_->GetWidth(), bug_->GetHeight());
    // Fits the longer side to the box and keeps the proportions: a 32 by 16 picture in a box of 14
    // is scaled by 0.4375 at 100 % and by 0.65625 at 150 %.
    const float scale = size > 0.0f ? box * scale_ / size : 1.0f;
    bug_->SetColor(colour);
    float hotX = 0.0f;
    float hotY = 0.0f;
    // The sprite is placed by its hot spot, so the drawing point shifts by the hot spot's distance
    // from the middle. For a width of 32, a hot spot at 8 and a scale of 0.5 it moves 4 pixels
    // left, and the picture then reaches 8 pixels to either side of x.
    bug_->GetHotSpot(&hotX, &hotY);
    // Centre the picture on (x, y) whatever its hot spot.
    const float drawX = ScreenX(x) + (hotX - bug_->GetWidth() * 0.5f) * scale;
    const float drawY = ScreenY(y) + (hotY - bug_->GetHeight() * 0.5f) * scale;
    bug_->Render(drawX, drawY, 0.0f, scale, 0.0f);
}

float PanelPainter::HeadingHeight() const {
    // The font is already made for the scale, so its pixels are divided back: 30 pixels at 150 %
    // are 20 layout units.
    return Type().heading->GetHeight() / scale_;
}

float PanelPainter::TextHeight() const {
    return Type().body->GetHeight() / scale_;
}

float PanelPainter::HeadingWidth(const char* text) const {
    return Type().heading->GetStringWidth(text) / scale_;
}

float PanelPainter::TextWidth(const char* text) const {
    return Type().body->GetStringWidth(text) / scale_;
}

float PanelPainter::BodyHeight() const {
    return TextHeight();
}

float PanelPainter::BodyWidth(const char* text) const {
    return TextWidth(text);
}

float PanelPainter::SmallHeight() const {
    return Type().small->GetHeight() / scale_;
}

float PanelPainter::SmallWidth(const char* text) const {
    return Type().small->GetStringWidth(text) / scale_;
}
