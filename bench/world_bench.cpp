// One world update for populations of 30 to 3,000 bugs: in each race state, in a bred
// population where every bug's two parents live (their scene lookups run every frame), and
// with every stone out after a rolling-stone line-up (every bug is tested against every
// stone). Each reports the heap allocations an update makes.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/hge.h"
#include "engine/random_source.h"
#include "genetics/bug_genes.h"
#include "genetics/zema_genom.h"
#include "gfx/hge_sprite.h"
#include "scene/drom.h"
#include "world/world_context.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

void RegisterGraphic(DROM& scene, std::string_view name, float w, float h, float stripW,
                     float stripH, float hotX, float hotY, float circleX, float circleY,
                     float radius) {
    DROM_GRAPHICS* graphic = scene.AddGraphic(name, 0, w, h, stripW, stripH);
    graphic->sprite->SetHotSpot(hotX, hotY);
    graphic->circles.AddCircle(circleX, circleY, radius);
}

// What a population is like before the measured updates.
enum class Population { Fresh, Families, StonesOut };

void RunWorldUpdates(benchmark::State& state, Population kind) {
    const auto bugs = static_cast<int>(state.range(0));
    const auto raceState = static_cast<std::int32_t>(state.range(1));

    HGE* hge = hgeCreate(HGE_VERSION);
    hgeRunOptions options;
    options.headless = true;
    hge->System_Configure(options);
    hge->System_Initiate();
    {
        DROM scene;
        RegisterGraphic(scene, "zbugbug", 46, 46, 368, 46, 23, 16, 23, 16, 15);
        RegisterGraphic(scene, "zbugstone", 24, 24, 192, 24, 12, 12, 12, 14, 8);
        RegisterGraphic(scene, "mouse cursor", 4, 4, 4, 4, 2, 2, 2, 2, 2);
        ZEMA_GENOM schema("ZemaBugs");
        RegisterBugGenes(schema);
        IntegerRandomSource placement(1);
        UniformRandomSource genes(2);

        ZBUG world;
        WorldContext context;
        context.scene = &scene;
        context.engine = hge;
        context.schema = &schema;
        context.placementRandom = &placement;
        context.geneRandom = &genes;
        world.Attach(context);
        world.RemoveAll();
        world.AddCursor(0, 0);
        world.spawnPopulation(bugs);
        std::vector<ZBUGDATA*> records;
        for (int i = 0; i < world.RecordCount(); ++i) {
            ZBUGDATA* record = world.RecordAt(i);
            // Far more life than any run of the benchmark takes, so the population stays whole.
            record->life = 1e9f;
            if (record->name == "zbugbug") {
                records.push_back(record);
            }
        }
        const auto n = records.size();
        for (std::size_t i = 0; i < n; ++i) {
            ZBUGDATA* record = records[i];
            if (kind == Population::Families && n > 2) {
                record->parentA = records[(i + 1) % n]->body;
                record->parentB = records[(i + 2) % n]->body;
            }
            if (kind == Population::StonesOut) {
                DROM_OBJECT* body = scene.Lookup(record->body);
                DROM_OBJECT* stone = scene.Lookup(record->stone);
                if (body != nullptr && stone != nullptr) {
                    stone->SetX(body->x);
                    stone->SetY(body->y - 100.0f);
                    stone->visible = true;
                    stone->active = true;
                }
            }
        }

        // The first update sizes the query lists; what is counted is the steady state after.
        world.raceState = raceState;
        world.Update(0.02f, 480.0f, 480.0f);
        AllocationCounter allocations;
        allocations.Start();
        for (auto _ : state) {
            // A line-up or a finish moves the state on; every measured update starts in the
            // state under test.
            world.raceState = raceState;
            world.Update(0.02f, 480.0f, 480.0f);
            benchmark::DoNotOptimize(world.bugCount);
        }
        allocations.Stop();
        state.counters["allocs_per_update"] = benchmark::Counter(
            static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
        state.SetItemsProcessed(state.iterations() * bugs);
        world.RemoveAll();
    }
    hge->System_Shutdown();
    hge->Release();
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

}  // namespace

BENCHMARK_MAIN();
