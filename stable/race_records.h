// RaceRecords: the session's best winning time for each kind of race, with the winner's name
// and generation as they were then.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "stable/race_result.h"

struct RaceRecord {
    bool set = false;
    double time = 0.0;
    std::uint32_t id = 0;
    std::string name;
    std::int32_t generation = 0;
};

class RaceRecords {
  public:
    void Clear() { best_ = {}; }
    // Keeps the time when it beats the kind's best (or is the first); true when it did.
    bool Offer(RaceKind kind, double time, std::uint32_t id, const std::string& name,
               std::int32_t generation);
    const RaceRecord& Best(RaceKind kind) const { return best_[static_cast<std::size_t>(kind)]; }

  private:
    std::array<RaceRecord, kRaceKindCount> best_{};
};
