// The player's settings file: where it lives, what it holds and reads back, every bad file
// refused with a reason, a bad file replaced by the defaults and set aside rather than lost,
// and the volume steps and gain the sound takes from it.
#include "stable/player_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A path that cannot be opened gives an empty string, the same as an empty file, so a test that
// needs the file to exist has to compare against text that is not empty.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    // Streaming the buffer copies every character as it stands; reading with >> into a string
    // would skip blanks and stop at the first one.
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and a Load on
// the next line sees the whole text. It does not create folders: the parent must exist already,
// and a failed open is not reported here.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// A folder of its own for each test, removed after it.
class SettingsFolder : public ::testing::Test {
  protected:
    // The folder is named after the running test, so tests of this fixture run side by side in
    // separate processes do not touch each other's files.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zema_settings_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that died before TearDown may have left; removing a folder that is not
        // there is no error.
        fs::remove_all(folder_);
        // Makes the outer folder only. The "zemabugs" folder inside Path() stays absent, so a test
        // that saves also proves that Save creates it, and a test that writes by hand must create
        // it first.
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path Path() const { return folder_ / "zemabugs" / "settings.json"; }

    fs::path folder_;
};

}  // namespace

// One environment and the path it must lead to. A variable left out of env is unset, and an empty
// path means there is no place for the file.
struct PathCase {
    const char* what;
    std::map<std::string, std::string> env;
    const char* path;
};

class SettingsPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SettingsPath, FollowsTheConfigFolderRules) {
    const auto& env = GetParam().env;
    // Path asks for variables through a function shaped like getenv, so the test supplies an
    // environment without changing the process's own. The returned pointer stays valid because env
    // refers to the test's parameter, which outlives the call.
    const std::string path = PlayerSettingsFile::Path([&](const char* name) -> const char* {
        const auto found = env.find(name);
        return found != env.end() ? found->second.c_str() : nullptr;
    });
    EXPECT_EQ(path, GetParam().path);
}

// A relative folder counts as unset: XDG_CONFIG_HOME "c" is passed over and HOME "/h" gives
// /h/.config/zemabugs/settings.json, while a relative HOME with nothing else gives the empty path.
INSTANTIATE_TEST_SUITE_P(
    Environments, SettingsPath,
    ::testing::Values(PathCase{"config",
                               {{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}},
                               "/c/zemabugs/settings.json"},
                      PathCase{"home", {{"HOME", "/h"}}, "/h/.config/zemabugs/settings.json"},
                      PathCase{"relative_config",
                               {{"XDG_CONFIG_HOME", "c"}, {"HOME", "/h"}},
                               "/h/.config/zemabugs/settings.json"},
                      PathCase{"nothing", {}, ""}, PathCase{"relative_home", {{"HOME", "h"}}, ""}),
    [](const ::testing::TestParamInfo<PathCase>& param) { return std::string(param.param.what); });

TEST_F(SettingsFolder, AFirstChangeCreatesTheFileAndItReadsBackTheSame) {
    ASSERT_FALSE(fs::exists(Path()));
    const PlayerSettingsFile::Loaded missing = PlayerSettingsFile::Load(Path().string());
    EXPECT_EQ(missing.status, PlayerSettingsFile::Status::Missing);
    EXPECT_EQ(missing.settings, PlayerSettings());
    EXPECT_FALSE(fs::exists(Path()));  // reading creates nothing

    // Each field is set by hand, and a field left at its default would compare equal after loading
    // even if Save never wrote it. A new setting needs a line here for its round trip to be
    // tested.
    PlayerSettings changed;
    changed.volume = 30;
    changed.muted = true;
    changed.ambience = false;
    changed.unfocused = UnfocusedSound::Mute;
    changed.interfaceScale = 125;
    changed.fullScreen = true;
    std::string error;
    ASSERT_TRUE(PlayerSettingsFile::Save(Path().string(), changed, error)) << error;
    const std::string text = Read(Path());
    // Looks at the raw text because the round trip below would also pass if Save and Load agreed
    // on some other version number.
    EXPECT_NE(text.find("\"version\":1"), std::string::npos) << text;
    const PlayerSettingsFile::Loaded loaded = PlayerSettingsFile::Load(Path().string());
    EXPECT_EQ(loaded.status, PlayerSettingsFile::Status::Read);
    EXPECT_EQ(loaded.settings, changed);
}

TEST(PlayerSettingsJson, MissingFieldsKeepTheirDefaultsAndUnknownOnesArePassedOver) {
    PlayerSettings settings;
    std::string reason;
    ASSERT_TRUE(PlayerSettingsFile::FromJson(
        R"({"format":"zemabugs-settings","version":1,"muted":true,"colour":"blue"})", settings,
        reason))
        << reason;
    EXPECT_TRUE(settings.muted);
    EXPECT_EQ(settings.volume, PlayerSettings().volume);
    EXPECT_TRUE(settings.ambience);
}

// The reason is a fragment searched for in the message, so the wording around it may change
// without breaking the case.
struct BadSettings {
    const char* what;
    const char* text;
    const char* reason;
};

class PlayerSettingsRefuse : public ::testing::TestWithParam<BadSettings> {};

TEST_P(PlayerSettingsRefuse, WithAReasonAndLeavesTheSettingsAlone) {
    PlayerSettings settings;
    // Gives the object a state of its own before the call, so the last comparison covers settings
    // the caller already had and not just a fresh object.
    settings.volume = 40;
    const PlayerSettings before = settings;
    std::string reason;
    EXPECT_FALSE(PlayerSettingsFile::FromJson(GetParam().text, settings, reason));
    EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
    EXPECT_EQ(settings, before);
}

// Holds the members each valid file starts with, without braces: a case adds "{" before and its
// own member and "}" after. It is a macro because the compiler joins only neighbouring literals
// into one string.
#define HEAD R"("format":"zemabugs-settings","version":1)"
// Volume must be a whole number, a multiple of ten and at most 100: 110 is on a step but too loud,
// 75 is in range but off the step, and 7e1 equals 70 yet is refused for how it is written.
INSTANTIATE_TEST_SUITE_P(
    Files, PlayerSettingsRefuse,
    ::testing::Values(
        BadSettings{"empty", "", "ends too soon"}, BadSettings{"not_json", "volume = 70", "line 1"},
        BadSettings{"array", "[1,2]", "not a JSON object"},
        BadSettings{"other_file", R"({"format":"zemabugs-population","version":1})",
                    "not a settings file"},
        BadSettings{"no_version", R"({"format":"zemabugs-settings"})", "version is missing"},
        BadSettings{"newer_version", R"({"format":"zemabugs-settings","version":2})",
                    "of version 2"},
        BadSettings{"volume_too_loud", "{" HEAD R"(,"volume":110})", "volume must be"},
        BadSettings{"volume_off_step", "{" HEAD R"(,"volume":75})", "volume must be"},
        BadSettings{"volume_negative", "{" HEAD R"(,"volume":-10})", "volume must be"},
        BadSettings{"volume_fraction", "{" HEAD R"(,"volume":7e1})", "volume must be"},
        BadSettings{"volume_text", "{" HEAD R"(,"volume":"70"})", "volume must be"},
        BadSettings{"muted_number", "{" HEAD R"(,"muted":1})", "muted must be true or false"},
        BadSettings{"ambience_null", "{" HEAD R"(,"ambience":null})", "ambience must be"},
        BadSettings{"unfocused_word", "{" HEAD R"(,"whenUnfocused":"quiet"})",
                    "whenUnfocused must be"},
        BadSettings{"scale_odd", "{" HEAD R"(,"interfaceScale":110})", "interfaceScale must be"},
        BadSettings{"repeated_key", "{" HEAD R"(,"muted":true,"muted":false})", "line 1"}),
    [](const ::testing::TestParamInfo<BadSettings>& param) {
        return std::string(param.param.what);
    });
#undef HEAD

TEST_F(SettingsFolder, ABadFileGivesTheDefaultsAndIsSetAsideNotLost) {
    fs::create_directories(Path().parent_path());
    // 55 lies within 0 to 100 but is no multiple of ten, so the text parses and fails on its value
    // alone.
    Write(Path(), R"({"format":"zemabugs-settings","version":1,"volume":55})");
    const PlayerSettingsFile::Loaded loaded = PlayerSettingsFile::Load(Path().string());
    EXPECT_EQ(loaded.status, PlayerSettingsFile::Status::Bad);
    EXPECT_NE(loaded.reason.find("volume"), std::string::npos);
    EXPECT_EQ(loaded.settings, PlayerSettings());
    // The name is the full path with ".bad" added, so settings.json becomes settings.json.bad in
    // the same folder. The checks below show a move and not a copy: the old path is free and the
    // text is unchanged.
    EXPECT_EQ(loaded.keptAs, Path().string() + ".bad");
    EXPECT_FALSE(fs::exists(Path()));
    EXPECT_EQ(Read(loaded.keptAs), R"({"format":"zemabugs-settings","version":1,"volume":55})");
}

TEST_F(SettingsFolder, AFolderInThePlaceOfTheFileIsBadAndNeverWrittenThrough) {
    // Creating the full path makes settings.json itself a folder.
    fs::create_directories(Path());
    const PlayerSettingsFile::Loaded loaded = PlayerSettingsFile::Load(Path().string());
    EXPECT_EQ(loaded.status, PlayerSettingsFile::Status::Bad);
    EXPECT_EQ(loaded.settings, PlayerSettings());
    std::string error;
    // Set aside, the place is free again for the next change.
    EXPECT_TRUE(fs::is_directory(Path().string() + ".bad"));
    EXPECT_TRUE(PlayerSettingsFile::Save(Path().string(), PlayerSettings(), error)) << error;
}

TEST_F(SettingsFolder, AFileTooLargeIsRefusedUnread) {
    fs::create_directories(Path().parent_path());
    // One byte over the limit. Blanks alone are no JSON either, so only the word "larger" in the
    // reason shows that the size was what refused the file.
    Write(Path(), std::string(PlayerSettingsFile::kMaxBytes + 1, ' '));
    const PlayerSettingsFile::Loaded loaded = PlayerSettingsFile::Load(Path().string());
    EXPECT_EQ(loaded.status, PlayerSettingsFile::Status::Bad);
    EXPECT_NE(loaded.reason.find("larger"), std::string::npos) << loaded.reason;
}

// The argument counts steps of ten, not points: from 100, -3 gives 70, and -20 would give -130 and
// is held at 0.
TEST(PlayerSettingsVolume, StepsByTenWithinZeroAndAHundred) {
    PlayerSettings settings;
    settings.volume = 90;
    settings.StepVolume(1);
    EXPECT_EQ(settings.volume, 100);
    settings.StepVolume(1);
    EXPECT_EQ(settings.volume, 100);
    settings.StepVolume(-3);
    EXPECT_EQ(settings.volume, 70);
    settings.StepVolume(-20);
    EXPECT_EQ(settings.volume, 0);
    EXPECT_EQ(settings.Gain(true), 0.0f);
}

TEST(PlayerSettingsVolume, TheGainFollowsVolumeMuteAndFocus) {
    PlayerSettings settings;
    settings.volume = 50;
    // Half volume gives a quarter of the gain, 0.5 times 0.5, and not half of it. The argument
    // tells whether the window has the focus.
    EXPECT_FLOAT_EQ(settings.Gain(true), 0.25f);
    settings.unfocused = UnfocusedSound::Full;
    EXPECT_FLOAT_EQ(settings.Gain(false), 0.25f);
    settings.unfocused = UnfocusedSound::Lower;
    // Only the bounds are checked, louder than silence and quieter than with focus, so the exact
    // reduction can be tuned without touching this test.
    EXPECT_GT(settings.Gain(false), 0.0f);
    EXPECT_LT(settings.Gain(false), 0.25f);
    settings.unfocused = UnfocusedSound::Mute;
    EXPECT_EQ(settings.Gain(false), 0.0f);
    // With focus the unfocused choice has no effect, so the zero below comes from muted alone.
    settings.muted = true;
    EXPECT_EQ(settings.Gain(true), 0.0f);
}
