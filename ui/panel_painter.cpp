#include "ui/panel_painter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "gfx/hge_font.h"
#include "gfx/hge_sprite.h"
#include "ui/panel_style.h"

namespace PanelStyle {

std::uint32_t Faded(std::uint32_t argb, float fade) {
    const float clamped = std::clamp(fade, 0.0f, 1.0f);
    const auto alpha = static_cast<std::uint32_t>(static_cast<float>(argb >> 24) * clamped + 0.5f);
    return (argb & 0x00FFFFFFu) | (std::min(alpha, 255u) << 24);
}

}  // namespace PanelStyle

PanelPainter::PanelPainter(HGE* engine, hgeFont* mainFont, hgeFont* smallFont)
    : engine_(engine), mainFont_(mainFont), smallFont_(smallFont), bodyFont_(smallFont) {}

PanelPainter::~PanelPainter() = default;

void PanelPainter::UseBugPicture(HTEXTURE texture, float frameWidth, float frameHeight, float hotX,
                                 float hotY) {
    if (texture == 0 || frameWidth <= 0.0f || frameHeight <= 0.0f) {
        bug_.reset();
        return;
    }
    bug_ = std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, frameWidth, frameHeight);
    bug_->SetHotSpot(hotX, hotY);
}

void PanelPainter::UseBodyFont(hgeFont* font) {
    bodyFont_ = font != nullptr && font->GetHeight() > 0.0f ? font : smallFont_;
}

void PanelPainter::Begin() {
    savedMainColour_ = mainFont_->GetColor();
    savedSmallColour_ = smallFont_->GetColor();
    savedBodyColour_ = bodyFont_->GetColor();
}

void PanelPainter::End() {
    mainFont_->SetColor(savedMainColour_);
    smallFont_->SetColor(savedSmallColour_);
    bodyFont_->SetColor(savedBodyColour_);
}

void PanelPainter::Panel(float x, float y, float width, float height) {
    Backdrop(x, y, width, height);
    Border(x, y, width, height);
}

void PanelPainter::Backdrop(float x, float y, float width, float height) {
    if (engine_ == nullptr) {
        return;
    }
    hgeQuad quad;
    const std::uint32_t backdrop = PanelStyle::Faded(PanelStyle::kBackdrop, fade_);
    const float xs[4] = {x, x + width, x + width, x};
    const float ys[4] = {y, y, y + height, y + height};
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = xs[i];
        quad.v[i].y = ys[i];
        quad.v[i].col = backdrop;
    }
    quad.tex = 0;
    quad.blend = HGE_BLEND_DEFAULT;
    engine_->Gfx_RenderQuad(&quad);
}

void PanelPainter::Border(float x, float y, float width, float height) {
    if (engine_ == nullptr) {
        return;
    }
    const std::uint32_t border = PanelStyle::Faded(PanelStyle::kBorder, fade_);
    const float right = x + width - 1.0f;
    const float bottom = y + height - 1.0f;
    engine_->Gfx_RenderLine(x, y, right, y, border, 0.0f);
    engine_->Gfx_RenderLine(right, y, right, bottom, border, 0.0f);
    engine_->Gfx_RenderLine(right, bottom, x, bottom, border, 0.0f);
    engine_->Gfx_RenderLine(x, bottom, x, y, border, 0.0f);
}

void PanelPainter::Print(hgeFont& font, std::uint32_t colour, float x, float y, int align,
                         const char* text) {
    // Setting a font's colour recolours every glyph: a list of numbers in one colour does it
    // once, not once per number.
    const std::uint32_t faded = PanelStyle::Faded(colour, fade_);
    if (font.GetColor() != faded) {
        font.SetColor(faded);
    }
    font.Render(x, y, align, text);
}

void PanelPainter::Heading(float x, float y, int align, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer_, kBufferSize, format, args);
    va_end(args);
    Print(*mainFont_, PanelStyle::kHeading, x, y, align, buffer_);
}

void PanelPainter::Text(std::uint32_t colour, float x, float y, int align, const char* format,
                        ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer_, kBufferSize, format, args);
    va_end(args);
    Print(*smallFont_, colour, x, y, align, buffer_);
}

void PanelPainter::Label(std::uint32_t colour, float x, float y, int align, const char* text) {
    Print(*smallFont_, colour, x, y, align, text);
}

void PanelPainter::Body(std::uint32_t colour, float x, float y, int align, const char* text) {
    Print(*bodyFont_, colour, x, y, align, text);
}

void PanelPainter::Bug(float x, float y, std::uint32_t tint, float box) {
    const std::uint32_t colour = PanelStyle::Faded(tint | 0xFF000000u, fade_);
    if (!bug_) {
        const float half = box * 0.35f;
        hgeQuad quad;
        const float xs[4] = {x - half, x + half, x + half, x - half};
        const float ys[4] = {y - half, y - half, y + half, y + half};
        for (int i = 0; i < 4; ++i) {
            quad.v[i].x = xs[i];
            quad.v[i].y = ys[i];
            quad.v[i].col = colour;
        }
        quad.tex = 0;
        engine_->Gfx_RenderQuad(&quad);
        return;
    }
    const float size = std::max(bug_->GetWidth(), bug_->GetHeight());
    const float scale = size > 0.0f ? box / size : 1.0f;
    bug_->SetColor(colour);
    float hotX = 0.0f;
    float hotY = 0.0f;
    bug_->GetHotSpot(&hotX, &hotY);
    // Centre the picture on (x, y) whatever its hot spot.
    const float drawX = x + (hotX - bug_->GetWidth() * 0.5f) * scale;
    const float drawY = y + (hotY - bug_->GetHeight() * 0.5f) * scale;
    bug_->Render(drawX, drawY, 0.0f, scale, 0.0f);
}

float PanelPainter::HeadingHeight() const {
    return mainFont_->GetHeight();
}

float PanelPainter::TextHeight() const {
    return smallFont_->GetHeight();
}

float PanelPainter::HeadingWidth(const char* text) const {
    return mainFont_->GetStringWidth(text);
}

float PanelPainter::TextWidth(const char* text) const {
    return smallFont_->GetStringWidth(text);
}

float PanelPainter::BodyHeight() const {
    return bodyFont_->GetHeight();
}

float PanelPainter::BodyWidth(const char* text) const {
    return bodyFont_->GetStringWidth(text);
}
