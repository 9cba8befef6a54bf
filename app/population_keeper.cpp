#include "app/population_keeper.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/game_globals.h"
#include "app/game_options.h"
#include "core/json_builder.h"
#include "engine/hge.h"
#include "engine/output_file.h"
#include "engine/save_files.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_identity.h"
#include "stable/bug_registry.h"
#include "stable/genome_code.h"
#include "stable/lineage_book.h"
#include "stable/population_adoption.h"
#include "stable/population_file.h"
#include "stable/population_restore.h"
#include "stable/race_tracker.h"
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

void DumpOutcome(JsonBuilder& json, const std::optional<PopulationKeeper::Outcome>& outcome) {
    if (!outcome) {
        json.Null();
        return;
    }
    json.BeginObject();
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
    json.EndObject();
}

std::optional<SavedBestRace> BestOf(const RaceRecord& record) {
    if (!record.set) {
        return std::nullopt;
    }
    return SavedBestRace{record.time, record.id, record.name, record.generation};
}

// A lineage record as the file keeps it: a cut or mutation only for a bred bug, and a bred bug
// only with both parents known.
SavedLineage SavedLineageOf(const LineageRecord& record) {
    SavedLineage lineage;
    lineage.birthFrame = std::max<std::int64_t>(record.birthFrame, 0);
    if (!record.hatched && record.parentA != 0 && record.parentB != 0) {
        lineage.hatched = false;
        lineage.parents = std::array<std::uint64_t, 2>{record.parentA, record.parentB};
        if (record.cut >= 0 && record.cut <= GenomeCode::kGenomeBits) {
            lineage.cut = record.cut;
        }
        if (record.mutatedBit >= 0 && record.mutatedBit < GenomeCode::kGenomeBits) {
            lineage.mutatedBit = record.mutatedBit;
        }
    }
    return lineage;
}

}  // namespace

void PopulationKeeper::Start(const GameOptions& options, Parts parts) {
    *this = PopulationKeeper();
    parts_ = std::move(parts);
    savesBySelf_ = !options.headless || options.autosave;
    savePath_ = options.savePath;
    loadPath_ = options.loadPath;
    slotPath_ = SaveFiles::SlotPath();
    slotOwned_ = !SaveFiles::IsFile(slotPath_);
}

bool PopulationKeeper::LoadFirstPopulation() {
    const std::string path = !loadPath_.empty()    ? loadPath_
                             : loadSlotAtIntroEnd_ ? slotPath_
                                                   : std::string();
    if (path.empty()) {
        if (const std::optional<std::size_t> bugs = SlotBugs()) {
            parts_.notice("F9 continues with your " + Bugs(*bugs));
        }
        return false;
    }
    if (!Load(path)) {
        parts_.notice("Not loaded: " + lastLoad_->reason);
        return false;
    }
    slotOwned_ = slotOwned_ || path == slotPath_;
    // Loaded inside this frame of game time, which counts as the first of the five minutes.
    timerFrom_ = parts_.gameFrame() - 1;
    parts_.notice("Loaded " + Bugs(lastLoad_->bugs));
    return true;
}

bool PopulationKeeper::SaveAtEnd() {
    if (!savePath_.empty()) {
        return Save(savePath_, SaveKind::Explicit);
    }
    // Closing the window keeps the population, unless none was ever shown.
    if (savesBySelf_ && parts_.inPlay() && !slotPath_.empty()) {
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
    if (!parts_.inPlay()) {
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
    if (!parts_.inPlay() || !savesBySelf_ || slotPath_.empty()) {
        return;
    }
    const long long now = parts_.gameFrame();
    if (!timerFrom_) {
        // Play began this frame, however the intro ended: this frame is the first of five
        // minutes.
        timerFrom_ = now - 1;
    }
    if (now - *timerFrom_ >= kAutosaveFrames) {
        if (!Save(slotPath_, SaveKind::Automatic)) {
            parts_.notice("Autosave failed: " + lastSave_->reason);
        }
        timerFrom_ = now;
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

void PopulationKeeper::DumpFields(JsonBuilder& json) const {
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

void PopulationKeeper::DumpBugCode(JsonBuilder& json, const ZBUGDATA& record) {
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
        timerFrom_ = parts_.gameFrame();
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
        lastLoad_ = outcome;
        if (parts_.loaded) {
            parts_.loaded();
        }
    } else {
        Log("Cannot load the population from " + path + ": " + outcome.reason);
    }
    lastLoad_ = outcome;
    return outcome.ok;
}

PopulationSnapshot PopulationKeeper::TakeSnapshot() {
    BugRegistry& registry = *parts_.registry;
    // Bugs made since the last update (a new population, a pasted code) get their ids first.
    registry.Sync(bugWorld, *mainScene, parts_.gameFrame());
    const LineageBook& book = *parts_.lineage;
    PopulationSnapshot snapshot;
    std::unordered_set<std::uint64_t> seen;
    std::vector<std::uint64_t> wanted;
    for (const LiveBug& live : LiveBugs(bugWorld)) {
        const BugIdentity* identity = registry.FindBody(live.body);
        if (identity == nullptr) {
            continue;
        }
        SavedBug bug = SavedBugOf(live);
        bug.id = identity->id;
        bug.name = identity->name;
        const BugResults& results = identity->results;
        bug.records.races = results.races;
        bug.records.wins = results.wins;
        bug.records.podiums = results.podiums;
        if (results.bestTime >= 0.0) {
            bug.records.bestTime = results.bestTime;
        }
        if (results.lastPlace > 0) {
            bug.records.lastPlace = results.lastPlace;
        }
        if (const LineageRecord* record = book.Find(identity->id)) {
            bug.lineage = SavedLineageOf(*record);
        } else {
            // Not in the book yet (hatched from a code this frame): what the stable knows.
            bug.lineage.birthFrame = std::max(identity->bornFrame, 0LL);
            if (identity->parentA != 0 && identity->parentB != 0) {
                bug.lineage.hatched = false;
                bug.lineage.parents =
                    std::array<std::uint64_t, 2>{identity->parentA, identity->parentB};
            }
        }
        if (bug.lineage.parents) {
            wanted.push_back((*bug.lineage.parents)[0]);
            wanted.push_back((*bug.lineage.parents)[1]);
        }
        seen.insert(bug.id);
        snapshot.bugs.push_back(std::move(bug));
    }
    // The dead ancestors the book still keeps, parents first, back to great-grandparents.
    for (int generation = 0; generation < kAncestorGenerations && !wanted.empty(); ++generation) {
        std::vector<std::uint64_t> next;
        for (std::uint64_t id : wanted) {
            if (!seen.insert(id).second) {
                continue;
            }
            const LineageRecord* record = book.Find(static_cast<LineageId>(id));
            if (record == nullptr || record->name.empty()) {
                continue;
            }
            SavedAncestor ancestor;
            ancestor.id = id;
            ancestor.name = record->name;
            ancestor.genome = record->genomeBits & (GenomeCode::kGenomeLimit - 1);
            ancestor.generation = std::max(record->generation, 1);
            ancestor.lineage = SavedLineageOf(*record);
            if (ancestor.lineage.parents) {
                next.push_back((*ancestor.lineage.parents)[0]);
                next.push_back((*ancestor.lineage.parents)[1]);
            }
            snapshot.ancestors.push_back(std::move(ancestor));
        }
        wanted = std::move(next);
    }
    const RaceRecords& records = parts_.races->Records();
    snapshot.plainRecord = BestOf(records.Best(RaceKind::Plain));
    snapshot.enduranceRecord = BestOf(records.Best(RaceKind::Endurance));
    snapshot.stoneRecord = BestOf(records.Best(RaceKind::Stone));
    snapshot.nextId = registry.NextId();
    return snapshot;
}

void PopulationKeeper::Restore(const PopulationSnapshot& snapshot) {
    const std::vector<LiveBug> restored = RestoreBugs(bugWorld, snapshot.bugs);
    AdoptPopulation(snapshot, restored, bugWorld, *parts_.registry, *parts_.lineage,
                    parts_.races->MutableRecords());
    timerFrom_ = parts_.gameFrame();
}
