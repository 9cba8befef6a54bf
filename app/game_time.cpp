#include "app/game_time.h"

#include "app/frame_func.h"
#include "app/game_globals.h"
#include "app/screenshot_key.h"
#include "stable/population_sampler.h"
#include "ui/graphs_overlay.h"

TimeControl timeControl;
PopulationStats populationStats;
bool graphsOpen = false;

namespace {

constexpr int kKeyPause = 'P';
constexpr int kKeyGraphs = 'G';

// The graphs key as the last shown frame saw it, so a held key toggles once.
bool graphsKeyWasDown = false;

bool Held(int key) {
    return engine->Input_GetKeyState(key);
}

// The intro is not play: until the logo has gone every key, these too, only hurries it on.
bool IntroShowing() {
    return logoObject && mainScene->DrawIndexOf(logoObject) >= 0;
}

}  // namespace

bool shownFrameFunc() {
    TimeControl::Keys keys;
    keys.pause = Held(kKeyPause) || Held(HGE_KEY_SPACE);
    keys.faster = Held(HGE_KEY_PLUS);
    keys.slower = Held(HGE_KEY_MINUS);
    timeControl.Update(keys, !IntroShowing());
    engine->System_SetState(HGE_STATE_GAME_SPEED, timeControl.GameRuns());
    const bool graphsKey = Held(kKeyGraphs);
    if (graphsKey && !graphsKeyWasDown) {
        graphsOpen = !graphsOpen;
    }
    graphsKeyWasDown = graphsKey;
    if (Held(HGE_KEY_ESCAPE)) {
        graphsOpen = false;
    }
    if (engine->Input_GetKey() == HGE_KEY_F12) {
        SaveScreenshotFromKey();
    }
    return false;
}

bool gameFrameFunc() {
    const bool stop = frameFunc();
    const long long gameFrame = engine->System_GetGameFrameCount();
    if (gameFrame % PopulationStats::kSampleEvery == 0) {
        if (const auto sample = SamplePopulation(bugWorld, gameFrame)) {
            populationStats.Add(*sample);
        }
    }
    return stop;
}

void DrawTimeOverlays() {
    if (graphsOpen) {
        GraphsOverlay::Draw(*engine, *mainFont, *smallFont, populationStats);
    }
}

void ResetGameTime() {
    timeControl.Reset();
    populationStats.Clear();
    graphsOpen = false;
    graphsKeyWasDown = false;
}
