// One world update for populations of 30, 300 and 3,000 bugs in each race state.
#include <benchmark/benchmark.h>

#include <string_view>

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

void BM_WorldUpdate(benchmark::State& state) {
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
        // Far more life than any run of the benchmark takes, so the population stays whole.
        for (int i = 0; i < world.RecordCount(); ++i) {
            world.RecordAt(i)->life = 1e9f;
        }

        for (auto _ : state) {
            // A line-up or a finish moves the state on; every measured update starts in the
            // state under test.
            world.raceState = raceState;
            world.Update(0.02f, 480.0f, 480.0f);
            benchmark::DoNotOptimize(world.bugCount);
        }
        state.SetItemsProcessed(state.iterations() * bugs);
        world.RemoveAll();
    }
    hge->System_Shutdown();
    hge->Release();
}

BENCHMARK(BM_WorldUpdate)
    ->ArgNames({"bugs", "race"})
    ->ArgsProduct({{30, 300, 3000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
