#include "app/time_tags.h"

#include "app/game_colours.h"
#include "app/game_globals.h"
#include "app/game_time.h"

namespace {

constexpr std::uint32_t kTagColour = GameColours::kLightGrey;
// Just below the counter, which the main font prints from y = 5.
constexpr float kTagY = 28.0f;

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

void DrawTimeTags() {
    const char* text = TimeTagText(timeControl.Paused(), timeControl.Speed());
    if (text[0] == '\0') {
        return;
    }
    smallFont->SetColor(kTagColour);
    smallFont->Render(screenWidth * 0.5f, kTagY, TEXT_CENTRE, text);
}
