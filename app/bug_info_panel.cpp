/*
 * Draws bars, labels and property texts over the bugs from their bodies and world records,
 * changing neither. DrawBugInfo asks the main scene for its bugs, settles which one is hovered,
 * and sends each drawable bug through DrawBars. The hovered bug then goes through DrawDetails,
 * after the loop, so its texts and parent circles lie over the bars. Current values come from the
 * record, while the maxima come from the world's trait lookup.
 */
#include "app/bug_info_panel.h"

#include <cmath>

#include "app/draw_line.h"
#include "app/game_colours.h"
#include "app/game_globals.h"
#include "world/zbug_data.h"

namespace {

using GameColours::kWhite;
constexpr std::uint32_t kBarBackground = 0x80FFFFFF;
constexpr std::uint32_t kLifeRed = 0xFFFF0000;
constexpr std::uint32_t kLifeOrange = 0xFFFF8000;
constexpr std::uint32_t kLifeYellow = GameColours::kYellow;
constexpr std::uint32_t kLifeGreen = 0xFF00FF00;
constexpr std::uint32_t kStaminaYellow = GameColours::kYellow;
constexpr std::uint32_t kParentACircle = 0xFFA08080;
constexpr std::uint32_t kParentBCircle = 0xFF8080A0;
constexpr std::uint32_t kPropertyGrey = 0xFFA0A0A0;
constexpr float kParentCircleRadius = 18.0f;
constexpr int kParentCircleSegments = 16;

// Positions are cut to whole pixels before drawing, so bars and texts sit on the pixel grid.
float Whole(float v) {
    // Cuts toward zero: 12.9 becomes 12 and -0.5 becomes 0.
    return std::trunc(v);
}

// The tests run from the lowest quarter upwards, and a value on a boundary takes the lower colour.
// With a maximum of 400, life 100 is red, 101 orange, 300 yellow and 301 green.
std::uint32_t LifeColour(float life, float maximum) {
    if (maximum * 0.25f >= life) {
        return kLifeRed;
    }
    if (maximum * 0.5f >= life) {
        return kLifeOrange;
    }
    if (maximum * 0.75f >= life) {
        return kLifeYellow;
    }
    return kLifeGreen;
}

bool LifeBarShown(bool steady, float life) {
    if (steady) {
        return true;
    }
    // In its last three minutes a bug's life bar blinks once a second.
    const int clock = static_cast<int>(frameClock);
    // Life is compared in frames. At a frame rate of 60 the limit is 10800, and the bar shows for
    // the first 30 frames of each 60. A bug with more life left has no bar unless it is steady.
    return life <= static_cast<float>(180 * frameRate) && clock % frameRate < frameRate / 2;
}

void DrawBars(const DROM_OBJECT& body, const ZBUGDATA& record, bool steady) {
    const hgeSprite& sprite = *body.graphic->sprite;
    const float w = sprite.GetWidth();
    const float h = sprite.GetHeight();
    float hx = 0.0f;
    float hy = 0.0f;
    sprite.GetHotSpot(&hx, &hy);
    // The hot spot is the sprite point that sits on the body's position. With x 100, hot spot 16
    // and width 32, the bar runs from 84 to 116.
    const float left = Whole(body.x - hx);
    const float right = Whole(body.x + w - hx);

    if (steady) {
        smallFont->SetColor(kWhite);
        smallFont->Printf(Whole(body.x), Whole(body.y - hy - 20.0f), TEXT_CENTRE, "%s",
                          record.label.c_str());
    }
    if (LifeBarShown(steady, record.life)) {
        const float barY = Whole(body.y - hy - 5.0f);
        const float maximum = bugWorld.Trait(&record, "life");
        DrawLine(engine, kBarBackground, left, barY, right, barY, 0.0f);
        // Drawn second, so it covers the background. Life 50 of 200 on a width of 32 fills 8
        // pixels from the left edge.
        DrawLine(engine, LifeColour(record.life, maximum), left, barY,
                 Whole(record.life / maximum * w + (body.x - hx)), barY, 0.0f);
    }
    const float maxStamina = bugWorld.Trait(&record, "stamina");
    // A fully rested bug gets no stamina bar. The test also keeps a maximum of zero with zero
    // stamina out of the division below.
    if (maxStamina > record.stamina) {
        const float barY = Whole(body.y + (h - hy) - 3.0f);
        DrawLine(engine, kBarBackground, left, barY, right, barY, 0.0f);
        DrawLine(engine, kStaminaYellow, left, barY,
                 Whole(record.stamina / maxStamina * w + (body.x - hx)), barY, 0.0f);
    }
}

void DrawParentCircle(const SceneRef& parent, std::uint32_t colour) {
    // A parent reference can outlast the parent's place in the scene, so only one still in the
    // draw list is circled.
    if (parent && mainScene->DrawIndexOf(parent) >= 0) {
        const DROM_OBJECT* body = parent.get();
        DrawCircle(engine, kParentCircleSegments, colour, body->x, body->y, kParentCircleRadius,
                   0.0f);
    }
}

void DrawDetails(const DROM_OBJECT& body, const ZBUGDATA& record) {
    DrawParentCircle(record.parentA, kParentACircle);
    DrawParentCircle(record.parentB, kParentBCircle);
    // DrawBugInfo checks only the hovered bug's record before coming here, so the sprite is
    // checked again. The parent circles above do not need it.
    if (body.graphic == nullptr || body.graphic->sprite == nullptr) {
        return;
    }
    float hx = 0.0f;
    float hy = 0.0f;
    body.graphic->sprite->GetHotSpot(&hx, &hy);
    const float tx = Whole(body.x);
    const float ty = Whole(body.y + hy + 10.0f);
    const ZBUGDATA* r = &record;
    smallFont->SetColor(kPropertyGrey);
    smallFont->Printf(tx, ty, TEXT_CENTRE, "stamina %0.2f/%0.2f", double{record.stamina},
                      double{bugWorld.Trait(r, "stamina")});
    smallFont->Printf(tx, ty + 10.0f, TEXT_CENTRE, "regeneration %0.2f",
                      double{bugWorld.Trait(r, "regeneration")});
    smallFont->Printf(tx, ty + 20.0f, TEXT_CENTRE, "power %0.0f",
                      double{bugWorld.Trait(r, "power")});
    smallFont->Printf(tx, ty + 30.0f, TEXT_CENTRE, "mass %0.0f", double{bugWorld.Trait(r, "mass")});
    smallFont->Printf(tx, ty + 40.0f, TEXT_CENTRE, "max. speed %0.2f",
                      double{bugWorld.Trait(r, "speed")});
    smallFont->Printf(tx, ty + 50.0f, TEXT_CENTRE, "life %0.0f/%0.0f", double{record.life},
                      double{bugWorld.Trait(r, "life")});
    smallFont->Printf(tx, ty + 60.0f, TEXT_CENTRE, "generation %0d", record.generation);
}

}  // namespace

void DrawCircle(HGE* hge, int segments, std::uint32_t colour, float x, float y, float radius,
                float z) {
    if (hge == nullptr) {
        return;
    }
    const float fullTurn = 6.2831855f;
    // The fallback to 8 also keeps a count of zero out of the division.
    const float step = fullTurn / static_cast<float>(segments > 0 ? segments : 8);
    // The angle is accumulated in single precision, which decides where the loop stops.
    for (float a = 0.0f; a <= fullTurn; a += step) {
        // Each chord joins the current angle to the one a step before, so the first, at angle 0,
        // already closes the circle.
        hge->Gfx_RenderLine(x + radius * std::cos(a), y + radius * std::sin(a),
                            x + radius * std::cos(a - step), y + radius * std::sin(a - step),
                            colour, z);
    }
}

void DrawBugInfo() {
    const int count = mainScene->Query("zbugbug");
    const bool labels = bugWorld.showLabels != 0;
    const bool hoverLives =
        bugWorld.hoverObject && mainScene->DrawIndexOf(bugWorld.hoverObject) >= 0;
    // A hovered bug that has left the draw list counts as none, so it gets neither steady bars nor
    // details.
    const DROM_OBJECT* hovered = hoverLives ? bugWorld.hoverObject.get() : nullptr;
    for (int i = 0; i < count; ++i) {
        const DROM_OBJECT* body = mainScene->QueryResult(i);
        if (body == nullptr || body->userData == nullptr || body->graphic == nullptr ||
            body->graphic->sprite == nullptr) {
            continue;
        }
        const auto* record = static_cast<const ZBUGDATA*>(body->userData);
        DrawBars(*body, *record, labels || body == hovered);
    }
    if (hovered != nullptr && hovered->userData != nullptr) {
        DrawDetails(*hovered, *static_cast<const ZBUGDATA*>(hovered->userData));
    }
}
