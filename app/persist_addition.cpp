#include "app/persist_addition.h"

#include <cstdint>
#include <string>

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "app/population_keeper.h"
#include "core/json_builder.h"
#include "engine/hge.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_identity.h"
#include "stable/bug_registry.h"
#include "stable/genome_code.h"
#include "stable/population_restore.h"
#include "ui/key_table.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

std::string Bugs(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " bug" : " bugs");
}

// Pressed this frame, with Ctrl held when the binding asks for it.
bool Pressed(KeyAction action) {
    const KeyBinding& binding = KeyTable::Of(action);
    if (binding.ctrl && !engine->Input_GetKeyState(HGE_KEY_LCTRL) &&
        !engine->Input_GetKeyState(HGE_KEY_RCTRL)) {
        return false;
    }
    return engine->Input_KeyDown(binding.key);
}

}  // namespace

void PersistAddition::Start(GameHub& hub) {
    hub_ = &hub;
}

void PersistAddition::BeforeFrame() {
    PopulationKeeper& keeper = hub_->Keeper();
    const bool inPlay = hub_->InPlay();
    if (Pressed(KeyAction::SaveSlot)) {
        if (!inPlay) {
            hub_->ShowNotice("Nothing to save before the first bugs hatch");
        } else if (keeper.SaveSlot()) {
            hub_->ShowNotice("Saved " + Bugs(keeper.LastSave()->bugs));
        } else {
            hub_->ShowNotice("Not saved: " + keeper.LastSave()->reason);
        }
    }
    if (Pressed(KeyAction::LoadSlot)) {
        if (hub_->LoadSlot()) {
            if (inPlay) {
                hub_->ShowNotice("Loaded " + Bugs(keeper.LastLoad()->bugs));
            }
        } else {
            hub_->ShowNotice("Not loaded: " + keeper.LastLoad()->reason);
        }
    }
    if (Pressed(KeyAction::CopyCode)) {
        CopyCode();
    }
    if (Pressed(KeyAction::PasteCode) && hub_->InPlay()) {
        PasteCode();
    }
}

void PersistAddition::AfterFrame() {
    hub_->Keeper().AfterFrame();
}

void PersistAddition::Dump(JsonBuilder& json) {
    hub_->Keeper().DumpFields(json);
}

void PersistAddition::DumpBug(JsonBuilder& json, const DROM_OBJECT& /*body*/,
                              const ZBUGDATA& record) {
    PopulationKeeper::DumpBugCode(json, record);
}

void PersistAddition::CopyCode() {
    DROM_OBJECT* hovered = mainScene ? mainScene->Lookup(bugWorld.hoverObject) : nullptr;
    if (hovered == nullptr || hovered->userData == nullptr) {
        hub_->ShowNotice("Point at a bug to copy its code");
        return;
    }
    const auto* record = static_cast<const ZBUGDATA*>(hovered->userData);
    if (!engine->System_SetClipboard(GenomeCode::FromGenome(record->genome))) {
        hub_->ShowNotice("The clipboard took no code");
        return;
    }
    hub_->SyncRegistry();
    const BugIdentity* identity = hub_->Registry().FindBody(hovered);
    hub_->ShowNotice("Copied " + (identity != nullptr ? identity->name : std::string("the bug")) +
                     "'s code");
}

void PersistAddition::PasteCode() {
    std::string text;
    if (!engine->System_GetClipboard(text) || text.empty()) {
        hub_->ShowNotice("Not a code: the clipboard holds no text");
        return;
    }
    std::uint64_t bits = 0;
    std::string reason;
    if (!GenomeCode::Parse(text, bits, reason)) {
        hub_->ShowNotice("Not a code: the text " + reason);
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    engine->Input_GetMousePos(&x, &y);
    const LiveBug bug = HatchBug(bugWorld, bits, x, y);
    // Born at the game frame of the paste, on the game's one clock, as a bred child is.
    hub_->HatchedFromCode(bug);
    const BugIdentity* identity =
        bug.body != nullptr ? hub_->Registry().FindBody(bug.body) : nullptr;
    hub_->ShowNotice(identity != nullptr ? "Hatched " + identity->name + " from its code"
                                         : std::string("Hatched a bug from its code"));
}
