// WorldRig: a headless engine, a scene with the game's three graphics and a bug world attached
// to them, for measuring the world without the rest of the game.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/random_source.h"
#include "engine/hge.h"
#include "genetics/zema_genom.h"
#include "scene/drom.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

class WorldRig {
  public:
    WorldRig();
    ~WorldRig();
    WorldRig(const WorldRig&) = delete;
    WorldRig& operator=(const WorldRig&) = delete;

    // What N does before it spawns: the scene is emptied first, then the records go.
    void Reset();

    DROM& scene() { return *scene_; }
    ZBUG& world() { return world_; }

    // The bug records of the population, in the world's order.
    std::vector<ZBUGDATA*> Bugs();
    // A crowd of `bugs` new bugs, as N makes it: their records, in the world's order.
    std::vector<ZBUGDATA*> Spawn(int bugs);
    // The same crowd made outside the measured time, for a measurement of what comes after.
    void SpawnUntimed(benchmark::State& state, int bugs);

    // Puts the record's stone out, 100 pixels in front of its bug, as a line-up does.
    void StoneOut(const ZBUGDATA* record);

  private:
    HGE* hge_;
    std::unique_ptr<DROM> scene_;
    ZEMA_GENOM schema_{"ZemaBugs"};
    IntegerRandomSource placement_{1};
    UniformRandomSource genes_{2};
    ZBUG world_;
};
