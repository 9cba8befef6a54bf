// PopulationKeeper: keeps the population across runs: the save history (one line of saves per
// game played from its own start or load), --save and --load, the automatic saves of a window,
// the undo steps, and what the last save and load did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/save_folder.h"
#include "stable/population_snapshot.h"
#include "stable/save_history.h"
#include "stable/undo_steps.h"

struct GameOptions;
class BugRegistry;
class JsonBuilder;
class LineageBook;
class PopulationStats;
class RaceTracker;
class ZBUGDATA;

class PopulationKeeper {
  public:
    // What one save or load did, for the log, the notices and the state dump.
    struct Outcome {
        std::string path;
        std::size_t bugs = 0;
        bool ok = false;
        std::string reason;
    };

    // What the keeper works with, lent by the hub: the stable's book of bugs, the lineage book
    // and the race records that a file holds beside the bugs, the game's clock and play state,
    // the notices, and whom to tell that a load or an undo replaced the population.
    struct Parts {
        BugRegistry* registry = nullptr;
        LineageBook* lineage = nullptr;
        RaceTracker* races = nullptr;
        // The statistics, whose history a saved file keeps and a loaded one brings back.
        PopulationStats* statistics = nullptr;
        std::function<long long()> gameFrame;
        std::function<bool()> inPlay;
        std::function<void(const std::string&)> notice;
        std::function<void()> loaded;
        std::function<void()> undone;
    };

    // A new run: its options, the save folder looked over (our stale temporary files removed,
    // files that cannot be read set aside, the history read), its lock taken when free.
    void Start(const GameOptions& options, Parts parts);
    // Before the first frame: whether --load's file can be loaded (false with the reason).
    static bool CheckLoadable(const std::string& path, std::string& reason);

    // When the intro ends, after the world's reset: loads --load's file (or the population
    // chosen during the intro). False when the design's random population is to hatch.
    bool LoadFirstPopulation();
    // When the run ends: to --save's file, or in a window (and with --autosave) to this run's
    // line. False when --save's file could not be written.
    bool SaveAtEnd();
    // F5: this run's line of the history.
    bool SaveLine();
    // Loads a readable entry of the history (during the intro: when it ends).
    bool LoadEntry(std::size_t index);
    // Once a frame of game time: a window (and a headless run with --autosave) saves after
    // every 5 minutes of play.
    void AfterFrame();

    // Undo. Before a shown frame's game frames: keeps the population when the frame may
    // replace it (N), or waits for the world to tell it is about to delete from it (the right
    // button held: BeforeDeletion keeps the population then, once a shown frame); the game's
    // events tell what the frame did (Renewed, Deleted), and Settle turns that into a step.
    void WatchFrame();
    void BeforeDeletion();
    void Renewed();
    void Deleted(std::uint32_t id);
    void Settle();
    // Before a hatching from a code.
    void BeforeHatch(const std::string& what);
    // Ctrl+Z: brings back the population before the newest step; false when there is none.
    bool Undo(std::string& what);

    // Readable entries of the history, newest first.
    const std::vector<SaveEntry>& Entries() const { return entries_; }
    // This run's line; empty until it has loaded one or saved.
    const std::string& Line() const { return line_; }
    const std::string& Folder() const { return folder_; }
    // Notices the start has for the player (files set aside, another game running).
    const std::vector<std::string>& StartNotices() const { return startNotices_; }
    // The continue hint stays while saves exist and the player has not chosen.
    const std::string& Hint() const { return hint_; }
    void DropHint() { hint_.clear(); }

    // The dump's saveSlot, line, lastSave, lastLoad, saves and undo fields, and one bug's code.
    void DumpFields(JsonBuilder& json) const;
    static void DumpBugCode(JsonBuilder& json, const ZBUGDATA& record);

    bool LoadRefused() const { return loadRefused_; }
    const std::string& SlotPath() const { return slotPath_; }
    const std::optional<Outcome>& LastSave() const { return lastSave_; }
    const std::optional<Outcome>& LastLoad() const { return lastLoad_; }
    const UndoSteps& Steps() const { return undo_; }

  private:
    enum class SaveKind { Explicit, Automatic };

    bool SaveToLine(SaveKind kind);
    bool SaveToFile(const std::string& path);
    // Writes the text as the first population of a line not yet on disk.
    bool WriteNewLine(const std::string& text, std::string& path, std::string& reason);
    bool Load(const std::string& path, bool undoable);
    // Reads the history from the folder; the lock holder sets aside what cannot be read.
    void ReadHistory();
    void Prune();
    // Remembers what each readable file of the history holds (the lock holder only).
    void WriteIndex();
    // Takes the folder's lock, or tells that another game holds it.
    void TakeLock();
    bool Refused(Outcome& outcome) const;
    bool InPlay() const;
    PopulationSnapshot TakeSnapshot();
    // The snapshot a saved file holds: the population with the statistics' history.
    PopulationSnapshot TakeSnapshotToSave();
    void Restore(const PopulationSnapshot& snapshot, bool fromFile);

    // Saves by itself (a window, or a headless run with --autosave).
    bool savesBySelf_ = false;
    std::string savePath_;
    std::string loadPath_;
    std::string slotPath_;
    std::string folder_;
    FolderLock lock_;
    bool lockTried_ = false;
    // This run's line; empty until it loads one or saves its first population.
    std::string line_;
    std::vector<SaveEntry> entries_;
    std::vector<SaveEntry> unreadable_;
    // The index as it is on disk.
    std::string indexText_;
    std::vector<std::string> startNotices_;
    std::string hint_;
    std::string loadAtIntroEnd_;
    bool loadRefused_ = false;
    // The game frame of the last save or load, from which the autosave waits five minutes of
    // play; unset until play begins.
    std::optional<long long> timerFrom_;
    Parts parts_;
    std::optional<Outcome> lastSave_;
    std::optional<Outcome> lastLoad_;

    UndoSteps undo_;
    std::optional<PopulationSnapshot> watched_;
    // The right button is held this shown frame: a deletion is kept as it comes.
    bool watchingDeletions_ = false;
    // What the watched frame did: a new population, and the ids it deleted.
    bool renewed_ = false;
    std::vector<std::uint32_t> deleted_;
};
