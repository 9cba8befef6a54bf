// PopulationKeeper: keeps the population across runs: the save slot, --save and --load, the
// automatic saves of a window, and what the last save and load did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "stable/population_snapshot.h"

struct GameOptions;
class JsonBuilder;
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

    // A new run: its options, the slot's path, nothing saved or loaded yet.
    void Start(const GameOptions& options);

    // When the intro ends, after the world's reset: loads --load's file (or the slot, when F9
    // was pressed during the intro). False when the design's random population is to hatch.
    bool LoadFirstPopulation();
    // When the run ends: to --save's file, or in a window to the slot. False when the file
    // that was asked for could not be written.
    bool SaveAtEnd();
    // F5 and F9.
    bool SaveSlot();
    bool LoadSlot();
    // Once a frame: a window saves to the slot after every 5 minutes of play.
    void AfterFrame();
    // How many bugs the slot holds, when it holds a readable population.
    std::optional<std::size_t> SlotBugs() const;

    // The dump's saveSlot, lastSave and lastLoad fields, and one bug's code.
    void DumpFields(JsonBuilder& json) const;
    static void DumpBugCode(JsonBuilder& json, const ZBUGDATA& record);

    bool Playing() const { return playing_; }
    const std::string& SlotPath() const { return slotPath_; }
    const std::optional<Outcome>& LastSave() const { return lastSave_; }
    const std::optional<Outcome>& LastLoad() const { return lastLoad_; }

  private:
    enum class SaveKind { Explicit, Automatic };

    bool Save(const std::string& path, SaveKind kind);
    bool Load(const std::string& path);
    PopulationSnapshot TakeSnapshot();
    void Restore(const PopulationSnapshot& snapshot);

    bool headless_ = false;
    std::string savePath_;
    std::string loadPath_;
    std::string slotPath_;
    // Whether a save the player did not ask for may replace the slot: when it was empty at
    // start, or this run loaded it or saved it with F5. Until then the slot's earlier
    // population stays in its backup, which automatic saves do not refresh.
    bool slotOwned_ = false;
    bool slotBackedUp_ = false;
    bool loadSlotAtIntroEnd_ = false;
    bool playing_ = false;
    long long framesSinceSave_ = 0;
    std::optional<Outcome> lastSave_;
    std::optional<Outcome> lastLoad_;

    // Dead ancestors read from a loaded file, kept for the next save (the stable's book only
    // knows the bugs of this run).
    std::unordered_map<std::uint64_t, SavedAncestor> ancestors_;
};

// The game's one keeper.
PopulationKeeper& Keeper();
