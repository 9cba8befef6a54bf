#include "app/additions.h"

#include <memory>
#include <string>
#include <vector>

#include "app/addition.h"
#include "app/game_globals.h"
#include "app/game_hub.h"
#include "app/game_options.h"
#include "app/goals_addition.h"
#include "app/lineage_addition.h"
#include "app/persist_addition.h"
#include "app/results_addition.h"
#include "app/scale_addition.h"
#include "app/screen_addition.h"
#include "app/sound_addition.h"
#include "app/start_code.h"
#include "app/time_addition.h"
#include "core/json_builder.h"
#include "stable/bug_identity.h"
#include "ui/key_table.h"

namespace {

// Notices sit this far above the start line, clear of the bugs lined up on it.
constexpr float kNoticeLift = 40.0f;

// Who holds the press now going on: nobody, the playfield, or a panel (whose clicks the
// playfield must not see).
enum class Gesture { None, Field, Panel };

struct Tools {
    std::vector<std::unique_ptr<Addition>> list;
    Gesture gesture = Gesture::None;
    StartCode startCode;
};

Tools& TheTools() {
    static Tools tools;
    return tools;
}

// Every addition, in the order their hooks run and their panels draw. Each tool adds its
// own line here.
void MakeAdditions(std::vector<std::unique_ptr<Addition>>& list) {
    list.push_back(std::make_unique<ResultsAddition>());
    list.push_back(std::make_unique<LineageAddition>());
    list.push_back(std::make_unique<TimeAddition>());
    list.push_back(std::make_unique<PersistAddition>());
    list.push_back(std::make_unique<SoundAddition>());
    // After the sound, which sets a damaged settings file aside before this reads it.
    list.push_back(std::make_unique<ScaleAddition>());
    list.push_back(std::make_unique<ScreenAddition>());
    list.push_back(std::make_unique<GoalsAddition>());
}

// The stable and the inspector show the expected race times from the goals' one book of them.
void ShareExpectedTimes(const std::vector<std::unique_ptr<Addition>>& list) {
    GoalsAddition* goals = nullptr;
    LineageAddition* lineage = nullptr;
    for (const auto& addition : list) {
        goals = goals != nullptr ? goals : dynamic_cast<GoalsAddition*>(addition.get());
        lineage = lineage != nullptr ? lineage : dynamic_cast<LineageAddition*>(addition.get());
    }
    if (goals != nullptr && lineage != nullptr) {
        lineage->ReadExpected(&goals->Expected());
    }
}

// Clicks that start on an open panel belong to it until the button is let go: the playfield
// sees no button then, so nothing is dragged, deleted or bred under a panel. A press that
// started on the playfield stays the playfield's.
void RoutePointer(Tools& tools, const OverlaySwitcher& overlays) {
    float x = 0.0f;
    float y = 0.0f;
    engine->Input_GetMousePos(&x, &y);
    const bool pressed =
        engine->Input_KeyDown(HGE_KEY_LBUTTON) || engine->Input_KeyDown(HGE_KEY_RBUTTON);
    const bool held = engine->Input_GetRawKeyState(HGE_KEY_LBUTTON) ||
                      engine->Input_GetRawKeyState(HGE_KEY_RBUTTON);
    if (!held && !pressed) {
        tools.gesture = Gesture::None;
    } else if (pressed && tools.gesture == Gesture::None) {
        tools.gesture = overlays.Covers(x, y) ? Gesture::Panel : Gesture::Field;
    }
    engine->Input_HideButtons(tools.gesture == Gesture::Panel);
}

}  // namespace

BugRegistry& Stable() {
    return TheHub().Registry();
}
RaceTracker& Races() {
    return TheHub().Races();
}
NoticeBoard& Notices() {
    return TheHub().Notices();
}
OverlaySwitcher& Overlays() {
    return TheHub().Overlays();
}
PanelPainter* Painter() {
    return TheHub().Painter();
}
LineageBook& Lineage() {
    return TheHub().Lineage();
}

void ShowNotice(const std::string& text) {
    TheHub().ShowNotice(text);
}

void AdditionsStart(const GameOptions& options) {
    GameHub& hub = TheHub();
    Tools& tools = TheTools();
    hub.Start(options);
    tools.gesture = Gesture::None;
    tools.startCode.Arm(options.hatchCode);
    if (tools.list.empty()) {
        MakeAdditions(tools.list);
        ShareExpectedTimes(tools.list);
    }
    for (auto& addition : tools.list) {
        // The player's profile is kept as the populations are, by a game in a window and by a
        // headless run only with --autosave; never by a seeded run, which replays a script and
        // must play the same however often it runs.
        if (auto* goals = dynamic_cast<GoalsAddition*>(addition.get())) {
            goals->KeepProfile((!options.headless || options.autosave) && !options.seeded);
        }
        if (auto* screen = dynamic_cast<ScreenAddition*>(addition.get())) {
            screen->KeepSetting(!options.seeded || options.autosave);
        }
        addition->Start(hub);
    }
    hub.SyncRegistry();
}

void AdditionsStop() {
    for (auto& addition : TheTools().list) {
        addition->Stop();
    }
    TheHub().Stop();
    if (engine != nullptr) {
        engine->Input_HideButtons(false);
    }
}

void AdditionsBeforeFrame() {
    GameHub& hub = TheHub();
    // Dead bugs that no family tree reaches any more are forgotten. Last frame's banner and
    // dump have had what they needed of them; the race records keep their own copies.
    const LineageBook& book = hub.Lineage();
    hub.Registry().ForgetDead([&book](std::uint32_t id) { return book.Find(id) != nullptr; });
    hub.Notices().Tick();
    hub.Overlays().HandleKeys([](int key) { return engine->Input_KeyDown(key); },
                              KeyTable::KeyOf(KeyAction::ClosePanel));
    hub.Overlays().Update();
    RoutePointer(TheTools(), hub.Overlays());
    for (auto& addition : TheTools().list) {
        addition->BeforeFrame();
    }
}

void AdditionsAfterWorldUpdate() {
    TheHub().AfterWorldUpdate();
    for (auto& addition : TheTools().list) {
        addition->AfterWorldUpdate();
    }
}

void AdditionsAfterFrame() {
    TheHub().AfterFrame();
    for (auto& addition : TheTools().list) {
        addition->AfterFrame();
    }
    TheTools().startCode.AfterFrame(TheHub(), screenWidth * 0.5f, screenHeight * 0.5f);
}

void AdditionsRender() {
    GameHub& hub = TheHub();
    PanelPainter* painter = hub.Painter();
    if (painter == nullptr) {
        return;
    }
    painter->Begin();
    for (auto& addition : TheTools().list) {
        addition->Render();
    }
    hub.Notices().Draw(*painter, screenWidth * 0.5f,
                       static_cast<float>(bugWorld.startLineY) - kNoticeLift);
    hub.Overlays().Draw(*painter);
    for (auto& addition : TheTools().list) {
        addition->RenderOnTop();
    }
    painter->End();
}

void AdditionsDump(JsonBuilder& json) {
    GameHub& hub = TheHub();
    json.Key("overlay");
    if (const char* name = hub.Overlays().OpenName()) {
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
    if (const char* text = hub.Notices().Text()) {
        json.String(text);
    } else {
        json.Null();
    }
    for (auto& addition : TheTools().list) {
        addition->Dump(json);
    }
}

void AdditionsDumpBug(JsonBuilder& json, const DROM_OBJECT& body, const ZBUGDATA& record) {
    const BugIdentity* bug = TheHub().Registry().FindBody(&body);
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
    for (auto& addition : TheTools().list) {
        addition->DumpBug(json, body, record);
    }
}
