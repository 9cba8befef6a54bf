#include "app/persist_addition.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/lineage_addition.h"
#include "app/population_keeper.h"
#include "engine/hge.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_identity.h"
#include "stable/bug_registry.h"
#include "stable/genome_code.h"
#include "stable/json_builder.h"
#include "stable/lineage_book.h"
#include "stable/population_restore.h"
#include "ui/notice_board.h"
#include "ui/overlay_switcher.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

constexpr int kKeyNewPopulation = 'N';

std::string Bugs(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " bug" : " bugs");
}

void Notice(const std::string& text) {
    ShowNotice(text.c_str());
}

bool CtrlHeld() {
    return engine->Input_GetKeyState(HGE_KEY_LCTRL) || engine->Input_GetKeyState(HGE_KEY_RCTRL);
}

}  // namespace

PersistAddition::PersistAddition() : panel_(screenWidth, screenHeight) {}

void PersistAddition::Start() {
    PopulationKeeper& keeper = Keeper();
    panel_.SetEngine(engine);
    Overlays().Register(&panel_);
    lastId_ = 0;
    const std::vector<std::string>& notices = keeper.StartNotices();
    if (notices.size() == 1) {
        Notice(notices.front());
    } else if (notices.size() > 1) {
        Notice(std::to_string(notices.size()) +
               " things in the save folder need a look: see the log");
    }
}

void PersistAddition::BeforeFrame() {
    PopulationKeeper& keeper = Keeper();
    // What the last shown frame's game frames did to the population becomes an undo step.
    keeper.Settle();
    if (const std::optional<std::size_t> chosen = panel_.TakeChoice()) {
        LoadChosen(*chosen);
    }
    if (engine->Input_KeyDown(HGE_KEY_F5)) {
        if (keeper.SaveLine()) {
            if (keeper.LastSave()->reason.empty()) {
                Notice("Saved " + Bugs(keeper.LastSave()->bugs));
            }
        } else if (!keeper.Playing()) {
            Notice("Nothing to save before the first bugs hatch");
        } else {
            Notice("Not saved: " + keeper.LastSave()->reason);
        }
    }
    if (engine->Input_KeyDown(HGE_KEY_F9)) {
        LoadKey();
    }
    const bool ctrl = CtrlHeld();
    if (ctrl && engine->Input_KeyDown('Z')) {
        UndoKey();
    }
    if (ctrl && engine->Input_KeyDown('C')) {
        CopyCode();
    }
    if (ctrl && engine->Input_KeyDown('V') && keeper.Playing()) {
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
    PopulationKeeper& keeper = Keeper();
    if (keeper.Hint().empty()) {
        return;
    }
    bool chosen = keeper.Playing() && engine->Input_GetKeyState(kKeyNewPopulation);
    // A child bred: the newest id belongs to a bug with parents.
    const BugRegistry& registry = Stable();
    if (registry.NextId() != lastId_) {
        lastId_ = registry.NextId();
        const LineageRecord* newest = Lineage().Find(static_cast<LineageId>(lastId_ - 1));
        chosen = chosen || (keeper.Playing() && newest != nullptr && !newest->hatched);
    }
    if (chosen) {
        keeper.DropHint();
    }
    // Shown once play has begun, never over the intro.
    Notices().SetStanding(keeper.Playing() ? keeper.Hint().c_str() : nullptr);
}

void PersistAddition::LoadKey() {
    PopulationKeeper& keeper = Keeper();
    const auto& entries = keeper.Entries();
    if (entries.size() == 1) {
        LoadChosen(0);
        return;
    }
    if (entries.empty()) {
        Notice("Not loaded: there is no saved population");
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
    Overlays().OpenOverlay(&panel_);
}

void PersistAddition::LoadChosen(std::size_t index) {
    PopulationKeeper& keeper = Keeper();
    if (Overlays().Open() == &panel_) {
        Overlays().Close();
    }
    const bool playing = keeper.Playing();
    if (!keeper.LoadEntry(index)) {
        Notice("Not loaded: " + keeper.LastLoad()->reason);
    } else if (playing) {
        Notice("Loaded " + Bugs(keeper.LastLoad()->bugs));
    }
    Notices().SetStanding(nullptr);
}

void PersistAddition::UndoKey() {
    PopulationKeeper& keeper = Keeper();
    if (!keeper.Playing()) {
        return;
    }
    std::string what;
    if (keeper.Undo(what)) {
        Notice("Brought back " + what);
    } else {
        Notice("Nothing to undo");
    }
}

void PersistAddition::AfterFrame() {
    Keeper().AfterFrame();
}

void PersistAddition::Dump(JsonBuilder& json) {
    Keeper().Settle();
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
    float x = 0.0f;
    float y = 0.0f;
    engine->Input_GetMousePos(&x, &y);
    Keeper().BeforeHatch(Bugs(static_cast<std::size_t>(bugWorld.bugCount)));
    const LiveBug bug = HatchBug(bugWorld, bits, x, y);
    Stable().Sync(bugWorld, *mainScene, engine->System_GetFrameCount());
    const BugIdentity* identity = bug.body != nullptr ? Stable().FindBody(bug.body) : nullptr;
    Notice(identity != nullptr ? "Hatched " + identity->name + " from its code"
                               : std::string("Hatched a bug from its code"));
}
