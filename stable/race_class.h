// RaceClass: one race class of a race kind: a rival stable (its name and its bugs' genome codes)
// that the player's bugs race against. Each kind has four classes of rising strength; a class
// opens once the one below it is won.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "stable/race_result.h"
#include "world/race_model.h"

struct RaceClass {
    static constexpr int kRivals = 3;
    static constexpr int kPerKind = 4;

    RaceKind kind = RaceKind::Plain;
    // 1 (the easiest) to 4 (the top class).
    int rank = 1;
    // The rival stable's name.
    const char* stable = "";
    // Its bugs' genome codes, the fastest first.
    std::array<const char*, kRivals> codes{};

    // The class's place among all (0 to 11, kind by kind, rank by rank): the dump's and the
    // panel's number for it.
    int Index() const { return static_cast<int>(kind) * kPerKind + rank - 1; }
};

namespace RaceClasses {

// Every class, kind by kind (plain, endurance, stone), rank 1 to 4 within each.
std::span<const RaceClass> All();
// The class of this kind and rank; null for a rank outside 1 to 4.
const RaceClass* Find(RaceKind kind, int rank);
// Whether the player may race the class: every class below it in its kind has been won
// (`won` is the number of classes won per kind, which open one after another).
bool Open(const RaceClass& raceClass, const std::array<int, kRaceKindCount>& won);
// The rivals' genomes (their 33 bits), read from their codes.
std::array<std::uint64_t, RaceClass::kRivals> RivalGenomes(const RaceClass& raceClass);
// Races of the kind that one class race runs: an endurance class is a series of three, won by
// the winner of its last race; the others are one race.
int RacesPerClass(RaceKind kind);
// The expected time that decides a class of this kind: the plain time, the third race of an
// endurance series, or the rolling-stone time.
std::int32_t DecidingTime(const ExpectedTimes& times, RaceKind kind);

}  // namespace RaceClasses
