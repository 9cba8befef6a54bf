#include "app/game_time.h"

#include "app/additions.h"
#include "app/frame_func.h"
#include "app/game_globals.h"
#include "app/screenshot_key.h"
#include "app/stats_export.h"
#include "engine/engine_paths.h"
#include "engine/printable_text.h"
#include "stable/population_sampler.h"

TimeControl timeControl;
PopulationStats populationStats;

namespace {

constexpr int kKeyPause = 'P';
constexpr int kKeySave = 'S';

bool Held(int key) {
    return engine->Input_GetKeyState(key);
}

// The intro is not play: until the logo has gone every key, these too, only hurries it on.
bool IntroShowing() {
    return logoObject && mainScene->DrawIndexOf(logoObject) >= 0;
}

}  // namespace

bool shownFrameFunc() {
    AdditionsBeforeFrame();
    TimeControl::Keys keys;
    keys.pause = Held(kKeyPause) || Held(HGE_KEY_SPACE);
    keys.faster = Held(HGE_KEY_PLUS);
    keys.slower = Held(HGE_KEY_MINUS);
    timeControl.Update(keys, !IntroShowing());
    engine->System_SetState(HGE_STATE_GAME_SPEED, timeControl.GameRuns());
    const bool ctrl = Held(HGE_KEY_LCTRL) || Held(HGE_KEY_RCTRL);
    if (ctrl && engine->Input_KeyDown(kKeySave)) {
        SaveStatsToStateFolder();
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

std::string SaveStatsToStateFolder() {
    std::string folder;
    std::string error;
    if (!EnginePaths::MakeStateFolder(folder)) {
        error = "no state folder";
    } else {
        const std::string path = folder + "/zemabugs-stats.csv";
        if (WriteStatsFiles(path, error)) {
            engine->System_Log("Statistics saved to %s", ShownPath(path).c_str());
            const std::string notice = "Statistics saved to " + path;
            ShowNotice(notice.c_str());
            return path;
        }
    }
    engine->System_Log("Could not save the statistics: %s", CutReason(error).c_str());
    ShowNotice("Could not save the statistics");
    return "";
}

void ResetGameTime() {
    timeControl.Reset();
    populationStats.Clear();
}
