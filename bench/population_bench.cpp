// Loading a saved population of 10,000 bugs: the file's text read and checked, then the bugs
// put into a world in place of its own and given their ids, names, results and lineage, as the
// game's load does. Reported as CPU time, so a busy machine shows less.
// The floor is a bare scan of the same bytes for their structure (quotes, brackets, commas),
// which no JSON reader can beat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/world_rig.h"
#include "core/random_source.h"
#include "stable/bug_registry.h"
#include "stable/lineage_book.h"
#include "stable/population_adoption.h"
#include "stable/population_file.h"
#include "stable/population_restore.h"
#include "stable/race_records.h"

namespace {

// 10,000 bugs of varied genomes, positions and lineage, half of them bred, and as many
// remembered ancestors as a bred population keeps.
std::string TenThousandBugs() {
    PopulationSnapshot snapshot;
    RandomGenerator random(42);
    for (std::uint64_t id = 1; id <= PopulationFile::kMaxBugs; ++id) {
        SavedBug bug;
        bug.id = id + 2000;
        bug.name = "Bug-" + std::to_string(id);
        bug.genome = random.Next64() & 0x1FFFFFFFFull;
        bug.x = static_cast<float>(random.Next32() % 960) + 0.25f;
        bug.y = static_cast<float>(random.Next32() % 960) + 0.5f;
        bug.life = 4321.5f;
        bug.stamina = 0.75f;
        bug.walkPhase = 3.5f;
        if (id % 2 == 0) {
            bug.generation = 3;
            bug.lineage = {false, std::array<std::uint64_t, 2>{id, id + 1}, 123456, 17, 9};
            bug.records = {12, 3, 7, 10.24, 2};
        }
        snapshot.bugs.push_back(bug);
    }
    for (std::uint64_t id = 1; id <= 2000; ++id) {
        SavedAncestor ancestor;
        ancestor.id = id;
        ancestor.name = "Old-" + std::to_string(id);
        ancestor.genome = random.Next64() & 0x1FFFFFFFFull;
        snapshot.ancestors.push_back(ancestor);
    }
    snapshot.nextId = 12001;
    return PopulationFile::Write(snapshot);
}

const std::string& Text() {
    static const std::string text = TenThousandBugs();
    return text;
}

// Reads and checks the 10,000 bugs' text into `snapshot`; a file refused skips the case.
bool ReadBugs(benchmark::State& state, PopulationSnapshot& snapshot) {
    std::string reason;
    if (!PopulationFile::Read(Text(), snapshot, reason)) {
        state.SkipWithError(reason.c_str());
        return false;
    }
    return true;
}

void BM_ReadTenThousandBugs(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        PopulationSnapshot snapshot;
        if (!ReadBugs(state, snapshot)) {
            return;
        }
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["fileBytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadTenThousandBugs)->Unit(benchmark::kMillisecond);

// The whole load: read and check the text, replace a world's 10,000 bugs with the file's, and
// give them their ids, names, results and lineage records.
void BM_LoadTenThousandBugs(benchmark::State& state) {
    WorldRig rig;
    rig.world().spawnPopulation(static_cast<int>(PopulationFile::kMaxBugs));
    BugRegistry registry;
    LineageBook book;
    RaceRecords records;
    registry.Sync(rig.world(), rig.scene(), 0);
    Text();  // made before the measurement
    for (auto _ : state) {
        PopulationSnapshot snapshot;
        if (!ReadBugs(state, snapshot)) {
            break;
        }
        const std::vector<LiveBug> restored = RestoreBugs(rig.world(), snapshot.bugs);
        AdoptPopulation(snapshot, restored, rig.world(), registry, book, records);
        benchmark::DoNotOptimize(registry.Living().data());
    }
}
BENCHMARK(BM_LoadTenThousandBugs)->Unit(benchmark::kMillisecond);

// The floor: one pass over the bytes counting what a parser must find.
void BM_FloorScanBytes(benchmark::State& state) {
    const std::string& text = Text();
    for (auto _ : state) {
        std::int64_t marks = 0;
        for (char c : text) {
            marks += (c == '"') + (c == ',') + (c == '{') + (c == '[');
        }
        benchmark::DoNotOptimize(marks);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FloorScanBytes)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
