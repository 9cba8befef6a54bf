/*
 * Steers the pace of the game and samples the population as it runs. The shown-frame function
 * turns held keys into a pause and speed and hands the engine the number of game frames to run;
 * the game-frame function then advances the world and feeds the hub's statistics, which can be
 * saved as CSV or cleared for a new run.
 */
#include "app/game_time.h"

#include "app/additions.h"
#include "app/frame_func.h"
#include "app/game_globals.h"
#include "app/game_hub.h"
#include "app/screenshot_key.h"
#include "app/stats_export.h"
#include "core/printable_text.h"
#include "engine/engine_paths.h"
#include "stable/population_sampler.h"
#include "ui/key_table.h"

TimeControl timeControl;
// Bound during static initialization, so TheHub() has to work before main begins.
PopulationStats& populationStats = TheHub().Statistics();

namespace {

bool Held(int key) {
    // Key 0 stands for a binding without a key and never counts as held.
    return key != 0 && engine->Input_GetKeyState(key);
}

}  // namespace

bool shownFrameFunc() {
    AdditionsBeforeFrame();
    const KeyBinding& pause = KeyTable::Of(KeyAction::Pause);
    const KeyBinding& speed = KeyTable::Of(KeyAction::Speed);
    TimeControl::Keys keys;
    keys.pause = Held(pause.key) || Held(pause.otherKey);
    // With Ctrl the same keys size the panels, never the speed.
    const bool ctrl = Held(HGE_KEY_LCTRL) || Held(HGE_KEY_RCTRL);
    keys.faster = !ctrl && Held(speed.key);
    keys.slower = !ctrl && Held(speed.otherKey);
    // The intro is not play: until the logo has gone every key, these too, only hurries it on.
    timeControl.Update(keys, TheHub().InPlay());
    engine->System_SetState(HGE_STATE_GAME_SPEED, timeControl.GameRuns());
    if (engine->Input_KeyDownWithCtrl(KeyTable::KeyOf(KeyAction::SaveStats))) {
        SaveStatsToStateFolder();
    }
    if (engine->Input_KeyDown(KeyTable::KeyOf(KeyAction::Screenshot))) {
        SaveScreenshotFromKey();
    }
    return false;
}

bool gameFrameFunc() {
    // The result is kept until the end, so a frame that asks to stop is still sampled.
    const bool stop = frameFunc();
    GameHub& hub = TheHub();
    const long long gameFrame = hub.GameFrame();
    if (gameFrame % PopulationStats::kSampleEvery == 0) {
        // An empty result adds no row.
        if (const auto sample = SamplePopulation(bugWorld, gameFrame)) {
            hub.Statistics().Add(*sample);
        }
    }
    return stop;
}

std::string SaveStatsToStateFolder() {
    std::string folder;
    std::string error;
    // Both failures, no folder and a failed write, fall through to the same log line and notice
    // below.
    if (!EnginePaths::MakeStateFolder(folder)) {
        error = "no state folder";
    } else {
        const std::string path = folder + "/zemabugs-stats.csv";
        if (WriteStatsFiles(path, error)) {
            engine->System_Log("Statistics saved to %s", ShownPath(path).c_str());
            const std::string notice = "Statistics saved to " + path;
            TheHub().ShowNotice(notice);
            return path;
        }
    }
    engine->System_Log("Could not save the statistics: %s", CutReason(error).c_str());
    TheHub().ShowNotice("Could not save the statistics");
    return "";
}

void ResetGameTime() {
    timeControl.Reset();
    TheHub().Statistics().Clear();
}
