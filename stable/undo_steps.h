// UndoSteps: the populations as they were before the player's last steps that replaced or
// removed bugs (a new population, a deletion, a load, a hatching), newest last, so that each
// can be brought back. Bounded: at most kMaxSteps steps and kMaxBytes of memory between them;
// the oldest step goes first, the newest is always kept.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "stable/population_snapshot.h"

class UndoSteps {
  public:
    enum class Kind { NewPopulation, Delete, Load, Hatch };

    struct Step {
        Kind kind = Kind::NewPopulation;
        // What undoing it brings back, for the notice ("Steibra", "53 bugs").
        std::string what;
        PopulationSnapshot before;
        // The memory the step holds, as Bytes counts it.
        std::size_t bytes = 0;
    };

    static constexpr std::size_t kMaxSteps = 20;
    static constexpr std::size_t kMaxBytes = std::size_t{96} << 20;

    UndoSteps() = default;
    // Other bounds, for tests that reach them cheaply.
    UndoSteps(std::size_t maxSteps, std::size_t maxBytes)
        : maxSteps_(maxSteps), maxBytes_(maxBytes) {}

    // Adds a step; older ones go while the bounds are passed.
    void Push(Kind kind, std::string what, PopulationSnapshot before);
    // Takes the newest step off, or nothing when there is none.
    std::optional<Step> Pop();
    void Clear();

    std::size_t Count() const { return steps_.size(); }
    std::size_t Bytes() const { return bytes_; }
    // Oldest first.
    const std::deque<Step>& Steps() const { return steps_; }

    // The heap and object memory a population held as a snapshot takes.
    static std::size_t BytesOf(const PopulationSnapshot& snapshot);
    static const char* KindName(Kind kind);

  private:
    std::size_t maxSteps_ = kMaxSteps;
    std::size_t maxBytes_ = kMaxBytes;
    std::deque<Step> steps_;
    std::size_t bytes_ = 0;
};
