// Whole headless frames of the game at 30, 300, 1,000 and 3,000 bugs with labels off and on,
// side by side with the floor: the very same drawing calls put down with bare SDL into the
// same offscreen picture. After the run a table gives each game frame's cost over the floor's,
// from the medians when the run has repetitions. Also: start-up to the first drawn frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/game_options.h"
#include "app/startup.h"
#include "bench/allocation_counter.h"
#include "bench/bench_game.h"
#include "engine/render_floor.h"
#include "stable/race_tracker.h"
#include "ui/overlay_switcher.h"

namespace {

constexpr const char* kPictures[] = {"bug.png",     "stone.png", "cursor.png",
                                     "kelvarn.png", "font.png",  "fontsmall.png"};

struct DrawCounts {
    int quads = 0;
    int lines = 0;
};

DrawCounts Count(const std::vector<hgeDrawCall>& calls) {
    DrawCounts counts;
    for (const hgeDrawCall& call : calls) {
        counts.quads += call.kind == hgeDrawCall::Kind::Quad ? 1 : 0;
        counts.lines += call.kind == hgeDrawCall::Kind::Line ? 1 : 0;
    }
    return counts;
}

void SetDrawCounters(benchmark::State& state, DrawCounts counts) {
    state.counters["quads"] = counts.quads;
    state.counters["lines"] = counts.lines;
}

void BM_GameFrame(benchmark::State& state) {
    BenchGame game(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!game.Running()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    SetDrawCounters(state, Count(game.StepRecorded()));
    AllocationCounter allocations;
    allocations.Start();
    for (auto _ : state) {
        game.Step();
    }
    allocations.Stop();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}

// Holds the key for one frame of the game.
void Tap(BenchGame& game, int key) {
    hgeInputEvent down;
    down.type = hgeInputEvent::Type::KeyDown;
    down.key = key;
    engine->Input_ApplyEvent(down);
    game.Step();
    hgeInputEvent up = down;
    up.type = hgeInputEvent::Type::KeyUp;
    engine->Input_ApplyEvent(up);
}

// The game with a race just over at `bugs` bugs: the banner shows. False when no race ended.
bool FinishARace(BenchGame& game) {
    game.Step();
    const std::uint64_t endings = Races().Endings();
    Tap(game, 'R');
    for (int frame = 0; frame < 3000 && Races().Endings() == endings; ++frame) {
        game.Step();
    }
    return Races().Endings() != endings && Races().Last() && !Races().Last()->stopped;
}

// The additions' drawing alone with everything of theirs on screen at once: the race banner,
// a notice and the key card, over 300 bugs. This is what the overlays add to a frame.
void BM_AdditionsDraw(benchmark::State& state) {
    BenchGame game(static_cast<int>(state.range(0)), false);
    if (!game.Running() || !FinishARace(game)) {
        state.SkipWithError("the game did not start or the race did not end");
        return;
    }
    Tap(game, HGE_KEY_F1);
    ShowNotice("Screenshot saved to /home/player/zemabugs-20261214-120000.png");
    if (Overlays().Open() == nullptr) {
        state.SkipWithError("the key card did not open");
        return;
    }
    AllocationCounter allocations;
    allocations.Start();
    for (auto _ : state) {
        engine->Gfx_BeginScene(0);
        AdditionsRender();
        engine->Gfx_EndScene();
    }
    allocations.Stop();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AdditionsDraw)->ArgName("bugs")->Arg(300)->Unit(benchmark::kMicrosecond);

// Whole frames at 300 bugs with the key card open and a notice showing, to set against the
// plain game frame of the same size.
void BM_GameFrameWithKeyCard(benchmark::State& state) {
    BenchGame game(static_cast<int>(state.range(0)), false);
    if (!game.Running()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    Tap(game, HGE_KEY_F1);
    AllocationCounter allocations;
    allocations.Start();
    for (auto _ : state) {
        ShowNotice("Saved 300 bugs");
        game.Step();
    }
    allocations.Stop();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GameFrameWithKeyCard)->ArgName("bugs")->Arg(300)->Unit(benchmark::kMicrosecond);

// Puts the recorded frame into the floor, each game texture matched to the same picture file
// by its size (the game's pictures all differ in size).
bool PrepareFloor(const std::vector<hgeDrawCall>& calls, RenderFloor& floor) {
    const std::string folder = ZEMA_SOURCE_DIR "/assets/graphics/";
    for (const char* picture : kPictures) {
        if (floor.LoadTexture(folder + picture) < 0) {
            return false;
        }
    }
    std::map<HTEXTURE, int> floorTexture;
    for (const hgeDrawCall& call : calls) {
        if (call.kind != hgeDrawCall::Kind::Quad || floorTexture.contains(call.quad.tex)) {
            continue;
        }
        const int width = engine->Texture_GetWidth(call.quad.tex);
        const int height = engine->Texture_GetHeight(call.quad.tex);
        int match = -1;
        for (int id = 0; id < floor.TextureCount(); ++id) {
            if (floor.TextureWidth(id) == width && floor.TextureHeight(id) == height) {
                match = id;
            }
        }
        if (match < 0) {
            return false;
        }
        floorTexture[call.quad.tex] = match;
    }
    floor.ClearFrame();
    for (const hgeDrawCall& call : calls) {
        switch (call.kind) {
            case hgeDrawCall::Kind::Clear:
                floor.AddClear(call.color);
                break;
            case hgeDrawCall::Kind::Line:
                floor.AddLine(call.x1, call.y1, call.x2, call.y2, call.color);
                break;
            case hgeDrawCall::Kind::Quad:
                floor.AddQuad(call.quad, floorTexture[call.quad.tex]);
                break;
        }
    }
    return true;
}

void BM_FloorFrame(benchmark::State& state) {
    RenderFloor floor(static_cast<int>(screenWidth), static_cast<int>(screenHeight), true);
    std::vector<std::uint32_t> gameFrame;
    {
        BenchGame game(static_cast<int>(state.range(0)), state.range(1) != 0);
        if (!game.Running()) {
            state.SkipWithError(game.Error().c_str());
            return;
        }
        const std::vector<hgeDrawCall> calls = game.StepRecorded();
        if (!floor.Ready() || !PrepareFloor(calls, floor) ||
            !engine->Gfx_ReadFrame(gameFrame, nullptr, nullptr)) {
            state.SkipWithError("the floor could not take the game's frame");
            return;
        }
        SetDrawCounters(state, Count(calls));
    }
    // Only the same picture makes the same work.
    floor.Draw();
    std::vector<std::uint32_t> floorFrame;
    if (!floor.ReadPixels(floorFrame, nullptr, nullptr) || floorFrame != gameFrame) {
        state.SkipWithError("the floor's picture differs from the game's frame");
        return;
    }
    AllocationCounter allocations;
    allocations.Start();
    for (auto _ : state) {
        floor.Draw();
    }
    allocations.Stop();
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}

void FrameArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bugs", "labels"})
        ->ArgsProduct({{30, 300, 1000, 3000}, {0, 1}})
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_GameFrame)->Apply(FrameArguments);
BENCHMARK(BM_FloorFrame)->Apply(FrameArguments);

// From nothing to the first frame on the screen: engine, pack, graphics and fonts, the world
// reset, the logo, one frame of the intro; then everything is taken down again.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    std::error_code ignored;
    std::filesystem::current_path(ZEMA_APP_DIR, ignored);
    GameOptions options;
    options.headless = true;
    options.seeded = true;
    for (auto _ : state) {
        int exitCode = 0;
        if (!StartGame(options, exitCode)) {
            FinishGame(GameOptions{}, exitCode);
            state.SkipWithError("the game did not start");
            return;
        }
        engine->System_StepFrame();
        state.PauseTiming();
        FinishGame(GameOptions{}, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The console output, and after it the game-over-floor table built from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) {
                continue;
            }
            const std::string& function = run.run_name.function_name;
            Times& times = times_[Key(run.run_name.args)];
            times.args = run.run_name.args;
            if (function == "BM_GameFrame") {
                times.game = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
            } else if (function == "BM_FloorFrame") {
                times.floor = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        bool header = false;
        for (const auto& [key, times] : times_) {
            if (times.game.first <= 0.0 || times.floor.first <= 0.0) {
                continue;
            }
            if (!header) {
                std::printf("\n%-22s %12s %12s %10s %10s\n", "frame (us, median)", "game cpu",
                            "floor cpu", "cpu ratio", "real ratio");
                header = true;
            }
            std::printf("%-22s %12.1f %12.1f %10.2f %10.2f\n", times.args.c_str(), times.game.first,
                        times.floor.first, times.game.first / times.floor.first,
                        times.game.second / times.floor.second);
        }
        std::fflush(stdout);
    }

  private:
    struct Times {
        std::string args;
        std::pair<double, double> game{0.0, 0.0};  // CPU, real
        std::pair<double, double> floor{0.0, 0.0};
    };

    // "bugs:300/labels:1" as (300, 1), so the table runs in order of population.
    static std::pair<long, long> Key(const std::string& args) {
        long bugs = 0;
        long labels = 0;
        std::sscanf(args.c_str(), "bugs:%ld/labels:%ld", &bugs, &labels);
        return {bugs, labels};
    }

    std::map<std::pair<long, long>, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
