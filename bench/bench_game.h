// BenchGame: the whole game started headless in this process and past its intro, with a
// population of a chosen size whose bugs outlive any measurement.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/hge.h"

class BenchGame {
  public:
    // Starts a seeded game in the folder of the built game (where Graphics.paq lies), skips
    // the intro as N does and spawns `bugs` bugs, each given the longest life its genes allow.
    BenchGame(int bugs, bool labels);
    ~BenchGame();

    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // False when the game could not start; Error() then says why.
    bool Running() const { return running_; }
    const std::string& Error() const { return error_; }
    // True when the game runs; otherwise the measurement is skipped with the reason.
    bool Ready(benchmark::State& state) const;

    // One whole frame as the engine runs it: input, frame function, render function.
    void Step();
    // One frame whose drawing calls are handed back.
    std::vector<hgeDrawCall> StepRecorded();
    // Holds the key (or mouse button) down for one frame and lets it go.
    void Tap(int key);
    // The measurement: one whole frame an iteration, with the heap allocations a frame makes
    // reported as allocs_per_frame.
    void StepEachIteration(benchmark::State& state);

  private:
    bool running_ = false;
    std::string error_;
};
