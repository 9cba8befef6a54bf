/*
 * Keeps the scale of panels and texts as a percentage and passes it to the hub's painter. Start
 * loads it from the settings file, BeforeFrame changes it on a key press, and Apply hands the new
 * value over. Start must come first, since BeforeFrame uses the hub and the settings path it
 * stores.
 */
#include "app/scale_addition.h"

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "core/json_builder.h"
#include "stable/player_settings.h"
#include "ui/interface_scale.h"
#include "ui/key_table.h"
#include "ui/panel_painter.h"

void ScaleAddition::Start(GameHub& hub) {
    hub_ = &hub;
    settingsPath_ = PlayerSettingsFile::Path();
    // The sound has read the file first and set a damaged one aside with a notice: what is
    // left is a good file or none.
    percent_ = PlayerSettingsFile::Load(settingsPath_).settings.interfaceScale;
    Apply();
}

// Without a hub or a painter nothing is handed over, but percent_ keeps its value.
void ScaleAddition::Apply() {
    if (hub_ != nullptr && hub_->Painter() != nullptr) {
        hub_->Painter()->SetScale(percent_);
    }
}

void ScaleAddition::BeforeFrame() {
    const KeyBinding& scale = KeyTable::Of(KeyAction::InterfaceScale);
    int wanted = percent_;
    if (engine->Input_KeyDownWithCtrl(scale.key)) {
        wanted = InterfaceScale::Larger(percent_);
    } else if (engine->Input_KeyDownWithCtrl(scale.otherKey)) {
        wanted = InterfaceScale::Smaller(percent_);
    } else if (engine->Input_KeyDownWithCtrl(KeyTable::KeyOf(KeyAction::InterfaceReset))) {
        wanted = InterfaceScale::kNormal;
    } else {
        return;
    }
    // When the key changes nothing, such as a reset at the normal scale, nothing is written, yet
    // the notice below still shows.
    if (wanted != percent_) {
        percent_ = wanted;
        Apply();
        const int kept = percent_;
        std::string error;
        if (!PlayerSettingsFile::Update(
                settingsPath_, [kept](PlayerSettings& settings) { settings.interfaceScale = kept; },
                error)) {
            engine->System_Log("Could not keep the interface scale in %s: %s",
                               settingsPath_.c_str(), error.c_str());
        }
    }
    hub_->ShowNotice("Panels and texts at " + std::to_string(percent_) + "%");
}

void ScaleAddition::Dump(JsonBuilder& json) {
    json.Key("interfaceScale");
    json.Integer(percent_);
}
