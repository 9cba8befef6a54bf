/*
 * Turns the player's achievements into JSON text and back, and keeps that text in one file.
 * Loading goes through VersionedJsonFile, which is given FromJson to read the text with; FromJson
 * checks the members into a fresh profile and hands it over only when they hold, so a caller is
 * not left with half a profile. ToJson writes the members that FromJson looks for, so a new one
 * has to be added on both sides. Save is ToJson followed by OutputFile::Write.
 */
#include "stable/player_profile.h"

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/json_builder.h"
#include "core/json_value.h"
#include "engine/output_file.h"
#include "stable/versioned_json_file.h"

namespace {

constexpr VersionedJsonFile::Kind kKind{"zemabugs-profile", "profile", PlayerProfile::kVersion,
                                        PlayerProfileFile::kMaxBytes};
constexpr std::size_t kMaxGoalName = 40;
constexpr std::size_t kMaxBugName = 100;
// Stays below the largest 32-bit int, 2,147,483,647, so ReadColours can narrow a checked
// generation to int without loss.
constexpr int kMaxGeneration = 1000000000;

bool ReadWhole(const JsonValue& value, long long low, long long high, long long& out) {
    return VersionedJsonFile::WholeNumber(value, low, high, out);
}

// Null stands for a bug that would not finish and becomes -1, which ColourJson writes as null
// again. Otherwise the number's literal has to convert as a whole to 0 to 10,000,000 seconds.
bool ReadTime(const JsonValue& value, double& out) {
    if (value.IsNull()) {
        out = -1.0;
        return true;
    }
    if (!value.IsNumber()) {
        return false;
    }
    char* end = nullptr;
    const double parsed = std::strtod(value.text.c_str(), &end);
    // A literal with no digits taken, or with characters left after them, is refused. The test is
    // !(parsed >= 0.0) and not parsed < 0.0, because a NaN fails both comparisons and would slip
    // through the second.
    if (end == value.text.c_str() || *end != '\0' || !(parsed >= 0.0) || parsed > 1.0e7) {
        return false;
    }
    out = parsed;
    return true;
}

// Accepts 1 to 40 characters: "ten-wins" passes, while "Ten wins" fails on its capital letter.
bool GoalNameOk(const std::string& name) {
    if (name.empty() || name.size() > kMaxGoalName) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
            return false;
        }
    }
    return true;
}

// Places each entry by its own number, so the list may come in any order and may leave colours
// out. `read` has to come in with no colour found, since the found flags are what shows a repeat.
// After a failure some entries may already be filled; FromJson then drops the whole profile.
bool ReadColours(const JsonValue& list, PlayerProfile& read, std::string& reason) {
    if (!list.IsArray() || list.items.size() > PlayerProfile::kColours) {
        reason = "colours must be a list of at most 64 entries";
        return false;
    }
    for (const JsonValue& item : list.items) {
        const JsonValue* index = item.Find("colour");
        const JsonValue* bug = item.Find("bug");
        const JsonValue* time = item.Find("time");
        const JsonValue* generation = item.Find("generation");
        long long at = 0;
        long long gen = 0;
        double seconds = -1.0;
        // The number is checked before it indexes the array: 63 is the last one taken, 64 is
        // refused.
        if (index == nullptr || !ReadWhole(*index, 0, PlayerProfile::kColours - 1, at)) {
            reason = "a colour's number must be 0 to 63";
            return false;
        }
        const auto colour = static_cast<std::size_t>(at);
        if (read.colours[colour].found) {
            reason = "colour " + std::to_string(at) + " is listed twice";
            return false;
        }
        // The three members must all be present, and only the time may be null. Each null test
        // stands before the use it guards, so the order of the conditions matters.
        if (bug == nullptr || !bug->IsString() || bug->text.size() > kMaxBugName ||
            generation == nullptr || !ReadWhole(*generation, 1, kMaxGeneration, gen) ||
            time == nullptr || !ReadTime(*time, seconds)) {
            reason = "colour " + std::to_string(at) +
                     " needs a bug's name, a time in seconds (or null) and a generation";
            return false;
        }
        ColourEntry& entry = read.colours[colour];
        entry.found = true;
        entry.bug = bug->text;
        entry.time = seconds;
        entry.generation = static_cast<int>(gen);
    }
    return true;
}

}  // namespace

int PlayerProfile::ColoursFound() const {
    int found = 0;
    for (const ColourEntry& entry : colours) {
        found += entry.found ? 1 : 0;
    }
    return found;
}

// Masking with 3 keeps the two low bits of each gene, so the index stays within 0 to 63 whatever
// is passed. Red 2, green 1 and blue 3 give 32 + 4 + 3 = 39; a red of 5 would count as 1.
int PlayerProfile::ColourIndex(int red, int green, int blue) {
    return (red & 3) * 16 + (green & 3) * 4 + (blue & 3);
}

std::string PlayerProfileFile::Path(const EnginePaths::Environment& env) {
    const std::string folder = EnginePaths::DataFolder(env);
    // Without a data folder the path stays empty instead of becoming "/profile.json" at the root
    // of the file system, and Save refuses an empty path.
    return folder.empty() ? std::string() : folder + "/profile.json";
}

void PlayerProfileFile::ColourJson(JsonBuilder& json, int colour, const ColourEntry& entry,
                                   bool allDigits) {
    json.BeginObject();
    json.Key("colour");
    json.Integer(colour);
    json.Key("bug");
    json.String(entry.bug);
    json.Key("time");
    if (entry.time < 0.0) {
        json.Null();
    } else if (allDigits) {
        json.DoubleAllDigits(entry.time);
    } else {
        json.Double(entry.time);
    }
    json.Key("generation");
    json.Integer(entry.generation);
    json.EndObject();
}

std::string PlayerProfileFile::ToJson(const PlayerProfile& profile) {
    JsonBuilder json;
    json.BeginObject();
    json.NewLine();
    json.Key("format");
    json.String(kKind.format);
    json.NewLine();
    json.Key("version");
    json.Integer(PlayerProfile::kVersion);
    json.NewLine();
    json.Key("medals");
    json.BeginObject();
    // The loop counter is cast to RaceKind and also indexes the arrays, so the enum's values have
    // to run from 0 without gaps.
    for (int kind = 0; kind < kRaceKindCount; ++kind) {
        json.Key(RaceKindName(static_cast<RaceKind>(kind)));
        json.String(MedalName(profile.medals[kind]));
    }
    json.EndObject();
    json.NewLine();
    json.Key("classes");
    json.BeginObject();
    for (int kind = 0; kind < kRaceKindCount; ++kind) {
        json.Key(RaceKindName(static_cast<RaceKind>(kind)));
        json.Integer(profile.classesWon[kind]);
    }
    json.EndObject();
    json.NewLine();
    json.Key("colours");
    json.BeginArray();
    for (int i = 0; i < PlayerProfile::kColours; ++i) {
        const ColourEntry& entry = profile.colours[i];
        // Colours not yet found are left out, which is why each entry carries its own number.
        if (!entry.found) {
            continue;
        }
        json.NewLine();
        ColourJson(json, i, entry, false);
    }
    json.EndArray();
    json.NewLine();
    json.Key("goals");
    json.BeginArray();
    // A std::set is walked in sorted order, so the same goals give the same text whatever order
    // they were reached in.
    for (const std::string& goal : profile.goals) {
        json.String(goal);
    }
    json.EndArray();
    json.NewLine();
    json.Key("raced");
    json.Bool(profile.raced);
    json.EndObject();
    json.text += '\n';
    return json.text;
}

bool PlayerProfileFile::FromJson(std::string_view text, PlayerProfile& profile,
                                 std::string& reason) {
    JsonValue root;
    if (!VersionedJsonFile::Parse(text, kKind, root, reason)) {
        return false;
    }
    // Collects the result apart from `profile`, so that each early return leaves the caller's
    // profile as it was. A member that is absent keeps its default; one that is present must be
    // right.
    PlayerProfile read;
    if (const JsonValue* medals = root.Find("medals")) {
        if (!medals->IsObject()) {
            reason = "medals must be an object";
            return false;
        }
        for (int kind = 0; kind < kRaceKindCount; ++kind) {
            const char* name = RaceKindName(static_cast<RaceKind>(kind));
            const JsonValue* medal = medals->Find(name);
            if (medal != nullptr &&
                (!medal->IsString() || !ParseMedal(medal->text.c_str(), read.medals[kind]))) {
                reason = std::string("the ") + name +
                         " medal must be \"gold\", \"silver\", \"bronze\" or \"none\"";
                return false;
            }
        }
    }
    if (const JsonValue* classes = root.Find("classes")) {
        if (!classes->IsObject()) {
            reason = "classes must be an object";
            return false;
        }
        for (int kind = 0; kind < kRaceKindCount; ++kind) {
            const char* name = RaceKindName(static_cast<RaceKind>(kind));
            // Starts at 0 for each kind, so a kind the file does not name counts as no classes
            // won.
            long long won = 0;
            const JsonValue* count = classes->Find(name);
            if (count != nullptr && !ReadWhole(*count, 0, PlayerProfile::kClassesPerKind, won)) {
                reason = std::string("the ") + name + " classes won must be 0 to 4";
                return false;
            }
            read.classesWon[kind] = static_cast<int>(won);
        }
    }
    if (const JsonValue* colours = root.Find("colours")) {
        if (!ReadColours(*colours, read, reason)) {
            return false;
        }
    }
    if (const JsonValue* goals = root.Find("goals")) {
        if (!goals->IsArray() || goals->items.size() > 100) {
            reason = "goals must be a list of at most 100 names";
            return false;
        }
        for (const JsonValue& goal : goals->items) {
            if (!goal.IsString() || !GoalNameOk(goal.text)) {
                reason = "a goal's name must be a short word of small letters, digits and -";
                return false;
            }
            // A goal listed twice is no error, unlike a colour: the set keeps one of them.
            read.goals.insert(goal.text);
        }
    }
    if (const JsonValue* raced = root.Find("raced")) {
        if (!raced->IsBool()) {
            reason = "raced must be true or false";
            return false;
        }
        read.raced = raced->boolean;
    }
    profile = std::move(read);
    return true;
}

PlayerProfileFile::Loaded PlayerProfileFile::Load(const std::string& path) {
    Loaded loaded;
    const VersionedJsonFile::Outcome outcome =
        VersionedJsonFile::Load(path, kKind, [&loaded](std::string_view text, std::string& why) {
            return FromJson(text, loaded.profile, why);
        });
    loaded.status = outcome.status;
    loaded.reason = outcome.reason;
    loaded.keptAs = outcome.keptAs;
    return loaded;
}

bool PlayerProfileFile::Save(const std::string& path, const PlayerProfile& profile,
                             std::string& error) {
    if (path.empty()) {
        error = "there is no data folder (no HOME)";
        return false;
    }
    std::error_code made;
    // The error_code overload does not throw when the folder cannot be made. Its result is not
    // looked at; the caller gets the outcome of the write.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    return OutputFile::Write(path, ToJson(profile), error);
}
