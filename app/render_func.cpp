/*
 * Draws one whole frame between Gfx_BeginScene and Gfx_EndScene, from back to front: cleared
 * background, race lines, the two scenes, the bug panel, the counter and footer, then help or
 * credits, and last the additions' overlays. Later draws cover earlier ones, so the order of the
 * calls is the stacking order. The mouse position is read once at the start and decides which
 * footer text lights up and whether the help shows. A font keeps the colour last set on it, so
 * each text sets its own before printing.
 */
#include "app/render_func.h"

#include <cstdint>

#include "app/additions.h"
#include "app/bug_info_panel.h"
#include "app/draw_line.h"
#include "app/footer_links.h"
#include "app/game_colours.h"
#include "app/game_globals.h"

namespace {

constexpr std::uint32_t kClearColour = 0x00304040;
// The top byte is the alpha, so 0x80 draws both race lines about half transparent.
constexpr std::uint32_t kStartLineColour = 0x80FFFFFF;
constexpr std::uint32_t kFinishLineColour = 0x80111111;
using GameColours::kLightGrey;
using GameColours::kWhite;
constexpr std::uint32_t kHoverYellow = GameColours::kYellow;

constexpr const char* kHelpText =
    "Help\n"
    "\n"
    "N = New population (5 bugs)\n"
    "R = Start/Stop race\n"
    "E = Start endurance race (press and hold)\n"
    "W = Start/stop rolling stone race\n"
    "L = Show label and life of bug\n"
    "mouse = Show properties of bug\n"
    "mouse left click = Move bug (laying on another bug - crossing and mutation)\n"
    "mouse right click = Delete bug\n"
    "(circles indicate parents)\n";

// Unlike kHelpText, which is printed through "%s", this text is itself the format string: its one
// %s takes makerAddress, and a literal percent sign here would have to be doubled.
constexpr const char* kCreditsText =
    "Thank you for\n"
    "\n"
    "Graphics Engine: HGE Relish Games\n"
    "Theme, development and design: www.%s\n"
    "\n"
    "Kelvarn";

// Footer regions react only while the pointer is really inside the window; the engine is
// asked only when the position already matches.
bool FooterHovered(float y, bool inRegion) {
    return FooterLinks::InFooter(y, screenHeight) && inRegion && engine->Input_IsMouseOver();
}

}  // namespace

bool renderFunc() {
    float mx = 0.0f;
    float my = 0.0f;
    engine->Input_GetMousePos(&mx, &my);
    const float w = screenWidth;
    const float h = screenHeight;

    engine->Gfx_BeginScene(0);
    engine->Gfx_Clear(kClearColour);
    const float startY = static_cast<float>(bugWorld.startLineY);
    const float finishY = static_cast<float>(bugWorld.finishLineY);
    DrawLine(engine, kStartLineColour, 0.0f, startY, w, startY, 0.0f);
    DrawLine(engine, kFinishLineColour, 0.0f, finishY, w, finishY, 0.0f);

    underlayScene->Draw();
    mainScene->Draw();
    DrawBugInfo();

    mainFont->SetColor(kWhite);
    mainFont->Printf(w * 0.5f, 5.0f, TEXT_CENTRE, "Bugs %d", bugWorld.bugCount);

    const bool leftHovered = FooterHovered(my, FooterLinks::OverMaker(mx));
    smallFont->SetColor(leftHovered ? kHoverYellow : kWhite);
    smallFont->Printf(5.0f, h - 15.0f, TEXT_LEFT, "www.%s", makerAddress.c_str());
    // The underlines have fixed ends rather than measured ones, so they must be adjusted by hand
    // when the text or the font changes.
    DrawLine(engine, kWhite, 5.0f, h - 2.0f, 117.0f, h - 2.0f, 0.0f);

    const bool rightHovered = FooterHovered(my, FooterLinks::OverEngine(mx, w));
    smallFont->SetColor(rightHovered ? kHoverYellow : kWhite);
    smallFont->Printf(w - 5.0f, h - 15.0f, TEXT_RIGHT, "HGE Relish Games");
    DrawLine(engine, kWhite, w - 95.0f, h - 2.0f, w - 5.0f, h - 2.0f, 0.0f);

    const bool helpHovered = FooterHovered(my, FooterLinks::OverHelp(mx, w));
    smallFont->SetColor(helpHovered ? kHoverYellow : kWhite);
    smallFont->Printf(w * 0.5f, h - 15.0f, TEXT_CENTRE, "Help & Credits");

    if (helpHovered) {
        mainFont->SetColor(kLightGrey);
        mainFont->Printf(w * 0.5f, h * 0.5f + 40.0f, TEXT_CENTRE, "Zema Bugs");
        smallFont->SetColor(kLightGrey);
        smallFont->Printf(w * 0.5f, h * 0.5f + 80.0f, TEXT_CENTRE, "%s", kHelpText);
    }
    // A negative index counts as the logo not being in the scene; logoObject is tested first, so
    // no lookup is made without one.
    const bool logoShown = logoObject && mainScene->DrawIndexOf(logoObject) >= 0;
    if (helpHovered || logoShown) {
        smallFont->SetColor(kLightGrey);
        if (!helpHovered) {
            // The credits fade out together with the logo.
            const DROM_GRAPHICS* logoGraphic = logoObject.get()->graphic;
            // Without a graphic or sprite the credits keep the light grey set above. Under the
            // help they keep it too, whatever the logo's state.
            if (logoGraphic != nullptr && logoGraphic->sprite != nullptr) {
                smallFont->SetColor(logoGraphic->sprite->GetColor(0));
            }
        }
        smallFont->Printf(w * 0.5f, h * 0.5f + 260.0f, TEXT_CENTRE, kCreditsText,
                          makerAddress.c_str());
    }

    AdditionsRender();
    engine->Gfx_EndScene();
    return false;
}
