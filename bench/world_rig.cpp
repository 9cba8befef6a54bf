/*
 * Sets up a small world that benchmarks can fill with bugs and run without a window. The
 * constructor starts the engine first, then builds the scene, registers the graphics and genes,
 * and attaches the world to all of them; the destructor undoes this in reverse. Scene and world
 * are emptied together, so that neither is left holding entries of the other.
 */
#include "bench/world_rig.h"

#include <string_view>

#include "genetics/bug_genes.h"
#include "gfx/hge_sprite.h"
#include "world/world_context.h"

namespace {

void RegisterGraphic(DROM& scene, std::string_view name, float w, float h, float stripW,
                     float stripH, float hotX, float hotY, float circleX, float circleY,
                     float radius) {
    DROM_GRAPHICS* graphic = scene.AddGraphic(name, 0, w, h, stripW, stripH);
    graphic->sprite->SetHotSpot(hotX, hotY);
    graphic->circles.AddCircle(circleX, circleY, radius);
}

}  // namespace

WorldRig::WorldRig() : hge_(hgeCreate(HGE_VERSION)) {
    hgeRunOptions options;
    options.headless = true;
    hge_->System_Configure(options);
    hge_->System_Initiate();
    scene_ = std::make_unique<DROM>();
    // The strip is eight frames wide: 368 / 46 = 8 here, and 192 / 24 = 8 for the stone.
    RegisterGraphic(*scene_, "zbugbug", 46, 46, 368, 46, 23, 16, 23, 16, 15);
    RegisterGraphic(*scene_, "zbugstone", 24, 24, 192, 24, 12, 12, 12, 14, 8);
    RegisterGraphic(*scene_, "mouse cursor", 4, 4, 4, 4, 2, 2, 2, 2, 2);
    RegisterBugGenes(schema_);
    WorldContext context;
    context.scene = scene_.get();
    context.engine = hge_;
    context.schema = &schema_;
    context.placementRandom = &placement_;
    context.geneRandom = &genes_;
    world_.Attach(context);
    Reset();
}

WorldRig::~WorldRig() {
    Reset();
    // The world lets go of the scene and engine before either is destroyed, and the scene goes
    // while the engine still runs.
    world_.Attach(WorldContext{});
    scene_.reset();
    hge_->System_Shutdown();
    hge_->Release();
}

void WorldRig::Reset() {
    scene_->RemoveAllObjects();
    world_.RemoveAll();
    world_.AddCursor(0, 0);
}

std::vector<ZBUGDATA*> WorldRig::Bugs() {
    std::vector<ZBUGDATA*> records;
    for (int i = 0; i < world_.RecordCount(); ++i) {
        // Life is set on every record, not just the bugs returned. SpawnUntimed doesn't call this,
        // so its crowd keeps its own life values until Bugs() runs.
        ZBUGDATA* record = world_.RecordAt(i);
        // Far more life than any run of the benchmark takes, so the population stays whole.
        record->life = 1e9f;
        if (record->name == "zbugbug") {
            records.push_back(record);
        }
    }
    return records;
}

std::vector<ZBUGDATA*> WorldRig::Spawn(int bugs) {
    world_.spawnPopulation(bugs);
    return Bugs();
}

void WorldRig::SpawnUntimed(benchmark::State& state, int bugs) {
    state.PauseTiming();
    world_.spawnPopulation(bugs);
    state.ResumeTiming();
}

void WorldRig::StoneOut(const ZBUGDATA* record) {
    DROM_OBJECT* body = scene_->Lookup(record->body);
    DROM_OBJECT* stone = scene_->Lookup(record->stone);
    // Does nothing if either object is gone from the scene.
    if (body != nullptr && stone != nullptr) {
        stone->SetX(body->x);
        stone->SetY(body->y - 100.0f);
        stone->visible = true;
        stone->active = true;
    }
}
