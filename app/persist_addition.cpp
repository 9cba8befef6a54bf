#include "app/persist_addition.h"

#include <cstdint>
#include <string>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/population_keeper.h"
#include "engine/hge.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_identity.h"
#include "stable/bug_registry.h"
#include "stable/genome_code.h"
#include "stable/json_builder.h"
#include "stable/population_file.h"
#include "stable/population_restore.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

std::string Bugs(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " bug" : " bugs");
}

void Notice(const std::string& text) {
    ShowNotice(text.c_str());
}

// Whether one more bug still fits in a save; if not, the notice says why nothing came.
bool RoomForOneMore(const char* what) {
    if (LiveBugs(bugWorld).size() < PopulationFile::kMaxBugs) {
        return true;
    }
    Notice(std::string(what) + ": the field holds 10,000 bugs, the most a save keeps");
    return false;
}

}  // namespace

void PersistAddition::Start() {
    bugWorld.mayBreed = [] { return RoomForOneMore("Not bred"); };
}

void PersistAddition::Stop() {
    bugWorld.mayBreed = nullptr;
}

void PersistAddition::BeforeFrame() {
    PopulationKeeper& keeper = Keeper();
    if (engine->Input_KeyDown(HGE_KEY_F5)) {
        if (!keeper.Playing()) {
            Notice("Nothing to save before the first bugs hatch");
        } else if (keeper.SaveSlot()) {
            Notice("Saved " + Bugs(keeper.LastSave()->bugs));
        } else {
            Notice("Not saved: " + keeper.LastSave()->reason);
        }
    }
    if (engine->Input_KeyDown(HGE_KEY_F9)) {
        const bool playing = keeper.Playing();
        if (keeper.LoadSlot()) {
            if (playing) {
                Notice("Loaded " + Bugs(keeper.LastLoad()->bugs));
            }
        } else {
            Notice("Not loaded: " + keeper.LastLoad()->reason);
        }
    }
    const bool ctrl =
        engine->Input_GetKeyState(HGE_KEY_LCTRL) || engine->Input_GetKeyState(HGE_KEY_RCTRL);
    if (ctrl && engine->Input_KeyDown('C')) {
        CopyCode();
    }
    if (ctrl && engine->Input_KeyDown('V') && keeper.Playing()) {
        PasteCode();
    }
}

void PersistAddition::AfterFrame() {
    Keeper().AfterFrame();
}

void PersistAddition::Dump(JsonBuilder& json) {
    Keeper().DumpFields(json);
}

void PersistAddition::DumpBug(JsonBuilder& json, const DROM_OBJECT& /*body*/,
                              const ZBUGDATA& record) {
    PopulationKeeper::DumpBugCode(json, record);
}

void PersistAddition::CopyCode() {
    DROM_OBJECT* hovered = mainScene ? mainScene->Lookup(bugWorld.hoverObject) : nullptr;
    if (hovered == nullptr || hovered->userData == nullptr) {
        Notice("Point at a bug to copy its code");
        return;
    }
    const auto* record = static_cast<const ZBUGDATA*>(hovered->userData);
    if (!engine->System_SetClipboard(GenomeCode::FromGenome(record->genome))) {
        Notice("The clipboard took no code");
        return;
    }
    Stable().Sync(bugWorld, *mainScene, engine->System_GetFrameCount());
    const BugIdentity* identity = Stable().FindBody(hovered);
    Notice("Copied " + (identity != nullptr ? identity->name : std::string("the bug")) + "'s code");
}

void PersistAddition::PasteCode() {
    std::string text;
    if (!engine->System_GetClipboard(text) || text.empty()) {
        Notice("Not a code: the clipboard holds no text");
        return;
    }
    std::uint64_t bits = 0;
    std::string reason;
    if (!GenomeCode::Parse(text, bits, reason)) {
        Notice("Not a code: the text " + reason);
        return;
    }
    if (!RoomForOneMore("Not hatched")) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    engine->Input_GetMousePos(&x, &y);
    const LiveBug bug = HatchBug(bugWorld, bits, x, y);
    Stable().Sync(bugWorld, *mainScene, engine->System_GetFrameCount());
    const BugIdentity* identity = bug.body != nullptr ? Stable().FindBody(bug.body) : nullptr;
    Notice(identity != nullptr ? "Hatched " + identity->name + " from its code"
                               : std::string("Hatched a bug from its code"));
}
