/*
 * Keeps a short notice with a countdown and a standing one without. Show fills the first and
 * starts its frames, Tick counts them down, and Text falls back to the standing notice once they
 * reach 0. Draw relies on Text and Fade following the same countdown.
 */
#include "ui/notice_board.h"

#include <cstring>

#include "gfx/hge_font.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"

void NoticeBoard::Copy(const char* text, char* into) {
    std::size_t length = std::strlen(text);
    // The cut leaves room for the terminator: the buffers hold kMaxLength + 1 bytes.
    if (length > kMaxLength) {
        length = kMaxLength;
    }
    std::memcpy(into, text, length);
    into[length] = '\0';
    // One line: a line break would print below the panel.
    for (std::size_t i = 0; i < length; ++i) {
        if (into[i] == '\n' || into[i] == '\r') {
            into[i] = ' ';
        }
    }
}

void NoticeBoard::Show(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        // Only the short notice goes; a standing one shows again at once.
        text_[0] = '\0';
        framesLeft_ = 0;
        return;
    }
    Copy(text, text_);
    framesLeft_ = kLifeFrames;
}

void NoticeBoard::SetStanding(const char* text) {
    if (text == nullptr) {
        standing_[0] = '\0';
        return;
    }
    Copy(text, standing_);
}

void NoticeBoard::Clear() {
    text_[0] = '\0';
    standing_[0] = '\0';
    framesLeft_ = 0;
}

void NoticeBoard::Tick() {
    if (framesLeft_ > 0) {
        --framesLeft_;
    }
}

float NoticeBoard::Fade() const {
    if (framesLeft_ <= 0) {
        // A standing notice has no countdown, so it shows at full strength.
        return standing_[0] != '\0' ? 1.0f : 0.0f;
    }
    if (framesLeft_ >= kFadeFrames) {
        return 1.0f;
    }
    // With 25 fade frames, 24 left give 0.96 and the last one 0.04.
    return static_cast<float>(framesLeft_) / static_cast<float>(kFadeFrames);
}

void NoticeBoard::Draw(PanelPainter& painter, float x, float bottomY) const {
    const char* text = Text();
    if (text == nullptr) {
        return;
    }
    // Larger scales grow up and out from the middle of its bottom edge.
    painter.Anchor(x, bottomY);
    const float pad = PanelStyle::kPadding;
    const float width = painter.TextWidth(text) + 2.0f * pad;
    const float height = painter.TextHeight() + 2.0f * pad;
    const float left = x - width * 0.5f;
    const float top = bottomY - height;
    const float before = painter.Fade();
    // Multiplies the fade already set, which is put back below so that later drawing is
    // unaffected.
    painter.SetFade(before * Fade());
    painter.Panel(left, top, width, height);
    painter.Text(PanelStyle::kBody, x, top + pad, TEXT_CENTRE, "%s", text);
    painter.SetFade(before);
}
