#include "app/population_keeper.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/game_globals.h"
#include "app/game_options.h"
#include "core/json_builder.h"
#include "core/printable_text.h"
#include "engine/hge.h"
#include "engine/output_file.h"
#include "engine/save_files.h"
#include "engine/save_folder.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_identity.h"
#include "stable/bug_registry.h"
#include "stable/genome_code.h"
#include "stable/history_snapshot.h"
#include "stable/lineage_book.h"
#include "stable/population_adoption.h"
#include "stable/population_file.h"
#include "stable/population_restore.h"
#include "stable/population_stats.h"
#include "stable/race_tracker.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// Five minutes of play at 50 frames a second.
constexpr long long kAutosaveFrames = 5LL * 60 * 50;
// The design's new-population key, and the most game frames one shown frame runs.
constexpr int kKeyNewPopulation = 'N';
constexpr float kMostGameFramesPerShownFrame = 8.0f;
// The history's index is never larger than this.
constexpr std::size_t kMaxIndexBytes = std::size_t{16} << 20;
// Earlier saves of one line made in the same second get -2, -3, ... up to this.
constexpr int kMostSameSecond = 1000;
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

// Reads and checks a population file within the size cap.
bool ReadPopulation(const std::string& path, PopulationSnapshot& snapshot, std::string& reason) {
    std::string text;
    return SaveFiles::ReadText(path, PopulationFile::kMaxFileBytes, text, reason) &&
           PopulationFile::Read(text, snapshot, reason);
}

bool IsNewerVersion(const std::string& reason) {
    return reason.find("newer version") != std::string::npos;
}

std::string Join(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const SaveFolder::Item& item : SaveFolder::List(folder)) {
        names.push_back(item.name);
    }
    return names;
}

// What stands at a line's path instead of a file we may replace.
std::string InTheWay(const SaveFolder::Item& item) {
    return item.folder ? "a folder" : item.link ? "a link" : "something that is not a file";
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
    lineage.origin = record.origin;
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

bool PopulationKeeper::InPlay() const {
    // A game that never started (no graphics) has lent the keeper nothing.
    return parts_.inPlay && parts_.inPlay();
}

void PopulationKeeper::Start(const GameOptions& options, Parts parts) {
    *this = PopulationKeeper();
    parts_ = std::move(parts);
    savesBySelf_ = !options.headless || options.autosave;
    savePath_ = options.savePath;
    loadPath_ = options.loadPath;
    slotPath_ = SaveFiles::SlotPath();
    if (slotPath_.empty()) {
        return;
    }
    folder_ = std::filesystem::path(slotPath_).parent_path().string();
    // A folder not made yet holds nothing to guard: the first save makes it and takes the lock.
    std::error_code error;
    if (std::filesystem::is_directory(folder_, error)) {
        TakeLock();
    }
    ReadHistory();
    // A run that loads one of the history's populations plays on that line.
    if (!loadPath_.empty() && lock_.Held()) {
        error.clear();
        const std::filesystem::path loaded = std::filesystem::weakly_canonical(loadPath_, error);
        const std::filesystem::path folder = std::filesystem::weakly_canonical(folder_, error);
        std::string line;
        bool newest = false;
        if (!error && loaded.parent_path() == folder &&
            SaveHistory::ParseName(loaded.filename().string(), line, newest)) {
            line_ = line;
        }
    }
    if (loadPath_.empty() && !entries_.empty()) {
        hint_ = "F9 continues with your " + Bugs(entries_.front().summary.bugs);
    }
}

void PopulationKeeper::TakeLock() {
    lockTried_ = true;
    lock_ = FolderLock(folder_);
    if (!lock_.Held()) {
        startNotices_.push_back(
            "Another Zema Bugs keeps this save folder: this game saves as a "
            "line of its own");
        Log("The save folder " + folder_ + " is locked by another game: saving as a new line");
    }
}

bool PopulationKeeper::CheckLoadable(const std::string& path, std::string& reason) {
    PopulationSnapshot snapshot;
    return ReadPopulation(path, snapshot, reason);
}

void PopulationKeeper::ReadHistory() {
    entries_.clear();
    unreadable_.clear();
    const std::int64_t now = SaveFolder::Now();
    std::vector<std::string> names = NamesIn(folder_);
    // What the last game found readable, and has not changed since, is not read again.
    std::unordered_map<std::string, IndexedSave> indexed;
    std::string text;
    std::string ignored;
    if (SaveFiles::ReadText(Join(folder_, SaveHistory::kIndexFile), kMaxIndexBytes, text,
                            ignored)) {
        for (IndexedSave& save : SaveHistory::ReadIndex(text)) {
            indexed[save.file] = std::move(save);
        }
        indexText_ = std::move(text);
    }
    for (const SaveFolder::Item& item : SaveFolder::List(folder_)) {
        std::string reason;
        if (lock_.Held() && item.regular &&
            SaveHistory::IsStaleTemporary(item.name, item.modified, now)) {
            if (SaveFolder::Remove(Join(folder_, item.name), reason)) {
                Log("Removed " + item.name + ", left in " + folder_ + " by a game that stopped");
            }
            continue;
        }
        SaveEntry entry;
        if (!SaveHistory::ParseName(item.name, entry.line, entry.newest)) {
            continue;
        }
        entry.file = item.name;
        entry.time = item.modified;
        PopulationSnapshot snapshot;
        const std::string path = Join(folder_, item.name);
        const auto known = indexed.find(item.name);
        if (item.regular && known != indexed.end() && known->second.size == item.size &&
            known->second.inode == item.inode && known->second.time == item.modified) {
            entry.readable = true;
            entry.summary = known->second.summary;
            entries_.push_back(std::move(entry));
            continue;
        }
        if (!item.regular) {
            entry.reason = "it is " + InTheWay(item);
        } else if (ReadPopulation(path, snapshot, entry.reason)) {
            entry.readable = true;
            entry.summary = SaveHistory::Summarize(snapshot);
            entries_.push_back(std::move(entry));
            continue;
        } else if (lock_.Held()) {
            // Never the target of a save or a backup again: set aside under a name of its own.
            const std::string aside =
                SaveHistory::AsideName(item.name, IsNewerVersion(entry.reason), names);
            std::string why;
            if (SaveFolder::MoveNew(path, Join(folder_, aside), why)) {
                names.push_back(aside);
                Log("Set aside " + path + " as " + aside + ": " + entry.reason);
                startNotices_.push_back("Set aside " + item.name + ": " + entry.reason);
                continue;
            }
            Log("Cannot set aside " + path + ": " + why);
        }
        Log("The saved population " + path + " cannot be read: " + entry.reason);
        unreadable_.push_back(std::move(entry));
    }
    SaveHistory::SortNewestFirst(entries_);
    WriteIndex();
}

void PopulationKeeper::WriteIndex() {
    if (!lock_.Held()) {
        return;
    }
    std::vector<IndexedSave> saves;
    for (const SaveEntry& entry : entries_) {
        SaveFolder::Item item;
        if (SaveFolder::Stat(Join(folder_, entry.file), item) && item.regular) {
            saves.push_back(
                IndexedSave{entry.file, item.size, item.inode, item.modified, entry.summary});
        }
    }
    std::string text = SaveHistory::WriteIndex(saves);
    if (text == indexText_ || (saves.empty() && indexText_.empty())) {
        return;
    }
    std::string reason;
    if (!OutputFile::Write(Join(folder_, SaveHistory::kIndexFile), text, reason)) {
        Log("Cannot keep the save history's index in " + folder_ + ": " + reason);
        return;
    }
    indexText_ = std::move(text);
}

bool PopulationKeeper::LoadFirstPopulation() {
    const std::string path = !loadPath_.empty() ? loadPath_ : loadAtIntroEnd_;
    if (path.empty()) {
        return false;
    }
    if (!Load(path, false)) {
        if (!loadPath_.empty()) {
            // Nothing of this run may be saved over the file it could not read.
            loadRefused_ = true;
            parts_.notice("Not loaded: " + lastLoad_->reason + ". Nothing will be saved");
        } else {
            parts_.notice("Not loaded: " + lastLoad_->reason);
        }
        return false;
    }
    // Loaded inside this frame of game time, which counts as the first of the five minutes.
    timerFrom_ = parts_.gameFrame() - 1;
    parts_.notice("Loaded " + Bugs(lastLoad_->bugs));
    return true;
}

bool PopulationKeeper::Refused(Outcome& outcome) const {
    if (!InPlay()) {
        outcome.reason = "nothing is saved before the first bugs hatch";
    } else if (loadRefused_) {
        outcome.reason = "this game's --load was refused, so nothing of it is saved";
    } else {
        return false;
    }
    return true;
}

bool PopulationKeeper::SaveAtEnd() {
    Outcome refused;
    if (Refused(refused)) {
        if (!savePath_.empty() || savesBySelf_) {
            Log("Nothing saved at the end: " + refused.reason);
        }
        return true;
    }
    // Closing the window keeps the population; a failure is told before the window goes.
    const bool saved = !savePath_.empty()                 ? SaveToFile(savePath_)
                       : savesBySelf_ && !folder_.empty() ? SaveToLine(SaveKind::Automatic)
                                                          : true;
    if (!saved && savesBySelf_) {
        const std::string text = "Your bugs could not be saved: " + lastSave_->reason;
        RememberText(shownMessages, text);
        engine->System_MessageBox(text.c_str(), "Zema Bugs", HGE_MB_OK | HGE_MB_ICONERROR);
    }
    return saved || savePath_.empty();
}

bool PopulationKeeper::SaveLine() {
    if (folder_.empty()) {
        lastSave_ = Outcome{slotPath_, 0, false, "there is no home folder for the save slot"};
        return false;
    }
    Outcome refused;
    if (Refused(refused)) {
        lastSave_ = refused;
        return false;
    }
    return SaveToLine(SaveKind::Explicit);
}

bool PopulationKeeper::LoadEntry(std::size_t index) {
    if (index >= entries_.size()) {
        lastLoad_ = Outcome{{}, 0, false, "there is no saved population"};
        return false;
    }
    const SaveEntry entry = entries_[index];
    const std::string path = Join(folder_, entry.file);
    hint_.clear();
    if (!InPlay()) {
        // The intro's end would wipe a population loaded now: it loads this one instead.
        loadAtIntroEnd_ = path;
        if (lock_.Held()) {
            line_ = entry.line;
        }
        return true;
    }
    if (!Load(path, true)) {
        return false;
    }
    if (lock_.Held()) {
        line_ = entry.line;
    }
    return true;
}

void PopulationKeeper::AfterFrame() {
    // Only a window saves by itself: a headless run writes nothing it was not asked for.
    if (!InPlay() || loadRefused_ || !savesBySelf_ || folder_.empty()) {
        return;
    }
    const long long now = parts_.gameFrame();
    if (!timerFrom_) {
        // Play began this frame, however the intro ended: this frame is the first of five
        // minutes.
        timerFrom_ = now - 1;
    }
    if (now - *timerFrom_ >= kAutosaveFrames) {
        if (!SaveToLine(SaveKind::Automatic)) {
            parts_.notice("Autosave failed: " + lastSave_->reason);
        }
        timerFrom_ = now;
    }
}

bool PopulationKeeper::WriteNewLine(const std::string& text, std::string& path,
                                    std::string& reason) {
    std::vector<std::string> names = NamesIn(folder_);
    for (int tries = 0; tries < kMostSameSecond; ++tries) {
        const std::string line = SaveHistory::FreeLine(names);
        path = Join(folder_, SaveHistory::LineFile(line));
        if (OutputFile::WriteNew(path, text, reason)) {
            line_ = line;
            return true;
        }
        if (reason != OutputFile::kAlreadyExists) {
            return false;
        }
        // Another game took the name meanwhile.
        names.push_back(SaveHistory::LineFile(line));
    }
    return false;
}

bool PopulationKeeper::SaveToLine(SaveKind kind) {
    const PopulationSnapshot snapshot = TakeSnapshotToSave();
    const std::string text = PopulationFile::Write(snapshot);
    Outcome outcome{{}, snapshot.bugs.size(), false, {}};
    std::string reason;
    // What kept the save from its line's file, told with the save that went elsewhere.
    std::string inTheWay;
    std::optional<SaveEntry> earlier;
    if (SaveFolder::Make(folder_, reason) && !lockTried_) {
        TakeLock();
    }
    if (!line_.empty()) {
        const std::string path = Join(folder_, SaveHistory::LineFile(line_));
        SaveFolder::Item item;
        bool write = true;
        if (!SaveFolder::Stat(path, item)) {
            // Nothing there yet (or gone): the line starts again with this save.
        } else if (!item.regular) {
            inTheWay = path + " is " + InTheWay(item);
            write = false;
        } else {
            PopulationSnapshot old;
            std::string why;
            if (!ReadPopulation(path, old, why)) {
                // Unreadable now: set aside, never overwritten.
                const std::string aside =
                    SaveHistory::AsideName(item.name, IsNewerVersion(why), NamesIn(folder_));
                if (SaveFolder::MoveNew(path, Join(folder_, aside), reason)) {
                    Log("Set aside " + path + " as " + aside + ": " + why);
                } else {
                    inTheWay = path + " cannot be read (" + why + ") nor set aside";
                    write = false;
                }
            } else {
                // The line's previous population stays as an earlier save, under a new name.
                bool kept = false;
                for (int n = 1; n <= kMostSameSecond && !kept; ++n) {
                    const std::string name = SaveHistory::EarlierFile(line_, item.modified, n);
                    if (SaveFolder::LinkNew(path, Join(folder_, name), reason)) {
                        kept = true;
                        SaveEntry entry;
                        entry.file = name;
                        entry.line = line_;
                        entry.time = item.modified;
                        entry.readable = true;
                        entry.summary = SaveHistory::Summarize(old);
                        earlier = entry;
                    } else if (reason != "File exists") {
                        break;
                    }
                }
                if (!kept) {
                    inTheWay = "the earlier save of " + path + " cannot be kept: " + reason;
                    write = false;
                }
            }
        }
        if (write) {
            outcome.path = path;
            outcome.ok = OutputFile::Write(path, text, outcome.reason);
            if (!outcome.ok) {
                inTheWay = path + " cannot be written: " + outcome.reason;
            }
        }
    }
    if (!outcome.ok) {
        // A line of its own: nothing at the old place can stop this save.
        const std::string old = line_;
        outcome.ok = WriteNewLine(text, outcome.path, outcome.reason);
        if (outcome.ok && !inTheWay.empty()) {
            Log("Saved as the new line " + line_ + " instead of " + old + ": " + inTheWay);
        }
    }
    if (outcome.ok) {
        timerFrom_ = parts_.gameFrame();
        const std::string file = SaveHistory::LineFile(line_);
        std::erase_if(entries_, [&](const SaveEntry& e) { return e.file == file; });
        std::erase_if(unreadable_, [&](const SaveEntry& e) { return e.file == file; });
        if (earlier) {
            entries_.push_back(*earlier);
        }
        SaveFolder::Item item;
        SaveEntry entry;
        entry.file = file;
        entry.line = line_;
        entry.newest = true;
        entry.time = SaveFolder::Stat(outcome.path, item) ? item.modified : SaveFolder::Now();
        entry.readable = true;
        entry.summary = SaveHistory::Summarize(snapshot);
        entries_.push_back(entry);
        SaveHistory::SortNewestFirst(entries_);
        Prune();
        WriteIndex();
        Log("Saved " + Bugs(outcome.bugs) + " to " + ShownPath(outcome.path));
        if (!inTheWay.empty()) {
            outcome.reason = "saved as " + file + ": " + inTheWay;
            if (kind == SaveKind::Explicit) {
                parts_.notice("Saved " + Bugs(outcome.bugs) + " as " + file + ": " + inTheWay);
            }
        }
    } else {
        if (outcome.reason.empty()) {
            outcome.reason = inTheWay;
        }
        Log("Cannot save the population in " + folder_ + ": " + outcome.reason);
    }
    lastSave_ = outcome;
    return outcome.ok;
}

bool PopulationKeeper::SaveToFile(const std::string& path) {
    const PopulationSnapshot snapshot = TakeSnapshotToSave();
    Outcome outcome{path, snapshot.bugs.size(), false, {}};
    const std::string text = PopulationFile::Write(snapshot);
    std::string reason;
    if (!SaveFiles::KeepBackup(path, reason)) {
        // The backup's name is taken (a folder, a link) or the old file is too large to copy:
        // the old file keeps a fresh name of its own instead, and the save goes on.
        SaveFolder::Item item;
        std::string why;
        const bool old = SaveFolder::Stat(path, item) && item.regular;
        std::string kept;
        for (int n = 1; old && n <= kMostSameSecond && kept.empty(); ++n) {
            const std::string name = path + "." + SaveHistory::Stamp(item.modified) +
                                     (n > 1 ? "-" + std::to_string(n) : std::string()) + ".bak";
            if (SaveFolder::LinkNew(path, name, why)) {
                kept = name;
            } else if (why != "File exists") {
                break;
            }
        }
        if (old && kept.empty()) {
            outcome.reason = reason;
            Log("Cannot save the population to " + ShownPath(path) + ": " + outcome.reason);
            lastSave_ = outcome;
            return false;
        }
        if (!kept.empty()) {
            Log("The backup of " + path + " could not be made (" + reason +
                "): the previous file is kept as " + kept);
        }
    }
    outcome.ok = OutputFile::Write(path, text, outcome.reason);
    if (outcome.ok) {
        timerFrom_ = parts_.gameFrame();
        Log("Saved " + Bugs(outcome.bugs) + " to " + ShownPath(path));
    } else {
        Log("Cannot save the population to " + ShownPath(path) + ": " + outcome.reason);
    }
    lastSave_ = outcome;
    return outcome.ok;
}

void PopulationKeeper::Prune() {
    if (!lock_.Held()) {
        return;
    }
    for (const std::string& file : SaveHistory::Prune(entries_, SaveFolder::Now(), line_)) {
        std::string reason;
        if (SaveFolder::Remove(Join(folder_, file), reason)) {
            Log("Let go of " + file + ", past what the save history keeps");
            std::erase_if(entries_, [&](const SaveEntry& e) { return e.file == file; });
        }
    }
}

void PopulationKeeper::DumpFields(JsonBuilder& json) const {
    json.Key("saveSlot");
    if (slotPath_.empty()) {
        json.Null();
    } else {
        json.String(slotPath_);
    }
    json.Key("line");
    if (line_.empty()) {
        json.Null();
    } else {
        json.String(line_);
    }
    json.Key("lastSave");
    DumpOutcome(json, lastSave_);
    json.Key("lastLoad");
    DumpOutcome(json, lastLoad_);
    json.Key("saves");
    json.BeginArray();
    std::vector<SaveEntry> all = entries_;
    all.insert(all.end(), unreadable_.begin(), unreadable_.end());
    SaveHistory::SortNewestFirst(all);
    for (const SaveEntry& entry : all) {
        json.BeginObject();
        json.Key("path");
        json.String(Join(folder_, entry.file));
        json.Key("line");
        json.String(entry.line);
        json.Key("newest");
        json.Bool(entry.newest);
        json.Key("time");
        json.String(SaveHistory::ShownTime(entry.time));
        json.Key("readable");
        json.Bool(entry.readable);
        json.Key("bugs");
        json.Integer(static_cast<long long>(entry.summary.bugs));
        json.Key("generation");
        json.Integer(entry.summary.generation);
        json.Key("best");
        if (entry.summary.bestName.empty()) {
            json.Null();
        } else {
            json.String(entry.summary.bestName);
        }
        json.Key("thisLine");
        json.Bool(entry.line == line_);
        json.EndObject();
    }
    json.EndArray();
    json.Key("undo");
    json.BeginArray();
    const auto& steps = undo_.Steps();
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        json.BeginObject();
        json.Key("kind");
        json.String(UndoSteps::KindName(step->kind));
        json.Key("bugs");
        json.Integer(static_cast<long long>(step->before.bugs.size()));
        json.Key("brings");
        json.String(step->what);
        json.EndObject();
    }
    json.EndArray();
}

void PopulationKeeper::DumpBugCode(JsonBuilder& json, const ZBUGDATA& record) {
    json.Key("code");
    json.String(GenomeCode::FromGenome(record.genome));
}

bool PopulationKeeper::Load(const std::string& path, bool undoable) {
    Outcome outcome{path, 0, false, {}};
    PopulationSnapshot snapshot;
    if (ReadPopulation(path, snapshot, outcome.reason)) {
        outcome.ok = true;
        outcome.bugs = snapshot.bugs.size();
        if (undoable) {
            // With the statistics' history, which the load replaces too.
            PopulationSnapshot before = TakeSnapshotToSave();
            if (!before.bugs.empty()) {
                std::string what = Bugs(before.bugs.size());
                undo_.Push(UndoSteps::Kind::Load, std::move(what), std::move(before));
            }
        }
        Restore(snapshot, true);
        if (parts_.statistics != nullptr) {
            HistorySnapshot::Restore(snapshot.history, *parts_.statistics, parts_.gameFrame());
        }
        hint_.clear();
        Log("Loaded " + Bugs(outcome.bugs) + " from " + ShownPath(path));
        lastLoad_ = outcome;
        if (parts_.loaded) {
            parts_.loaded();
        }
    } else {
        outcome.reason = CutReason(outcome.reason);
        Log("Cannot load the population from " + ShownPath(path) + ": " + outcome.reason);
    }
    lastLoad_ = outcome;
    return outcome.ok;
}

void PopulationKeeper::WatchFrame() {
    watched_.reset();
    renewed_ = false;
    watchingDeletions_ = false;
    deleted_.clear();
    if (!InPlay() || engine == nullptr || bugWorld.bugCount == 0) {
        return;
    }
    // N: held, and its cooldown runs out within the game frames this shown frame may run.
    const bool renew = engine->Input_GetKeyState(kKeyNewPopulation) &&
                       commandReadyAt < frameClock + kMostGameFramesPerShownFrame;
    if (renew) {
        watched_ = TakeSnapshot();
    } else {
        // A held right button deletes the bug under the pointer, if any: the population is
        // kept only when that happens (BeforeDeletion), not in every frame the button is held
        // near the bugs, which at 10,000 bugs would cost a save's work a frame.
        watchingDeletions_ = engine->Input_GetKeyState(HGE_KEY_RBUTTON);
    }
}

void PopulationKeeper::BeforeDeletion() {
    if (watchingDeletions_ && !watched_) {
        watched_ = TakeSnapshot();
    }
}

void PopulationKeeper::Renewed() {
    renewed_ = watched_.has_value();
}

void PopulationKeeper::Deleted(std::uint32_t id) {
    if (watched_) {
        deleted_.push_back(id);
    }
}

void PopulationKeeper::Settle() {
    if (!watched_) {
        return;
    }
    PopulationSnapshot before = std::move(*watched_);
    watched_.reset();
    watchingDeletions_ = false;
    const bool renewed = std::exchange(renewed_, false);
    std::vector<std::uint32_t> deleted = std::exchange(deleted_, {});
    if (renewed) {
        hint_.clear();
        std::string what = Bugs(before.bugs.size());
        undo_.Push(UndoSteps::Kind::NewPopulation, std::move(what), std::move(before));
        return;
    }
    if (deleted.empty()) {
        return;
    }
    std::string what = Bugs(deleted.size());
    if (deleted.size() == 1) {
        for (const SavedBug& bug : before.bugs) {
            if (bug.id == deleted.front()) {
                what = bug.name;
            }
        }
    }
    undo_.Push(UndoSteps::Kind::Delete, std::move(what), std::move(before));
}

void PopulationKeeper::BeforeHatch(const std::string& what) {
    if (InPlay()) {
        undo_.Push(UndoSteps::Kind::Hatch, what, TakeSnapshot());
    }
}

bool PopulationKeeper::Undo(std::string& what) {
    Settle();
    std::optional<UndoSteps::Step> step = undo_.Pop();
    if (!step) {
        return false;
    }
    // Ids are never given twice: bugs made since the step keep theirs.
    step->before.nextId = std::max<std::uint64_t>(step->before.nextId, parts_.registry->NextId());
    Restore(step->before, false);
    // A load's step brings back the history it replaced, and with it the time line the births
    // of the bugs it brings back count on.
    if (step->before.history && parts_.statistics != nullptr) {
        HistorySnapshot::Restore(step->before.history, *parts_.statistics, parts_.gameFrame());
    }
    if (parts_.undone) {
        parts_.undone();
    }
    what = step->kind == UndoSteps::Kind::Delete ? step->what : Bugs(step->before.bugs.size());
    Log("Undo: brought back " + what);
    return true;
}

PopulationSnapshot PopulationKeeper::TakeSnapshot() {
    BugRegistry& registry = *parts_.registry;
    // Bugs made since the last update (a new population, a pasted code) get their ids first.
    const long long now = parts_.gameFrame();
    registry.Sync(bugWorld, *mainScene,
                  parts_.statistics != nullptr ? parts_.statistics->HistoryFrame(now) : now);
    const LineageBook& book = *parts_.lineage;
    PopulationSnapshot snapshot;
    std::unordered_set<std::uint64_t> seen;
    std::vector<std::uint64_t> wanted;
    for (const LiveBug& live : LiveBugs(bugWorld)) {
        const BugIdentity* identity = registry.FindBody(live.body);
        // A class race's rivals are guests on the field, never part of the population.
        if (identity == nullptr || identity->rival) {
            continue;
        }
        SavedBug bug = SavedBugOf(live);
        bug.id = identity->id;
        bug.name = identity->name;
        bug.customName = identity->customName;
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

PopulationSnapshot PopulationKeeper::TakeSnapshotToSave() {
    PopulationSnapshot snapshot = TakeSnapshot();
    if (parts_.statistics != nullptr) {
        snapshot.history = HistorySnapshot::Take(*parts_.statistics, parts_.gameFrame());
    }
    return snapshot;
}

void PopulationKeeper::Restore(const PopulationSnapshot& snapshot, bool fromFile) {
    const std::vector<LiveBug> restored = RestoreBugs(bugWorld, snapshot.bugs);
    AdoptPopulation(snapshot, restored, bugWorld, *parts_.registry, *parts_.lineage,
                    parts_.races->MutableRecords(), fromFile);
    timerFrom_ = parts_.gameFrame();
}
