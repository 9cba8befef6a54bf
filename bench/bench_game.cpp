#include "bench/bench_game.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_globals.h"
#include "app/game_options.h"
#include "app/startup.h"
#include "bench/allocation_counter.h"
#include "stable/player_profile.h"
#include "world/zbug_data.h"

namespace {

// Sets every bit of a gene: for "life" the longest life there is, so no bug dies and no life
// bar starts blinking while a benchmark runs.
void MaximiseGene(ZEMA_DATA& genome, std::string_view gene) {
    const int index = genome.GeneIndex(gene);
    if (index < 0) {
        return;
    }
    int first = 0;
    for (int i = 0; i < index; ++i) {
        first += genome.GeneWidth(i);
    }
    for (int b = 0; b < genome.GeneWidth(index); ++b) {
        genome.SetBit(first + b, true);
    }
}

}  // namespace

BenchGame::BenchGame(int bugs, bool labels) {
    std::error_code ignored;
    std::filesystem::current_path(ZEMA_APP_DIR, ignored);
    // A player past the first-run hint (bred and raced once): the hint is a line that only a
    // first game shows, and the frames timed here are every later game's.
    if (const char* data = std::getenv("XDG_DATA_HOME")) {
        PlayerProfile profile;
        profile.raced = true;
        profile.goals.insert("breed-child");
        std::string error;
        PlayerProfileFile::Save(
            (std::filesystem::path(data) / "zemabugs" / "profile.json").string(), profile, error);
    }
    GameOptions options;
    options.headless = true;
    options.seeded = true;
    options.seed = 1;
    options.bugs = bugs;
    int exitCode = 0;
    if (!StartGame(options, exitCode)) {
        FinishGame(GameOptions{}, exitCode);
        error_ = "the game did not start (is Graphics.paq built in " ZEMA_APP_DIR "?)";
        return;
    }
    running_ = true;
    resetWorld();
    bugWorld.spawnPopulation(bugs);
    for (int i = 0; i < bugWorld.RecordCount(); ++i) {
        ZBUGDATA* record = bugWorld.RecordAt(i);
        if (record->name != "zbugbug") {
            continue;
        }
        MaximiseGene(record->genome, "life");
        ZBUG::ApplyTraits(mainScene->Lookup(record->body), record);
    }
    bugWorld.showLabels = labels ? 1 : 0;
    // The first frames size the renderer's and the fonts' buffers; what is measured is the
    // frame after that.
    for (int i = 0; i < 3; ++i) {
        Step();
    }
}

BenchGame::~BenchGame() {
    if (running_) {
        FinishGame(GameOptions{}, 0);
    }
}

bool BenchGame::Ready(benchmark::State& state) const {
    if (!running_) {
        state.SkipWithError(error_.c_str());
    }
    return running_;
}

void BenchGame::Step() {
    if (running_) {
        engine->System_StepFrame();
    }
}

std::vector<hgeDrawCall> BenchGame::StepRecorded() {
    std::vector<hgeDrawCall> calls;
    if (running_) {
        engine->Gfx_SetRecorder(&calls);
        engine->System_StepFrame();
        engine->Gfx_SetRecorder(nullptr);
    }
    return calls;
}

void BenchGame::Tap(int key) {
    hgeInputEvent down;
    down.type = hgeInputEvent::Type::KeyDown;
    down.key = key;
    engine->Input_ApplyEvent(down);
    Step();
    hgeInputEvent up = down;
    up.type = hgeInputEvent::Type::KeyUp;
    engine->Input_ApplyEvent(up);
}

void BenchGame::StepEachIteration(benchmark::State& state) {
    MeasureWithAllocations(state, "allocs_per_frame", [&] { Step(); });
}
