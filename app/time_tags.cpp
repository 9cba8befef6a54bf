#include "app/time_tags.h"

#include <cmath>
#include <cstdint>

#include "app/game_colours.h"
#include "app/game_globals.h"
#include "app/game_time.h"
#include "gfx/hge_font.h"
#include "ui/panel_painter.h"

namespace {

constexpr std::uint32_t kTagColour = GameColours::kWhite;
// Just below the counter, which the main font prints from y = 5 on 21-pixel lines, and clear
// of the finish line at 64.
constexpr float kTagY = 30.0f;
constexpr float kTagPadX = 6.0f;
constexpr float kTagPadY = 2.0f;

}  // namespace

const char* TimeTagText(bool paused, int speed) {
    switch (speed) {
        case 2:
            return paused ? "Paused   Speed 2x" : "Speed 2x";
        case 4:
            return paused ? "Paused   Speed 4x" : "Speed 4x";
        case 8:
            return paused ? "Paused   Speed 8x" : "Speed 8x";
        default:
            return paused ? "Paused" : "";
    }
}

bool TimeTagsCovered(const PanelPainter& painter, const std::function<bool(float, float)>& covers) {
    const char* text = TimeTagText(timeControl.Paused(), timeControl.Speed());
    if (text[0] == '\0') {
        return false;
    }
    // The backdrop as DrawTimeTags lays it out, grown about the middle of its top edge.
    const float scale = painter.Scale();
    // Points just inside its edges: a panel that only meets an edge hides nothing.
    const float halfWidth = (std::ceil(painter.BodyWidth(text)) * 0.5f + kTagPadX) * scale - 1.0f;
    const float top = kTagY - kTagPadY + 1.0f;
    const float bottom = kTagY - kTagPadY + (painter.BodyHeight() + 2.0f * kTagPadY) * scale - 1.0f;
    const float middle = screenWidth * 0.5f;
    for (const float x : {middle - halfWidth, middle, middle + halfWidth}) {
        for (const float y : {top, (top + bottom) * 0.5f, bottom}) {
            if (covers(x, y)) {
                return true;
            }
        }
    }
    return false;
}

void DrawTimeTags(PanelPainter& painter) {
    const char* text = TimeTagText(timeControl.Paused(), timeControl.Speed());
    if (text[0] == '\0') {
        return;
    }
    // Larger scales grow down and out from the middle of its top edge, under the counter.
    painter.Anchor(screenWidth * 0.5f, kTagY - kTagPadY);
    const float width = std::ceil(painter.BodyWidth(text)) + 2.0f * kTagPadX;
    const float height = painter.BodyHeight() + 2.0f * kTagPadY;
    const float left = std::floor((screenWidth - width) * 0.5f);
    painter.Panel(left, kTagY - kTagPadY, width, height);
    painter.Body(kTagColour, screenWidth * 0.5f, kTagY, TEXT_CENTRE, text);
}
