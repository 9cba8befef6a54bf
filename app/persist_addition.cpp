#include "app/persist_addition.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/code_hatch.h"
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
#include "stable/save_history.h"
#include "ui/key_table.h"
#include "ui/notice_board.h"
#include "ui/overlay_switcher.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// The design's new-population key.
constexpr int kKeyNewPopulation = 'N';

std::string Bugs(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " bug" : " bugs");
}

// Pressed this frame, with Ctrl held as the key went down when the binding asks for it (a
// quick tap may let Ctrl go before the frame reads it).
bool Pressed(KeyAction action) {
    const KeyBinding& binding = KeyTable::Of(action);
    return binding.ctrl ? engine->Input_KeyDownWithCtrl(binding.key)
                        : engine->Input_KeyDown(binding.key);
}

}  // namespace

PersistAddition::PersistAddition() : panel_(screenWidth, screenHeight) {}

void PersistAddition::Start(GameHub& hub) {
    hub_ = &hub;
    panel_.SetEngine(engine);
    hub.Overlays().Register(&panel_);
    hub.AddListener(this);
    const std::vector<std::string>& notices = hub.Keeper().StartNotices();
    if (notices.size() == 1) {
        hub.ShowNotice(notices.front());
    } else if (notices.size() > 1) {
        hub.ShowNotice(std::to_string(notices.size()) +
                       " things in the save folder need a look: see the log");
    }
}

void PersistAddition::Stop() {
    if (hub_ != nullptr) {
        hub_->RemoveListener(this);
    }
}

void PersistAddition::OnGameEvent(const GameEvent& event) {
    PopulationKeeper& keeper = hub_->Keeper();
    switch (event.kind) {
        case GameEventKind::Bred:
            if (hub_->InPlay()) {
                keeper.DropHint();
            }
            break;
        case GameEventKind::Deleted:
            // A class race's rivals leaving are no step to undo: they were never the player's.
            if (event.source != GameEventSource::Rival) {
                keeper.Deleted(event.bug);
            }
            break;
        case GameEventKind::PopulationReplaced:
            if (event.source == GameEventSource::New) {
                keeper.Renewed();
            }
            break;
        default:
            break;
    }
}

void PersistAddition::BeforeFrame() {
    PopulationKeeper& keeper = hub_->Keeper();
    // What the last shown frame's game frames did to the population becomes an undo step.
    keeper.Settle();
    if (const std::optional<std::size_t> chosen = panel_.TakeChoice()) {
        LoadChosen(*chosen);
    }
    if (Pressed(KeyAction::SaveSlot)) {
        if (keeper.SaveLine()) {
            if (keeper.LastSave()->reason.empty()) {
                hub_->ShowNotice("Saved " + Bugs(keeper.LastSave()->bugs));
            }
        } else if (!hub_->InPlay()) {
            hub_->ShowNotice("Nothing to save before the first bugs hatch");
        } else {
            hub_->ShowNotice("Not saved: " + keeper.LastSave()->reason);
        }
    }
    if (Pressed(KeyAction::LoadSlot)) {
        LoadKey();
    }
    if (Pressed(KeyAction::Undo)) {
        UndoKey();
    }
    if (Pressed(KeyAction::CopyCode)) {
        CopyCode();
    }
    if (Pressed(KeyAction::PasteCode) && hub_->InPlay()) {
        PasteCode();
    }
    KeepHint();
    // Last: the population as the frame's N or right click will find it.
    keeper.WatchFrame();
}

void PersistAddition::AfterWorldUpdate() {
    KeepHint();
}

void PersistAddition::KeepHint() {
    PopulationKeeper& keeper = hub_->Keeper();
    if (keeper.Hint().empty()) {
        return;
    }
    const bool inPlay = hub_->InPlay();
    if (inPlay && engine->Input_GetKeyState(kKeyNewPopulation)) {
        keeper.DropHint();
    }
    // Shown once play has begun, never over the intro.
    hub_->Notices().SetStanding(inPlay && !keeper.Hint().empty() ? keeper.Hint().c_str() : nullptr);
}

void PersistAddition::LoadKey() {
    PopulationKeeper& keeper = hub_->Keeper();
    const auto& entries = keeper.Entries();
    if (entries.size() == 1) {
        LoadChosen(0);
        return;
    }
    if (entries.empty()) {
        hub_->ShowNotice("Not loaded: there is no saved population");
        return;
    }
    std::vector<SaveListPanel::Row> rows;
    rows.reserve(entries.size());
    for (const SaveEntry& entry : entries) {
        SaveListPanel::Row row;
        row.time = SaveHistory::ShownTime(entry.time);
        row.bugs = entry.summary.bugs;
        row.generation = entry.summary.generation;
        row.best = entry.summary.bestName;
        row.bestTint = TintOfGenome(bugWorld, entry.summary.bestGenome);
        row.thisLine = !keeper.Line().empty() && entry.line == keeper.Line();
        rows.push_back(std::move(row));
    }
    panel_.SetRows(std::move(rows));
    hub_->Overlays().OpenOverlay(&panel_);
}

void PersistAddition::LoadChosen(std::size_t index) {
    PopulationKeeper& keeper = hub_->Keeper();
    if (hub_->Overlays().Open() == &panel_) {
        hub_->Overlays().Close();
    }
    const bool inPlay = hub_->InPlay();
    if (!keeper.LoadEntry(index)) {
        hub_->ShowNotice("Not loaded: " + keeper.LastLoad()->reason);
    } else if (inPlay) {
        hub_->ShowNotice("Loaded " + Bugs(keeper.LastLoad()->bugs));
    }
    hub_->Notices().SetStanding(nullptr);
}

void PersistAddition::UndoKey() {
    if (!hub_->InPlay()) {
        return;
    }
    std::string what;
    if (hub_->Keeper().Undo(what)) {
        hub_->ShowNotice("Brought back " + what);
    } else {
        hub_->ShowNotice("Nothing to undo");
    }
}

void PersistAddition::AfterFrame() {
    hub_->Keeper().AfterFrame();
}

void PersistAddition::Dump(JsonBuilder& json) {
    hub_->Keeper().Settle();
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
    float x = 0.0f;
    float y = 0.0f;
    engine->Input_GetMousePos(&x, &y);
    HatchFromCodeText(*hub_, text, x, y);
}
