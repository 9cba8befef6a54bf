// Whole headless frames with the stable (Tab) or the inspector (I) open, at 300 and 1,000 bugs,
// beside the same frame with every panel closed: the difference is what the panel costs. A bug
// is selected and hovered, so the ring and a full inspector are drawn.
#include <benchmark/benchmark.h>

#include "app/game_globals.h"
#include "bench/bench_game.h"
#include "scene/drom.h"
#include "scene/drom_object.h"

namespace {

void BM_LineagePanelFrame(benchmark::State& state) {
    BenchGame game(static_cast<int>(state.range(0)), false);
    if (!game.Ready(state)) {
        return;
    }
    // Point at a bug outside both panels and click it: it is selected and hovered.
    if (mainScene->Query("zbugbug") > 0) {
        DROM_OBJECT* body = mainScene->QueryResult(0);
        body->SetX(450.0f);
        body->SetY(700.0f);
        hgeInputEvent move;
        move.type = hgeInputEvent::Type::MouseMove;
        move.x = 450.0f;
        move.y = 700.0f;
        engine->Input_ApplyEvent(move);
        game.Step();
        game.Tap(HGE_KEY_LBUTTON);
        game.Step();
    }
    const int panel = static_cast<int>(state.range(1));
    if (panel != 0) {
        game.Tap(panel == 1 ? static_cast<int>(HGE_KEY_TAB) : 'I');
        game.Step();
    }
    game.Step();
    game.StepEachIteration(state);
}

BENCHMARK(BM_LineagePanelFrame)
    ->ArgNames({"bugs", "panel"})
    ->ArgsProduct({{300, 1000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
