// PlayerProfile: what a player has achieved across every population and session: the best
// medal per race kind, the race classes won, the colour book and the breeder's goals reached,
// kept in $XDG_DATA_HOME/zemabugs/profile.json (versioned JSON), apart from the populations.
#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "engine/engine_paths.h"

class JsonBuilder;
#include "stable/race_medal.h"
#include "stable/race_result.h"
#include "stable/versioned_json_file.h"

// The first bug of one colour the player bred or hatched.
struct ColourEntry {
    bool found = false;
    std::string bug;
    // Its expected plain-race time in seconds; below 0 when it would not finish.
    double time = -1.0;
    int generation = 0;

    bool operator==(const ColourEntry&) const = default;
};

struct PlayerProfile {
    static constexpr int kVersion = 1;
    static constexpr int kClassesPerKind = 4;
    // Four tints per colour channel: 64 colours.
    static constexpr int kColours = 64;

    std::array<Medal, kRaceKindCount> medals{};
    // Classes won per race kind: they open one after another, so the count says which.
    std::array<int, kRaceKindCount> classesWon{};
    std::array<ColourEntry, kColours> colours{};
    std::set<std::string> goals;
    // The player has raced at least once (with breeding, what ends the first-run hint).
    bool raced = false;

    bool operator==(const PlayerProfile&) const = default;

    int ColoursFound() const;
    // The colour book's index of a bug's colour genes (each 0 to 3): red × 16 + green × 4 + blue.
    static int ColourIndex(int red, int green, int blue);
};

class PlayerProfileFile {
  public:
    static constexpr std::size_t kMaxBytes = 256 * 1024;

    // $XDG_DATA_HOME/zemabugs/profile.json, by the same rules as the save slot's folder; empty
    // when there is no home either.
    static std::string Path(const EnginePaths::Environment& env = EnginePaths::ProcessEnvironment);

    static std::string ToJson(const PlayerProfile& profile);
    // One entry of the colour book as the file and the dump write it: its colour's number, the
    // bug, the time (null when it would not finish) and the generation. The dump writes the
    // time with all its digits, the file in its shortest exact form.
    static void ColourJson(JsonBuilder& json, int colour, const ColourEntry& entry, bool allDigits);
    // False with a reason for anything but a profile of this version whose every field holds
    // what it may; `profile` is then unchanged.
    static bool FromJson(std::string_view text, PlayerProfile& profile, std::string& reason);

    using Status = VersionedJsonFile::Status;
    struct Loaded {
        PlayerProfile profile;
        Status status = Status::Missing;
        std::string reason;
        // Where a bad file was set aside (PATH.bad); empty when it could not be moved, and
        // then the file is never written over.
        std::string keptAs;
    };
    // A missing file gives an empty profile; a bad one too, and is renamed to PATH.bad (never
    // deleted).
    static Loaded Load(const std::string& path);
    // Writes through the safe writer, making the folder when missing.
    static bool Save(const std::string& path, const PlayerProfile& profile, std::string& error);
};
