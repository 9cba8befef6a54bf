/*
 * Compares the engine's windowed state with the last one before each frame and writes a change to
 * the settings. Start takes the current mode as the baseline, so opening in full screen counts as
 * no change.
 */
#include "app/screen_addition.h"

#include "app/game_globals.h"
#include "core/json_builder.h"
#include "stable/player_settings.h"

namespace {

bool FullScreenNow() {
    return engine != nullptr && !engine->System_GetStateBool(HGE_STATE_WINDOWED);
}

}  // namespace

void ScreenAddition::Start(GameHub& /*hub*/) {
    settingsPath_ = PlayerSettingsFile::Path();
    fullScreen_ = FullScreenNow();
}

void ScreenAddition::BeforeFrame() {
    const bool now = FullScreenNow();
    if (now == fullScreen_) {
        return;
    }
    // Updated even when nothing is written, so the dump follows the screen and a failed write is
    // not tried again every frame.
    fullScreen_ = now;
    if (!keep_) {
        return;
    }
    // Only full screen: the sound and the interface scale in the same file are others'.
    std::string error;
    if (!PlayerSettingsFile::Update(
            settingsPath_, [now](PlayerSettings& settings) { settings.fullScreen = now; }, error)) {
        engine->System_Log("Could not keep full screen in %s: %s", settingsPath_.c_str(),
                           error.c_str());
    }
}

void ScreenAddition::Dump(JsonBuilder& json) {
    json.Key("fullScreen");
    json.Bool(fullScreen_);
}
