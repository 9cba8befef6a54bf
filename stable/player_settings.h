// PlayerSettings: what the player chose and the game keeps between runs: the sound's volume,
// mute and ambience, what is heard while the window is in the background, the interface scale
// and full screen, read from $XDG_CONFIG_HOME/zemabugs/settings.json (versioned JSON).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/engine_paths.h"
#include "stable/versioned_json_file.h"

// What the game sounds like while its window does not have the focus.
enum class UnfocusedSound { Full, Lower, Mute };

struct PlayerSettings {
    static constexpr int kVersion = 1;
    static constexpr int kVolumeStep = 10;

    // Percent, 0 to 100 in steps of 10.
    int volume = 70;
    bool muted = false;
    bool ambience = true;
    UnfocusedSound unfocused = UnfocusedSound::Lower;
    // Percent: 100, 125 or 150.
    int interfaceScale = 100;
    bool fullScreen = false;

    bool operator==(const PlayerSettings&) const = default;

    // One volume step down or up, held within 0 to 100.
    void StepVolume(int steps);
    // The loudness of the sound as a linear gain: 0 when muted, the volume squared (so each
    // step sounds about alike), times the background factor when the window lacks the focus.
    float Gain(bool focused) const;
};

// The words of the file for the background setting: "full", "lower", "mute".
const char* UnfocusedSoundName(UnfocusedSound value);

class PlayerSettingsFile {
  public:
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // $XDG_CONFIG_HOME/zemabugs/settings.json for an absolute XDG_CONFIG_HOME, else
    // ~/.config/zemabugs/settings.json; empty when there is no home either.
    static std::string Path(const EnginePaths::Environment& env = EnginePaths::ProcessEnvironment);

    // The file's text for these settings.
    static std::string ToJson(const PlayerSettings& settings);
    // Reads a file's text. False with a reason for anything but a settings object of this
    // version whose every known field has a value it may have; `settings` is then unchanged.
    // Unknown fields are passed over, and missing ones keep their defaults.
    static bool FromJson(std::string_view text, PlayerSettings& settings, std::string& reason);

    using Status = VersionedJsonFile::Status;
    struct Loaded {
        PlayerSettings settings;
        Status status = Status::Missing;
        // Why a bad file was refused.
        std::string reason;
        // Where a bad file was set aside ("settings.json.bad"); empty when it could not be
        // moved, and then the file is never written over.
        std::string keptAs;
    };
    // Reads the file at start. A missing file gives the defaults; a bad one gives the
    // defaults too, and is renamed to PATH.bad (never deleted) so the next write starts clean.
    static Loaded Load(const std::string& path);
    // The settings a good file holds, else the defaults; moves nothing (a bad file is set
    // aside by Load, with its notice). For what must be known before the game is up.
    static PlayerSettings Peek(const std::string& path);
    // Writes the settings through the safe writer, making the folder when missing.
    static bool Save(const std::string& path, const PlayerSettings& settings, std::string& error);
    // Changes some of the settings in the file as it is now, so that what another part of the
    // game kept there since stays: reads it (a missing file gives the defaults), applies
    // `change` and writes it. A file that is there but cannot be read is left as it is (false).
    static bool Update(const std::string& path, const std::function<void(PlayerSettings&)>& change,
                       std::string& error);
};
