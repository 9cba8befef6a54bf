// RaceResult: how one race went: its kind, when it ran, how long it took, and who placed where.
#pragma once

#include <cstdint>
#include <vector>

// The three races of the game: R, E (held) and W.
enum class RaceKind { Plain = 0, Endurance = 1, Stone = 2 };
inline constexpr int kRaceKindCount = 3;

// The kind's name in the dump: "plain", "endurance" or "stone".
const char* RaceKindName(RaceKind kind);

struct RaceResult {
    RaceKind kind = RaceKind::Plain;
    // Engine frames of the line-up and of the update that ended the race (or of the stop).
    long long startFrame = 0;
    long long endFrame = 0;
    // Seconds of world updates from the line-up to the end.
    double time = 0.0;
    // Ended with R, W or a new population before anyone finished: no winner, no places.
    bool stopped = false;
    // The winner's id; 0 for none.
    std::uint32_t winner = 0;
    // Every bug of the finished race, first place first.
    std::vector<std::uint32_t> order;
    // The race's number in an endurance series (1, 2, ...); 0 for the other kinds.
    int seriesRace = 0;
    // The winner's time is the best of its kind so far.
    bool newRecord = false;
    // A bug was dragged, dropped, deleted, hatched or bred after the line-up: the race is shown
    // but counts for no record, best time, win or podium.
    bool assisted = false;
};
