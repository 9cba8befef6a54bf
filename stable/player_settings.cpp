/*
 * Computes the sound's loudness from the player's choices and keeps those choices in a JSON file.
 * FromJson is driven by two tables, one for whole numbers and one for flags, which join a JSON key
 * to a PlayerSettings member; the background setting is read apart from them. Load, Peek and
 * Update parse through FromJson, and Update ends in Save, which writes ToJson's text. A new number
 * or flag needs a table entry and its lines in ToJson, under the same key.
 */
#include "stable/player_settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/json_builder.h"
#include "core/json_value.h"
#include "engine/output_file.h"

namespace {

constexpr float kLowerInBackground = 0.25f;  // about -12 dB
constexpr VersionedJsonFile::Kind kKind{"zemabugs-settings", "settings file",
                                        PlayerSettings::kVersion, PlayerSettingsFile::kMaxBytes};

// A whole-number setting: within low to high, on a step from low.
struct NumberField {
    const char* key;
    // A pointer to member: FromJson writes through it, so one loop serves all the whole-number
    // settings.
    int PlayerSettings::*target;
    int low;
    int high;
    // Counted from `low`, not from 0, and used as a divisor, so it must not be 0.
    int step;
    // Given as the reason when a value is refused, so it has to change along with the limits and
    // the step.
    const char* rule;
};
constexpr NumberField kNumberFields[] = {
    {"volume", &PlayerSettings::volume, 0, 100, PlayerSettings::kVolumeStep,
     "volume must be 0 to 100 in steps of 10"},
    {"interfaceScale", &PlayerSettings::interfaceScale, 100, 150, 25,
     "interfaceScale must be 100, 125 or 150"},
};

constexpr std::pair<const char*, bool PlayerSettings::*> kFlagFields[] = {
    {"muted", &PlayerSettings::muted},
    {"ambience", &PlayerSettings::ambience},
    {"fullScreen", &PlayerSettings::fullScreen}};

}  // namespace

void PlayerSettings::StepVolume(int steps) {
    // The division drops any part of a step before moving: 70 and one step up give (7 + 1) * 10 =
    // 80, while 75 and one step down give (7 - 1) * 10 = 60. One step up from 100 gives 110, which
    // the clamp brings back to 100.
    volume = std::clamp((volume / kVolumeStep + steps) * kVolumeStep, 0, 100);
}

float PlayerSettings::Gain(bool focused) const {
    if (muted) {
        return 0.0f;
    }
    // At volume 70 the gain is 0.7 * 0.7 = 0.49 with the focus, and 0.49 * 0.25 = 0.1225 without
    // it when the background setting is Lower.
    const float level = static_cast<float>(volume) / 100.0f;
    float gain = level * level;
    if (!focused) {
        gain *= unfocused == UnfocusedSound::Full    ? 1.0f
                : unfocused == UnfocusedSound::Lower ? kLowerInBackground
                                                     : 0.0f;
    }
    return gain;
}

// ToJson writes these words and FromJson compares with them, so changing one makes files that hold
// the old word unreadable. A value outside the enum also comes out as "lower".
const char* UnfocusedSoundName(UnfocusedSound value) {
    switch (value) {
        case UnfocusedSound::Full:
            return "full";
        case UnfocusedSound::Mute:
            return "mute";
        case UnfocusedSound::Lower:
            break;
    }
    return "lower";
}

std::string PlayerSettingsFile::Path(const EnginePaths::Environment& env) {
    const char* config = env("XDG_CONFIG_HOME");
    std::string folder;
    // Only an absolute path counts. An unset, empty or relative XDG_CONFIG_HOME falls through to
    // HOME, which has to pass the same test.
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else if (const char* home = env("HOME"); home != nullptr && home[0] == '/') {
        folder = std::string(home) + "/.config";
    } else {
        return "";
    }
    return folder + "/zemabugs/settings.json";
}

std::string PlayerSettingsFile::ToJson(const PlayerSettings& settings) {
    JsonBuilder json;
    json.BeginObject();
    json.NewLine();
    json.Key("format");
    json.String(kKind.format);
    json.NewLine();
    json.Key("version");
    json.Integer(PlayerSettings::kVersion);
    json.NewLine();
    json.Key("volume");
    json.Integer(settings.volume);
    json.NewLine();
    json.Key("muted");
    json.Bool(settings.muted);
    json.NewLine();
    json.Key("ambience");
    json.Bool(settings.ambience);
    json.NewLine();
    json.Key("whenUnfocused");
    json.String(UnfocusedSoundName(settings.unfocused));
    json.NewLine();
    json.Key("interfaceScale");
    json.Integer(settings.interfaceScale);
    json.NewLine();
    json.Key("fullScreen");
    json.Bool(settings.fullScreen);
    json.EndObject();
    json.text += '\n';
    return json.text;
}

bool PlayerSettingsFile::FromJson(std::string_view text, PlayerSettings& settings,
                                  std::string& reason) {
    JsonValue root;
    if (!VersionedJsonFile::Parse(text, kKind, root, reason)) {
        return false;
    }
    PlayerSettings read;
    for (const NumberField& field : kNumberFields) {
        if (const JsonValue* v = root.Find(field.key)) {
            long long number = 0;
            // The step is tested only on a number already known to be in range. An interfaceScale
            // of 125 gives (125 - 100) % 25 = 0 and passes; 110 leaves 10 and is refused.
            if (!VersionedJsonFile::WholeNumber(*v, field.low, field.high, number) ||
                (number - field.low) % field.step != 0) {
                reason = field.rule;
                return false;
            }
            read.*field.target = static_cast<int>(number);
        }
    }
    for (const auto& [key, target] : kFlagFields) {
        if (const JsonValue* v = root.Find(key)) {
            if (!v->IsBool()) {
                reason = std::string(key) + " must be true or false";
                return false;
            }
            read.*target = v->boolean;
        }
    }
    if (const JsonValue* v = root.Find("whenUnfocused")) {
        const UnfocusedSound choices[] = {UnfocusedSound::Full, UnfocusedSound::Lower,
                                          UnfocusedSound::Mute};
        bool known = false;
        for (const UnfocusedSound choice : choices) {
            // A value that is not a string matches no choice, so it is refused like an unknown
            // word.
            if (v->IsString() && v->text == UnfocusedSoundName(choice)) {
                read.unfocused = choice;
                known = true;
            }
        }
        if (!known) {
            reason = "whenUnfocused must be \"full\", \"lower\" or \"mute\"";
            return false;
        }
    }
    settings = read;
    return true;
}

PlayerSettingsFile::Loaded PlayerSettingsFile::Load(const std::string& path) {
    Loaded loaded;
    const VersionedJsonFile::Outcome outcome =
        VersionedJsonFile::Load(path, kKind, [&loaded](std::string_view text, std::string& why) {
            return FromJson(text, loaded.settings, why);
        });
    loaded.status = outcome.status;
    loaded.reason = outcome.reason;
    loaded.keptAs = outcome.keptAs;
    return loaded;
}

PlayerSettings PlayerSettingsFile::Peek(const std::string& path) {
    PlayerSettings settings;
    // The outcome is not needed: FromJson leaves `settings` at the defaults unless the whole text
    // is good.
    VersionedJsonFile::Read(path, kKind, [&settings](std::string_view text, std::string& why) {
        return FromJson(text, settings, why);
    });
    return settings;
}

bool PlayerSettingsFile::Save(const std::string& path, const PlayerSettings& settings,
                              std::string& error) {
    if (path.empty()) {
        error = "there is no settings folder (no HOME)";
        return false;
    }
    std::error_code made;
    // A folder that cannot be made does not throw here, and its error code is not looked at; the
    // write's own outcome is what the caller gets.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    return OutputFile::Write(path, ToJson(settings), error);
}

bool PlayerSettingsFile::Update(const std::string& path,
                                const std::function<void(PlayerSettings&)>& change,
                                std::string& error) {
    PlayerSettings settings;
    const VersionedJsonFile::Outcome kept =
        VersionedJsonFile::Read(path, kKind, [&settings](std::string_view text, std::string& why) {
            return FromJson(text, settings, why);
        });
    // Stops before `change` runs, since saving now would replace the player's file with the
    // defaults plus this one change.
    if (kept.status == Status::Bad) {
        error = "the file there cannot be read (" + kept.reason + ")";
        return false;
    }
    change(settings);
    return Save(path, settings, error);
}
