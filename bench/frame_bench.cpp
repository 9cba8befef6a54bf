// Whole headless frames of the game at 30, 300, 1,000 and 3,000 bugs with labels off and on,
// side by side with two floors. The replay floor puts the very same drawing calls down with
// bare SDL into the same kind of offscreen picture as SDL's painter. The true floor draws the
// same pictures (images, tints, scales, frames, glyphs, lines) the plain way with SDL's
// software renderer in its own ARGB8888 format, without the engine. After the run a table
// gives each game frame's cost over each floor's, from the medians when the run has
// repetitions. Also: start-up to the first drawn frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
#include "bench/render_floor.h"
#include "bench/true_floor.h"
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
    if (!game.Ready(state)) {
        return;
    }
    SetDrawCounters(state, Count(game.StepRecorded()));
    game.StepEachIteration(state);
}

// The game with a race just over at `bugs` bugs: the banner shows. False when no race ended.
bool FinishARace(BenchGame& game) {
    game.Step();
    const std::uint64_t endings = Races().Endings();
    game.Tap('R');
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
    game.Tap(HGE_KEY_F1);
    ShowNotice("Screenshot saved to /home/player/zemabugs-20261214-120000.png");
    if (Overlays().Open() == nullptr) {
        state.SkipWithError("the key card did not open");
        return;
    }
    MeasureWithAllocations(state, "allocs_per_frame", [&] {
        engine->Gfx_BeginScene(0);
        AdditionsRender();
        engine->Gfx_EndScene();
    });
}
BENCHMARK(BM_AdditionsDraw)->ArgName("bugs")->Arg(300)->Unit(benchmark::kMicrosecond);

// Whole frames at 300 bugs with the key card open and a notice showing, to set against the
// plain game frame of the same size.
void BM_GameFrameWithKeyCard(benchmark::State& state) {
    BenchGame game(static_cast<int>(state.range(0)), false);
    if (!game.Ready(state)) {
        return;
    }
    game.Tap(HGE_KEY_F1);
    MeasureWithAllocations(state, "allocs_per_frame", [&] {
        ShowNotice("Saved 300 bugs");
        game.Step();
    });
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
        // The replay floor is SDL's software renderer: held against the frame SDL's painter
        // draws, it proves the same work.
        setenv("ZEMABUGS_PAINTER", "sdl", 1);
        BenchGame game(static_cast<int>(state.range(0)), state.range(1) != 0);
        unsetenv("ZEMABUGS_PAINTER");
        if (!game.Ready(state)) {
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
    MeasureWithAllocations(state, "allocs_per_frame", [&] { floor.Draw(); });
}

// The 8 x 8 blocks whose mean colour differs by more than 16 in a channel between the two
// pictures (all of them when the sizes differ).
std::size_t DifferingBlocks(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b, int width) {
    if (a.size() != b.size() || width <= 0) {
        return a.size() + b.size();
    }
    const int height = static_cast<int>(a.size()) / width;
    std::size_t differing = 0;
    for (int by = 0; by + 8 <= height; by += 8) {
        for (int bx = 0; bx + 8 <= width; bx += 8) {
            int sums[2][3] = {};
            for (int y = by; y < by + 8; ++y) {
                for (int x = bx; x < bx + 8; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * width + x;
                    for (int c = 0; c < 3; ++c) {
                        sums[0][c] += static_cast<int>((a[i] >> (8 * c)) & 0xFF);
                        sums[1][c] += static_cast<int>((b[i] >> (8 * c)) & 0xFF);
                    }
                }
            }
            for (int c = 0; c < 3; ++c) {
                if (std::abs(sums[0][c] - sums[1][c]) > 16 * 64) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return differing;
}

// The game's recorded frame as the true floor takes it: each quad as its corners and the
// texel rectangle it shows, each texture matched to its image file by size.
bool PrepareTrueFloor(const std::vector<hgeDrawCall>& calls, TrueFloor& floor) {
    const std::string folder = ZEMA_SOURCE_DIR "/assets/graphics/";
    for (const char* picture : kPictures) {
        if (floor.LoadTexture(folder + picture) < 0) {
            return false;
        }
    }
    std::map<HTEXTURE, int> floorTexture;
    for (const hgeDrawCall& call : calls) {
        switch (call.kind) {
            case hgeDrawCall::Kind::Clear:
                floor.AddClear(call.color);
                break;
            case hgeDrawCall::Kind::Line:
                floor.AddLine(call.x1, call.y1, call.x2, call.y2, call.color);
                break;
            case hgeDrawCall::Kind::Quad: {
                const hgeQuad& q = call.quad;
                const int width = engine->Texture_GetWidth(q.tex);
                const int height = engine->Texture_GetHeight(q.tex);
                if (!floorTexture.contains(q.tex)) {
                    int match = -1;
                    for (int id = 0; id < floor.TextureCount(); ++id) {
                        if (floor.TextureWidth(id) == width && floor.TextureHeight(id) == height) {
                            match = id;
                        }
                    }
                    if (match < 0) {
                        return false;
                    }
                    floorTexture[q.tex] = match;
                }
                const float corners[8] = {q.v[0].x, q.v[0].y, q.v[1].x, q.v[1].y,
                                          q.v[2].x, q.v[2].y, q.v[3].x, q.v[3].y};
                const auto w = static_cast<float>(width);
                const auto h = static_cast<float>(height);
                const float texels[4] = {q.v[0].tx * w, q.v[0].ty * h, (q.v[1].tx - q.v[0].tx) * w,
                                         (q.v[3].ty - q.v[0].ty) * h};
                floor.AddSprite(floorTexture[q.tex], corners, texels, q.v[0].col);
                break;
            }
        }
    }
    return true;
}

void BM_TrueFloorFrame(benchmark::State& state) {
    TrueFloor floor(static_cast<int>(screenWidth), static_cast<int>(screenHeight));
    {
        BenchGame game(static_cast<int>(state.range(0)), state.range(1) != 0);
        if (!game.Ready(state)) {
            return;
        }
        const std::vector<hgeDrawCall> calls = game.StepRecorded();
        std::vector<std::uint32_t> gameFrame;
        if (!floor.Ready() || !PrepareTrueFloor(calls, floor) ||
            !engine->Gfx_ReadFrame(gameFrame, nullptr, nullptr)) {
            state.SkipWithError("the true floor could not take the game's frame");
            return;
        }
        SetDrawCounters(state, Count(calls));
        // Drawn another way, sprite edges may fall a pixel apart; seen in blocks of 8 x 8
        // pixels the two pictures agree but where a dense crowd overlaps (one block in ten at
        // most).
        floor.Draw();
        const std::size_t differing =
            DifferingBlocks(floor.Pixels(), gameFrame, static_cast<int>(screenWidth));
        state.counters["differing_blocks"] = static_cast<double>(differing);
        if (differing > gameFrame.size() / 64 / 10) {
            state.SkipWithError("the true floor's picture differs from the game's frame");
            return;
        }
    }
    for (auto _ : state) {
        floor.Draw();
    }
}

void FrameArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bugs", "labels"})
        ->ArgsProduct({{30, 300, 1000, 3000}, {0, 1}})
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_GameFrame)->Apply(FrameArguments);
BENCHMARK(BM_FloorFrame)->Apply(FrameArguments);
BENCHMARK(BM_TrueFloorFrame)->Apply(FrameArguments);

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
            // Only the three frame cases have a row; other cases with the same population
            // (the panels' "bugs:300/panel:2") must not take a row's name.
            const std::string& function = run.run_name.function_name;
            std::pair<double, double> Times::*figure = nullptr;
            if (function == "BM_GameFrame") {
                figure = &Times::game;
            } else if (function == "BM_FloorFrame") {
                figure = &Times::floor;
            } else if (function == "BM_TrueFloorFrame") {
                figure = &Times::trueFloor;
            } else {
                continue;
            }
            Times& times = times_[Key(run.run_name.args)];
            times.args = run.run_name.args;
            times.*figure = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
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
                std::printf("\n%-22s %10s %10s %10s %10s %10s %10s %10s\n", "frame (us, median)",
                            "game cpu", "floor cpu", "cpu ratio", "real ratio", "true cpu",
                            "cpu ratio", "real ratio");
                header = true;
            }
            const auto ratio = [](double a, double b) { return b > 0.0 ? a / b : 0.0; };
            std::printf("%-22s %10.1f %10.1f %10.2f %10.2f %10.1f %10.2f %10.2f\n",
                        times.args.c_str(), times.game.first, times.floor.first,
                        times.game.first / times.floor.first,
                        times.game.second / times.floor.second, times.trueFloor.first,
                        ratio(times.game.first, times.trueFloor.first),
                        ratio(times.game.second, times.trueFloor.second));
        }
        std::fflush(stdout);
    }

  private:
    struct Times {
        std::string args;
        std::pair<double, double> game{0.0, 0.0};  // CPU, real
        std::pair<double, double> floor{0.0, 0.0};
        std::pair<double, double> trueFloor{0.0, 0.0};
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
    // Every timed frame draws its picture, though it repeats the one before: the figures are
    // the cost of a frame that shows something new.
    setenv("ZEMABUGS_REDRAW", "always", 1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
