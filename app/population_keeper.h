// PopulationKeeper: keeps the population across runs: the save slot, --save and --load, the
// automatic saves of a window, and what the last save and load did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "stable/population_snapshot.h"

struct GameOptions;
class BugRegistry;
class JsonBuilder;
class LineageBook;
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
    // and the notices.
    struct Parts {
        BugRegistry* registry = nullptr;
        LineageBook* lineage = nullptr;
        RaceTracker* races = nullptr;
        std::function<long long()> gameFrame;
        std::function<bool()> inPlay;
        std::function<void(const std::string&)> notice;
        std::function<void()> loaded;
    };

    // A new run: its options, the slot's path, nothing saved or loaded yet.
    void Start(const GameOptions& options, Parts parts);

    // When the intro's fade ends, after the world's reset: loads --load's file (or the slot,
    // when F9 was pressed during the intro). False when the design's random population is to
    // hatch.
    bool LoadFirstPopulation();
    // When the run ends: to --save's file, or in a window (and with --autosave) to the slot.
    // False when the file that was asked for could not be written.
    bool SaveAtEnd();
    // F5 and F9.
    bool SaveSlot();
    bool LoadSlot();
    // Once a frame of game time: a window (and a headless run with --autosave) saves to the
    // slot after every 5 minutes of play.
    void AfterFrame();
    // How many bugs the slot holds, when it holds a readable population.
    std::optional<std::size_t> SlotBugs() const;

    // The dump's saveSlot, lastSave and lastLoad fields, and one bug's code.
    void DumpFields(JsonBuilder& json) const;
    static void DumpBugCode(JsonBuilder& json, const ZBUGDATA& record);

    const std::string& SlotPath() const { return slotPath_; }
    const std::optional<Outcome>& LastSave() const { return lastSave_; }
    const std::optional<Outcome>& LastLoad() const { return lastLoad_; }

  private:
    enum class SaveKind { Explicit, Automatic };

    bool Save(const std::string& path, SaveKind kind);
    bool Load(const std::string& path);
    PopulationSnapshot TakeSnapshot();
    void Restore(const PopulationSnapshot& snapshot);

    // Saves to the slot by itself (a window, or a headless run with --autosave).
    bool savesBySelf_ = false;
    std::string savePath_;
    std::string loadPath_;
    std::string slotPath_;
    // Whether a save the player did not ask for may replace the slot: when it was empty at
    // start, or this run loaded it or saved it with F5. Until then the slot's earlier
    // population stays in its backup, which automatic saves do not refresh.
    bool slotOwned_ = false;
    bool slotBackedUp_ = false;
    bool loadSlotAtIntroEnd_ = false;
    // The game frame of the last save or load, from which the autosave waits five minutes of
    // play; unset until play begins.
    std::optional<long long> timerFrom_;
    Parts parts_;
    std::optional<Outcome> lastSave_;
    std::optional<Outcome> lastLoad_;
};
