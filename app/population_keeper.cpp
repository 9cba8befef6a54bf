#include "app/population_keeper.h"

#include <unordered_set>
#include <vector>

#include "app/game_globals.h"
#include "app/game_options.h"
#include "app/json_writer.h"
#include "engine/hge.h"
#include "engine/output_file.h"
#include "engine/save_files.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/genome_code.h"
#include "stable/population_file.h"
#include "stable/population_restore.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// Five minutes of play at 50 frames a second.
constexpr long long kAutosaveFrames = 5LL * 60 * 50;
// Ancestors kept in the file: parents, grandparents and great-grandparents.
constexpr int kAncestorGenerations = 3;

void Log(const std::string& line) {
    if (engine != nullptr) {
        engine->System_Log("%s", line.c_str());
    }
}

std::string Bugs(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " bug" : " bugs");
}

void DumpOutcome(JsonWriter& json, const std::optional<PopulationKeeper::Outcome>& outcome) {
    if (!outcome) {
        json.Null();
        return;
    }
    json.Begin('{');
    json.Key("path");
    json.String(outcome->path);
    json.Key("bugs");
    json.Integer(static_cast<long long>(outcome->bugs));
    json.Key("ok");
    json.Bool(outcome->ok);
    json.Key("reason");
    if (outcome->ok) {
        json.Null();
    } else {
        json.String(outcome->reason);
    }
    json.End('}');
}

}  // namespace

PopulationKeeper& Keeper() {
    static PopulationKeeper keeper;
    return keeper;
}

void PopulationKeeper::Start(const GameOptions& options) {
    *this = PopulationKeeper();
    headless_ = options.headless;
    savePath_ = options.savePath;
    loadPath_ = options.loadPath;
    slotPath_ = SaveFiles::SlotPath();
    slotOwned_ = !SaveFiles::IsFile(slotPath_);
}

bool PopulationKeeper::LoadFirstPopulation() {
    playing_ = true;
    framesSinceSave_ = 0;
    const std::string path = !loadPath_.empty()    ? loadPath_
                             : loadSlotAtIntroEnd_ ? slotPath_
                                                   : std::string();
    if (path.empty()) {
        return false;
    }
    if (!Load(path)) {
        return false;
    }
    slotOwned_ = slotOwned_ || path == slotPath_;
    return true;
}

bool PopulationKeeper::SaveAtEnd() {
    if (!savePath_.empty()) {
        return Save(savePath_, SaveKind::Explicit);
    }
    // Closing the window keeps the population, unless none was ever shown.
    if (!headless_ && playing_ && !slotPath_.empty()) {
        Save(slotPath_, SaveKind::Automatic);
    }
    return true;
}

bool PopulationKeeper::SaveSlot() {
    if (slotPath_.empty()) {
        lastSave_ = Outcome{slotPath_, 0, false, "there is no home folder for the save slot"};
        return false;
    }
    return Save(slotPath_, SaveKind::Explicit);
}

bool PopulationKeeper::LoadSlot() {
    if (!playing_) {
        // The intro's end would wipe a population loaded now: it loads the slot instead.
        loadSlotAtIntroEnd_ = true;
        return true;
    }
    if (slotPath_.empty()) {
        lastLoad_ = Outcome{slotPath_, 0, false, "there is no home folder for the save slot"};
        return false;
    }
    const bool loaded = Load(slotPath_);
    slotOwned_ = slotOwned_ || loaded;
    return loaded;
}

void PopulationKeeper::AfterFrame() {
    // Only a window saves by itself: a headless run writes nothing it was not asked for.
    if (!playing_ || headless_ || slotPath_.empty()) {
        return;
    }
    if (++framesSinceSave_ >= kAutosaveFrames) {
        Save(slotPath_, SaveKind::Automatic);
        framesSinceSave_ = 0;
    }
}

std::optional<std::size_t> PopulationKeeper::SlotBugs() const {
    if (!SaveFiles::IsFile(slotPath_)) {
        return std::nullopt;
    }
    std::string text;
    std::string reason;
    PopulationSnapshot slot;
    if (!SaveFiles::ReadText(slotPath_, PopulationFile::kMaxFileBytes, text, reason) ||
        !PopulationFile::Read(text, slot, reason)) {
        Log("The saved population " + slotPath_ + " cannot be read: " + reason);
        return std::nullopt;
    }
    return slot.bugs.size();
}

void PopulationKeeper::DumpFields(JsonWriter& json) const {
    json.Key("saveSlot");
    if (slotPath_.empty()) {
        json.Null();
    } else {
        json.String(slotPath_);
    }
    json.Key("lastSave");
    DumpOutcome(json, lastSave_);
    json.Key("lastLoad");
    DumpOutcome(json, lastLoad_);
}

void PopulationKeeper::DumpBugCode(JsonWriter& json, const ZBUGDATA& record) {
    json.Key("code");
    json.String(GenomeCode::FromGenome(record.genome));
}

bool PopulationKeeper::Save(const std::string& path, SaveKind kind) {
    const PopulationSnapshot snapshot = TakeSnapshot();
    Outcome outcome{path, snapshot.bugs.size(), false, {}};
    const std::string text = PopulationFile::Write(snapshot);
    const bool slot = path == slotPath_;
    // The slot's earlier population, which this run has not seen, stays in the backup.
    const bool keepBackup = !(slot && kind == SaveKind::Automatic && !slotOwned_ && slotBackedUp_);
    std::string reason;
    if (keepBackup && !SaveFiles::KeepBackup(path, reason)) {
        outcome.reason = reason;
    } else if (!OutputFile::Write(path, text, reason)) {
        outcome.reason = reason;
    } else {
        outcome.ok = true;
    }
    if (outcome.ok) {
        framesSinceSave_ = 0;
        if (slot) {
            slotBackedUp_ = true;
            slotOwned_ = slotOwned_ || kind == SaveKind::Explicit;
        }
        Log("Saved " + Bugs(outcome.bugs) + " to " + path);
    } else {
        Log("Cannot save the population to " + path + ": " + outcome.reason);
    }
    lastSave_ = outcome;
    return outcome.ok;
}

bool PopulationKeeper::Load(const std::string& path) {
    Outcome outcome{path, 0, false, {}};
    std::string text;
    PopulationSnapshot snapshot;
    if (SaveFiles::ReadText(path, PopulationFile::kMaxFileBytes, text, outcome.reason) &&
        PopulationFile::Read(text, snapshot, outcome.reason)) {
        outcome.ok = true;
        outcome.bugs = snapshot.bugs.size();
        Restore(snapshot);
        Log("Loaded " + Bugs(outcome.bugs) + " from " + path);
    } else {
        Log("Cannot load the population from " + path + ": " + outcome.reason);
    }
    lastLoad_ = outcome;
    return outcome.ok;
}

PopulationSnapshot PopulationKeeper::TakeSnapshot() {
    PopulationSnapshot snapshot;
    std::unordered_map<std::uint64_t, SavedBug> stillKnown;
    std::unordered_set<std::uint64_t> living;
    std::vector<std::uint64_t> wanted;
    for (const LiveBug& live : LiveBugs(bugWorld)) {
        SavedBug bug = SavedBugOf(live);
        if (auto known = known_.find(live.body->serial); known != known_.end()) {
            bug.id = known->second.id;
            bug.name = known->second.name;
            bug.records = known->second.records;
            bug.lineage = known->second.lineage;
        } else {
            bug.id = nextId_++;
            bug.name = "ZBug " + std::to_string(bug.id);
            bug.lineage.birthFrame = engine != nullptr ? engine->System_GetFrameCount() : 0;
        }
        stillKnown[live.body->serial] = bug;
        living.insert(bug.id);
        if (bug.lineage.parents) {
            wanted.push_back((*bug.lineage.parents)[0]);
            wanted.push_back((*bug.lineage.parents)[1]);
        }
        snapshot.bugs.push_back(std::move(bug));
    }
    known_ = std::move(stillKnown);
    // Dead ancestors up to great-grandparents, as far as they are known.
    std::unordered_set<std::uint64_t> seen = living;
    for (int generation = 0; generation < kAncestorGenerations && !wanted.empty(); ++generation) {
        std::vector<std::uint64_t> next;
        for (std::uint64_t id : wanted) {
            const auto kept = ancestors_.find(id);
            if (!seen.insert(id).second || kept == ancestors_.end()) {
                continue;
            }
            if (kept->second.lineage.parents) {
                next.push_back((*kept->second.lineage.parents)[0]);
                next.push_back((*kept->second.lineage.parents)[1]);
            }
            snapshot.ancestors.push_back(kept->second);
        }
        wanted = std::move(next);
    }
    snapshot.plainRecord = plainRecord_;
    snapshot.enduranceRecord = enduranceRecord_;
    snapshot.stoneRecord = stoneRecord_;
    snapshot.nextId = nextId_;
    return snapshot;
}

void PopulationKeeper::Restore(const PopulationSnapshot& snapshot) {
    const std::vector<LiveBug> restored = RestoreBugs(bugWorld, snapshot.bugs);
    known_.clear();
    for (std::size_t i = 0; i < restored.size(); ++i) {
        if (restored[i].body != nullptr) {
            known_[restored[i].body->serial] = snapshot.bugs[i];
        }
    }
    ancestors_.clear();
    for (const SavedAncestor& ancestor : snapshot.ancestors) {
        ancestors_[ancestor.id] = ancestor;
    }
    nextId_ = snapshot.nextId;
    plainRecord_ = snapshot.plainRecord;
    enduranceRecord_ = snapshot.enduranceRecord;
    stoneRecord_ = snapshot.stoneRecord;
    framesSinceSave_ = 0;
}
