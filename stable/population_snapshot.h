// PopulationSnapshot: everything the population file keeps, as plain values.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stable/lineage_record.h"
#include "stable/population_sample.h"
#include "stable/race_result.h"

// How a bug came to be: hatched (no parents), or bred from two parents with the crossover cut
// and the mutated bit that were drawn for it.
struct SavedLineage {
    bool hatched = true;
    // The bug it was dropped onto, then the dragged one; absent for a hatched bug.
    std::optional<std::array<std::uint64_t, 2>> parents;
    std::int64_t birthFrame = 0;
    // Top bits taken from the first parent, 0 to 33; absent for a hatched bug.
    std::optional<std::int32_t> cut;
    // The genome bit the mutation flipped, 0 to 32; absent when it flipped none.
    std::optional<std::int32_t> mutatedBit;
    // How a hatched bug came, as undo keeps it; the file does not keep it (a loaded bug
    // without parents came from the file).
    LineageOrigin origin = LineageOrigin::Random;

    bool operator==(const SavedLineage&) const = default;
};

// A bug's race records.
struct SavedRaceRecords {
    std::int64_t races = 0;
    std::int64_t wins = 0;
    std::int64_t podiums = 0;
    // Best winning time in seconds.
    std::optional<double> bestTime;
    std::optional<std::int64_t> lastPlace;

    bool operator==(const SavedRaceRecords&) const = default;
};

struct SavedBug {
    std::uint64_t id = 0;
    std::string name;
    // The 33 genome bits, bit k being global genome bit k.
    std::uint64_t genome = 0;
    float x = 0.0f;
    float y = 0.0f;
    float life = 0.0f;
    float stamina = 0.0f;
    float walkPhase = 0.0f;
    std::int32_t generation = 1;
    // The player named it (its name is not the one its id and genome give).
    bool customName = false;
    SavedRaceRecords records;
    SavedLineage lineage;

    bool operator==(const SavedBug&) const = default;
};

// A dead bug whose lineage record is still kept, because a living bug descends from it.
struct SavedAncestor {
    std::uint64_t id = 0;
    std::string name;
    std::uint64_t genome = 0;
    std::int32_t generation = 1;
    SavedLineage lineage;

    bool operator==(const SavedAncestor&) const = default;
};

// The session's best time for one kind of race.
struct SavedBestRace {
    double time = 0.0;
    std::uint64_t id = 0;
    std::string name;
    std::int32_t generation = 1;

    bool operator==(const SavedBestRace&) const = default;
};

// One race the statistics kept: when it ended on the history's time line, its kind and the
// winner's time.
struct SavedRace {
    std::int64_t endFrame = 0;
    RaceKind kind = RaceKind::Plain;
    double seconds = 0.0;

    bool operator==(const SavedRace&) const = default;
};

// The statistics of the game that saved: its samples and races over its own time line, which
// had reached `frame` at the save.
struct SavedHistory {
    std::int64_t frame = 0;
    // Every sampling taken, merged or not, and every race recorded, kept or not.
    std::int64_t samplings = 0;
    std::int64_t racesRun = 0;
    std::vector<PopulationSample> samples;
    std::vector<SavedRace> races;

    bool operator==(const SavedHistory&) const = default;
};

struct PopulationSnapshot {
    // In the order the world updates them.
    std::vector<SavedBug> bugs;
    std::vector<SavedAncestor> ancestors;
    // Best times for the plain, endurance and rolling-stone race.
    std::optional<SavedBestRace> plainRecord;
    std::optional<SavedBestRace> enduranceRecord;
    std::optional<SavedBestRace> stoneRecord;
    // The id the next bug will get; above every id in the file.
    std::uint64_t nextId = 1;
    // The statistics, in a saved file; absent in files of the first version and in the
    // snapshots undo keeps.
    std::optional<SavedHistory> history;

    bool operator==(const PopulationSnapshot&) const = default;
};
