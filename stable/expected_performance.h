// ExpectedPerformance: every genome's expected race times, worked out once by the race model and
// kept by the genome's bits, so a bug seen again, or a twin, costs a look-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "world/race_model.h"

class ZBUGDATA;

class ExpectedPerformance {
  public:
    // Genomes kept at most; past that the book starts afresh (a session seldom sees so many).
    static constexpr std::size_t kMaxGenomes = 1 << 16;

    explicit ExpectedPerformance(const RaceGeometry& geometry = RaceGeometry::Game())
        : model_(geometry), geometry_(geometry) {}

    // A new playfield or new circles: what was worked out before no longer holds.
    void SetGeometry(const RaceGeometry& geometry);
    // The expected times of the record's genome (a fresh bug of it: full stamina and life).
    const ExpectedTimes& Of(const ZBUGDATA& record);
    std::size_t Size() const { return times_.size(); }
    void Clear() { times_.clear(); }

  private:
    RaceModel model_;
    RaceGeometry geometry_;
    std::unordered_map<std::uint64_t, ExpectedTimes> times_;
};
