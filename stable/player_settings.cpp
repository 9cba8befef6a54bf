#include "stable/player_settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/json_builder.h"
#include "core/json_reader.h"
#include "engine/output_file.h"
#include "engine/save_files.h"

namespace {

constexpr float kLowerInBackground = 0.25f;  // about -12 dB
constexpr const char* kFormat = "zemabugs-settings";

bool ReadInt(const JsonValue& value, int low, int high, int& out) {
    if (!value.IsNumber()) {
        return false;
    }
    const std::string& text = value.text;
    int parsed = 0;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    i = negative ? 1 : 0;
    if (i >= text.size() || text.size() > 6) {
        return false;
    }
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        parsed = parsed * 10 + (text[i] - '0');
    }
    parsed = negative ? -parsed : parsed;
    if (parsed < low || parsed > high) {
        return false;
    }
    out = parsed;
    return true;
}

}  // namespace

void PlayerSettings::StepVolume(int steps) {
    volume = std::clamp((volume / kVolumeStep + steps) * kVolumeStep, 0, 100);
}

float PlayerSettings::Gain(bool focused) const {
    if (muted) {
        return 0.0f;
    }
    const float level = static_cast<float>(volume) / 100.0f;
    float gain = level * level;
    if (!focused) {
        gain *= unfocused == UnfocusedSound::Full    ? 1.0f
                : unfocused == UnfocusedSound::Lower ? kLowerInBackground
                                                     : 0.0f;
    }
    return gain;
}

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
    json.String(kFormat);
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
    if (!JsonReader::Parse(text, root, reason, 1000)) {
        return false;
    }
    if (!root.IsObject()) {
        reason = "it is not a JSON object";
        return false;
    }
    const JsonValue* format = root.Find("format");
    if (format == nullptr || !format->IsString() || format->text != kFormat) {
        reason = "it is not a settings file of the game";
        return false;
    }
    int version = 0;
    const JsonValue* versionValue = root.Find("version");
    if (versionValue == nullptr || !ReadInt(*versionValue, 1, 1000000, version)) {
        reason = "its version is missing or not a whole number";
        return false;
    }
    if (version != PlayerSettings::kVersion) {
        reason = "it is of version " + std::to_string(version) + ", this game reads version " +
                 std::to_string(PlayerSettings::kVersion);
        return false;
    }
    PlayerSettings read;
    if (const JsonValue* v = root.Find("volume")) {
        if (!ReadInt(*v, 0, 100, read.volume) || read.volume % PlayerSettings::kVolumeStep != 0) {
            reason = "volume must be 0 to 100 in steps of 10";
            return false;
        }
    }
    const std::pair<const char*, bool*> flags[] = {
        {"muted", &read.muted}, {"ambience", &read.ambience}, {"fullScreen", &read.fullScreen}};
    for (const auto& [key, target] : flags) {
        if (const JsonValue* v = root.Find(key)) {
            if (!v->IsBool()) {
                reason = std::string(key) + " must be true or false";
                return false;
            }
            *target = v->boolean;
        }
    }
    if (const JsonValue* v = root.Find("whenUnfocused")) {
        const UnfocusedSound choices[] = {UnfocusedSound::Full, UnfocusedSound::Lower,
                                          UnfocusedSound::Mute};
        bool known = false;
        for (const UnfocusedSound choice : choices) {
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
    if (const JsonValue* v = root.Find("interfaceScale")) {
        if (!ReadInt(*v, 100, 150, read.interfaceScale) ||
            (read.interfaceScale != 100 && read.interfaceScale != 125 &&
             read.interfaceScale != 150)) {
            reason = "interfaceScale must be 100, 125 or 150";
            return false;
        }
    }
    settings = read;
    return true;
}

PlayerSettingsFile::Loaded PlayerSettingsFile::Load(const std::string& path) {
    Loaded loaded;
    if (path.empty()) {
        return loaded;
    }
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        return loaded;
    }
    std::string text;
    std::string reason;
    if (SaveFiles::ReadText(path, kMaxBytes, text, reason) &&
        FromJson(text, loaded.settings, reason)) {
        loaded.status = Status::Read;
        return loaded;
    }
    loaded.status = Status::Bad;
    loaded.reason = reason;
    loaded.settings = PlayerSettings();
    // Set aside, never deleted: the player may want to look at it.
    const std::string aside = path + ".bad";
    std::filesystem::rename(path, aside, error);
    if (!error) {
        loaded.keptAs = aside;
    }
    return loaded;
}

bool PlayerSettingsFile::Save(const std::string& path, const PlayerSettings& settings,
                              std::string& error) {
    if (path.empty()) {
        error = "there is no settings folder (no HOME)";
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    return OutputFile::Write(path, ToJson(settings), error);
}

bool PlayerSettingsFile::Update(const std::string& path,
                                const std::function<void(PlayerSettings&)>& change,
                                std::string& error) {
    PlayerSettings settings;
    std::error_code missing;
    if (!path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, missing))) {
        std::string text;
        std::string reason;
        if (!SaveFiles::ReadText(path, kMaxBytes, text, reason) ||
            !FromJson(text, settings, reason)) {
            error = "the file there cannot be read (" + reason + ")";
            return false;
        }
    }
    change(settings);
    return Save(path, settings, error);
}
