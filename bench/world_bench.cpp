// One world update for populations of 30 to 3,000 bugs: in each race state, in a bred
// population where every bug's two parents live (their scene lookups run every frame), with
// every stone out after a rolling-stone line-up or during a rolling-stone race of every bug
// (each bug is tested against the stones near it), and with the 30 stones of a rolling-stone
// race out in a crowd, while it runs and after. Each reports the heap allocations an update
// makes. Besides: a new population of 1,000 to 10,000 bugs coming up at once, as N makes it,
// and the same population cleared.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/world_rig.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// What a population is like before the measured updates.
enum class Population { Fresh, Families, StonesOut, StoneRaceOf30 };

void RunWorldUpdates(benchmark::State& state, Population kind) {
    const auto bugs = static_cast<int>(state.range(0));
    const auto raceState = static_cast<std::int32_t>(state.range(1));

    WorldRig rig;
    ZBUG& world = rig.world();
    const std::vector<ZBUGDATA*> records = rig.Spawn(bugs);
    const auto n = records.size();
    for (std::size_t i = 0; i < n; ++i) {
        ZBUGDATA* record = records[i];
        if (kind == Population::Families && n > 2) {
            record->parentA = records[(i + 1) % n]->body;
            record->parentB = records[(i + 2) % n]->body;
        }
        if (kind == Population::StonesOut || (kind == Population::StoneRaceOf30 && i < 30)) {
            rig.StoneOut(record);
        }
    }

    // The first update sizes the query lists; what is counted is the steady state after.
    world.raceState = raceState;
    world.Update(0.02f, 480.0f, 480.0f);
    MeasureWithAllocations(state, "allocs_per_update", [&] {
        // A line-up or a finish moves the state on; every measured update starts in the
        // state under test.
        world.raceState = raceState;
        world.Update(0.02f, 480.0f, 480.0f);
        benchmark::DoNotOptimize(world.bugCount);
    });
    state.SetItemsProcessed(state.iterations() * bugs);
}

void BM_WorldUpdate(benchmark::State& state) {
    RunWorldUpdates(state, Population::Fresh);
}
void BM_WorldUpdateFamilies(benchmark::State& state) {
    RunWorldUpdates(state, Population::Families);
}
void BM_WorldUpdateStonesOut(benchmark::State& state) {
    RunWorldUpdates(state, Population::StonesOut);
}
void BM_WorldUpdateStoneRaceOf30(benchmark::State& state) {
    RunWorldUpdates(state, Population::StoneRaceOf30);
}

// A new population coming up at once: every bug's record, stone and body made and placed.
void BM_PopulationCreate(benchmark::State& state) {
    const auto bugs = static_cast<int>(state.range(0));
    WorldRig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.Reset();
        state.ResumeTiming();
        rig.world().spawnPopulation(bugs);
    }
    state.SetItemsProcessed(state.iterations() * bugs);
}

// The population cleared as N clears it: the scene at once, then every record.
void BM_PopulationClear(benchmark::State& state) {
    const auto bugs = static_cast<int>(state.range(0));
    WorldRig rig;
    for (auto _ : state) {
        rig.SpawnUntimed(state, bugs);
        rig.Reset();
    }
    state.SetItemsProcessed(state.iterations() * bugs);
}

// The records removed while their scene still holds every object, as when the world goes
// first: each stone leaves the scene one by one.
void BM_PopulationRemoveRecords(benchmark::State& state) {
    const auto bugs = static_cast<int>(state.range(0));
    WorldRig rig;
    for (auto _ : state) {
        rig.SpawnUntimed(state, bugs);
        rig.world().RemoveAll();
        state.PauseTiming();
        rig.Reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * bugs);
}

BENCHMARK(BM_WorldUpdate)
    ->ArgNames({"bugs", "race"})
    ->ArgsProduct({{30, 300, 1000, 3000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldUpdateFamilies)
    ->ArgNames({"bugs", "race"})
    ->ArgsProduct({{30, 300, 1000, 3000}, {0, 2}})
    ->Unit(benchmark::kMicrosecond);
// Standing still, so every update tests the same places.
BENCHMARK(BM_WorldUpdateStonesOut)
    ->ArgNames({"bugs", "race"})
    ->ArgsProduct({{30, 300, 1000, 3000}, {0}})
    ->Unit(benchmark::kMicrosecond);
// Race 2: the race runs; race 0: it is over and the stones lie where they stopped.
BENCHMARK(BM_WorldUpdateStoneRaceOf30)
    ->ArgNames({"bugs", "race"})
    ->ArgsProduct({{300, 3000}, {2, 0}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopulationCreate)
    ->ArgNames({"bugs"})
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopulationClear)
    ->ArgNames({"bugs"})
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PopulationRemoveRecords)
    ->ArgNames({"bugs"})
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// A rolling-stone race of every bug, as R with W held makes it in a crowd: the line-up sets
// every stone out 100 pixels ahead of its bug, and each measured update is one frame of the
// race, with bugs running into stones and stones rolling on. A race that finishes is lined up
// again, untimed and uncounted. Every bug's stone test looks only at the stones near it.
void BM_WorldUpdateStoneRaceOfAll(benchmark::State& state) {
    const auto bugs = static_cast<int>(state.range(0));
    WorldRig rig;
    ZBUG& world = rig.world();
    const std::vector<ZBUGDATA*> records = rig.Spawn(bugs);
    const auto lineUp = [&] {
        world.raceState = ZBUG::kRaceRequested;
        world.Update(0.02f, -1000.0f, -1000.0f);
        for (ZBUGDATA* record : records) {
            rig.StoneOut(record);
            record->stoneSpeed = 0.0f;
        }
    };
    lineUp();
    // The first frames size the lists; what is counted is the steady state after.
    world.Update(0.02f, -1000.0f, -1000.0f);
    AllocationCounter allocations;
    std::uint64_t allocated = 0;
    allocations.Start();
    for (auto _ : state) {
        if (world.raceState != ZBUG::kRaceRunning) {
            state.PauseTiming();
            allocations.Stop();
            allocated += allocations.Count();
            lineUp();
            allocations.Start();
            state.ResumeTiming();
        }
        world.Update(0.02f, -1000.0f, -1000.0f);
        benchmark::DoNotOptimize(world.bugCount);
    }
    allocations.Stop();
    allocated += allocations.Count();
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * bugs);
}

BENCHMARK(BM_WorldUpdateStoneRaceOfAll)
    ->ArgNames({"bugs"})
    ->Arg(300)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
