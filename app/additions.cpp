#include "app/additions.h"

#include <memory>
#include <string>
#include <vector>

#include "app/addition.h"
#include "app/game_globals.h"
#include "app/lineage_addition.h"
#include "app/persist_addition.h"
#include "app/results_addition.h"
#include "app/time_addition.h"
#include "gfx/hge_font.h"
#include "stable/bug_identity.h"
#include "stable/bug_registry.h"
#include "stable/json_builder.h"
#include "stable/race_tracker.h"
#include "ui/key_card.h"
#include "ui/notice_board.h"
#include "ui/overlay_switcher.h"
#include "ui/panel_painter.h"

namespace {

constexpr const char* kBugGraphic = "zbugbug";
constexpr const char* kBodyFont = "graphics\\fontbody.fnt";
// Notices sit this far above the start line, clear of the bugs lined up on it.
constexpr float kNoticeLift = 40.0f;

// Who holds the press now going on: nobody, the playfield, or a panel (whose clicks the
// playfield must not see).
enum class Gesture { None, Field, Panel };

struct Hub {
    BugRegistry registry;
    RaceTracker races{frameRate};
    NoticeBoard notices;
    OverlaySwitcher overlays;
    std::unique_ptr<hgeFont> bodyFont;
    std::unique_ptr<PanelPainter> painter;
    std::unique_ptr<KeyCard> keyCard;
    std::vector<std::unique_ptr<Addition>> additions;
    Gesture gesture = Gesture::None;
};

Hub& TheHub() {
    static Hub hub;
    return hub;
}

// Every addition, in the order their hooks run and their panels draw. Each tool adds its
// own line here.
void MakeAdditions(std::vector<std::unique_ptr<Addition>>& list) {
    list.push_back(std::make_unique<ResultsAddition>());
    list.push_back(std::make_unique<LineageAddition>());
    list.push_back(std::make_unique<TimeAddition>());
    list.push_back(std::make_unique<PersistAddition>());
}

// Frames of game time: races are timed, and bugs born, in the game's time, which a pause stops
// and a higher speed runs faster than the shown frames.
long long Frame() {
    return engine != nullptr ? engine->System_GetGameFrameCount() : 0;
}

RaceKeys ReadRaceKeys() {
    RaceKeys keys;
    keys.race = engine->Input_GetKeyState('R');
    keys.endurance = engine->Input_GetKeyState('E');
    keys.stone = engine->Input_GetKeyState('W');
    return keys;
}

void SyncStable() {
    if (mainScene) {
        TheHub().registry.Sync(bugWorld, *mainScene, Frame());
    }
}

// Clicks that start on an open panel belong to it until the button is let go: the playfield
// sees no button then, so nothing is dragged, deleted or bred under a panel. A press that
// started on the playfield stays the playfield's.
void RoutePointer(Hub& hub) {
    float x = 0.0f;
    float y = 0.0f;
    engine->Input_GetMousePos(&x, &y);
    const bool pressed =
        engine->Input_KeyDown(HGE_KEY_LBUTTON) || engine->Input_KeyDown(HGE_KEY_RBUTTON);
    const bool held = engine->Input_GetRawKeyState(HGE_KEY_LBUTTON) ||
                      engine->Input_GetRawKeyState(HGE_KEY_RBUTTON);
    if (!held && !pressed) {
        hub.gesture = Gesture::None;
    } else if (pressed && hub.gesture == Gesture::None) {
        hub.gesture = hub.overlays.Covers(x, y) ? Gesture::Panel : Gesture::Field;
    }
    engine->Input_HideButtons(hub.gesture == Gesture::Panel);
}

}  // namespace

BugRegistry& Stable() {
    return TheHub().registry;
}
RaceTracker& Races() {
    return TheHub().races;
}
NoticeBoard& Notices() {
    return TheHub().notices;
}
OverlaySwitcher& Overlays() {
    return TheHub().overlays;
}
PanelPainter* Painter() {
    return TheHub().painter.get();
}

void ShowNotice(const char* text) {
    TheHub().notices.Show(text);
}

void AdditionsStart() {
    Hub& hub = TheHub();
    hub.registry.Clear();
    hub.races.Clear();
    hub.notices.Clear();
    hub.overlays.Clear();
    hub.gesture = Gesture::None;
    if (hub.additions.empty()) {
        MakeAdditions(hub.additions);
    }
    if (mainFont && smallFont) {
        hub.painter = std::make_unique<PanelPainter>(engine, mainFont.get(), smallFont.get());
        if (!hub.bodyFont) {
            hub.bodyFont = std::make_unique<hgeFont>(kBodyFont);
        }
        hub.painter->UseBodyFont(hub.bodyFont.get());
        if (const DROM_GRAPHICS* bug = mainScene ? mainScene->FindGraphic(kBugGraphic) : nullptr;
            bug != nullptr && bug->sprite) {
            float hotX = 0.0f;
            float hotY = 0.0f;
            bug->sprite->GetHotSpot(&hotX, &hotY);
            hub.painter->UseBugPicture(bug->sprite->GetTexture(), bug->sprite->GetWidth(),
                                       bug->sprite->GetHeight(), hotX, hotY);
        }
    }
    hub.keyCard = std::make_unique<KeyCard>(screenWidth, screenHeight);
    hub.overlays.Register(hub.keyCard.get());
    for (auto& addition : hub.additions) {
        addition->Start();
    }
    SyncStable();
}

void AdditionsStop() {
    Hub& hub = TheHub();
    for (auto& addition : hub.additions) {
        addition->Stop();
    }
    hub.overlays.Clear();
    hub.keyCard.reset();
    hub.painter.reset();
    hub.bodyFont.reset();
    if (engine != nullptr) {
        engine->Input_HideButtons(false);
    }
}

void AdditionsBeforeFrame() {
    Hub& hub = TheHub();
    // Dead bugs that no family tree reaches any more are forgotten. Last frame's banner and
    // dump have had what they needed of them; the race records keep their own copies.
    hub.registry.ForgetDead([](std::uint32_t id) { return Lineage().Find(id) != nullptr; });
    hub.notices.Tick();
    hub.overlays.HandleKeys([](int key) { return engine->Input_KeyDown(key); }, HGE_KEY_ESCAPE);
    hub.overlays.Update();
    RoutePointer(hub);
    for (auto& addition : hub.additions) {
        addition->BeforeFrame();
    }
}

void AdditionsAfterWorldUpdate() {
    Hub& hub = TheHub();
    SyncStable();
    if (mainScene) {
        hub.races.AfterWorldUpdate(bugWorld, *mainScene, hub.registry, ReadRaceKeys(), Frame());
    }
    for (auto& addition : hub.additions) {
        addition->AfterWorldUpdate();
    }
}

void AdditionsAfterFrame() {
    Hub& hub = TheHub();
    SyncStable();
    hub.races.AfterFrame(bugWorld, ReadRaceKeys(), Frame());
    for (auto& addition : hub.additions) {
        addition->AfterFrame();
    }
}

void AdditionsRender() {
    Hub& hub = TheHub();
    if (!hub.painter) {
        return;
    }
    hub.painter->Begin();
    for (auto& addition : hub.additions) {
        addition->Render();
    }
    hub.notices.Draw(*hub.painter, screenWidth * 0.5f,
                     static_cast<float>(bugWorld.startLineY) - kNoticeLift);
    hub.overlays.Draw(*hub.painter);
    hub.painter->End();
}

void AdditionsDump(JsonBuilder& json) {
    Hub& hub = TheHub();
    json.Key("overlay");
    if (const char* name = hub.overlays.OpenName()) {
        json.String(name);
    } else {
        json.Null();
    }
    json.Key("clipboard");
    std::string clipboard;
    if (engine != nullptr && engine->System_GetClipboard(clipboard)) {
        json.String(clipboard);
    } else {
        json.Null();
    }
    json.Key("notice");
    if (const char* text = hub.notices.Text()) {
        json.String(text);
    } else {
        json.Null();
    }
    for (auto& addition : hub.additions) {
        addition->Dump(json);
    }
}

void AdditionsDumpBug(JsonBuilder& json, const DROM_OBJECT& body, const ZBUGDATA& record) {
    Hub& hub = TheHub();
    const BugIdentity* bug = hub.registry.FindBody(&body);
    json.Key("id");
    if (bug != nullptr) {
        json.Integer(bug->id);
    } else {
        json.Null();
    }
    json.Key("name");
    if (bug != nullptr) {
        json.String(bug->name);
    } else {
        json.Null();
    }
    for (auto& addition : hub.additions) {
        addition->DumpBug(json, body, record);
    }
}
