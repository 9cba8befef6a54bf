// Full screen kept in the player's settings, played through the real game binary: F11 turns it
// on and off, the settings keep how it was left (beside the sound's own settings, which stay
// as they were) and the next game opens that way; a seeded replay without --autosave reads the
// file but never writes it, and an unreadable file is never written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/json_reader.h"
#include "core/json_value.h"
#include "tests/app/game_run.h"

namespace fs = std::filesystem;
using game_run::CaseFolder;
using game_run::ParseJson;
using game_run::ReadText;
using game_run::RunResult;
using game_run::WriteText;

namespace {

class FullScreenRun : public ::testing::Test {
  protected:
    FullScreenRun() : folder_(Name()) { folder_.UseGamePack(); }

    static std::string Name() {
        return std::string("full_screen_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    fs::path Settings() const { return folder_.Home() / "config/zemabugs/settings.json"; }
    void UseSettings(const std::string& text) const {
        fs::create_directories(Settings().parent_path());
        WriteText(Settings(), text);
    }
    // A seeded headless run pressing F11 `presses` times; returns the dump's fullScreen.
    bool Run(int presses, const std::vector<std::string>& more = {}) const {
        std::string script;
        for (int i = 0; i < presses; ++i) {
            const std::string at = std::to_string(5 + 4 * i);
            script += at + " key F11 down\n" + at + " key F11 up\n";
        }
        WriteText(folder_.Work() / "script.txt", script);
        std::vector<std::string> args = {"--headless", "--seed", "3",      "--input",  "script.txt",
                                         "--frames",   "30",     "--dump", "dump.json"};
        args.insert(args.end(), more.begin(), more.end());
        const RunResult run =
            folder_.RunGame(args,
                            {"XDG_CONFIG_HOME=" + (folder_.Home() / "config").string(),
                             "XDG_DATA_HOME=" + (folder_.Home() / "data").string()},
                            120);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const JsonValue dump = ParseJson(ReadText(folder_.Work() / "dump.json"));
        const JsonValue* fullScreen = dump.Find("fullScreen");
        EXPECT_TRUE(fullScreen != nullptr && fullScreen->IsBool());
        return fullScreen != nullptr && fullScreen->boolean;
    }
    bool KeptFullScreen() const {
        const JsonValue kept = ParseJson(ReadText(Settings()));
        const JsonValue* fullScreen = kept.Find("fullScreen");
        EXPECT_NE(fullScreen, nullptr);
        return fullScreen != nullptr && fullScreen->boolean;
    }

    CaseFolder folder_;
};

}  // namespace

TEST_F(FullScreenRun, F11IsKeptForTheNextGameBesideTheSoundsSettings) {
    UseSettings(R"({"format":"zemabugs-settings","version":1,"volume":30,"interfaceScale":125})");
    EXPECT_TRUE(Run(1, {"--autosave"}));
    EXPECT_TRUE(KeptFullScreen());
    const JsonValue kept = ParseJson(ReadText(Settings()));
    EXPECT_EQ(kept.Find("volume")->text, "30");
    EXPECT_EQ(kept.Find("interfaceScale")->text, "125");
    // The next game opens full screen; F11 twice leaves it so, and the file as it was.
    const std::string before = ReadText(Settings());
    EXPECT_TRUE(Run(0, {"--autosave"}));
    EXPECT_TRUE(Run(2, {"--autosave"}));
    EXPECT_EQ(ReadText(Settings()), before);
    // Once more turns it off, for this game and the next.
    EXPECT_FALSE(Run(1, {"--autosave"}));
    EXPECT_FALSE(KeptFullScreen());
    EXPECT_FALSE(Run(0, {"--autosave"}));
}

TEST_F(FullScreenRun, ASeededReplayReadsTheSettingButNeverWritesIt) {
    EXPECT_TRUE(Run(1));
    EXPECT_FALSE(fs::exists(Settings()));
    UseSettings(R"({"format":"zemabugs-settings","version":1,"fullScreen":true})");
    const std::string before = ReadText(Settings());
    EXPECT_TRUE(Run(0));
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(ReadText(Settings()), before);
}

TEST_F(FullScreenRun, AnUnreadableSettingsFileIsNeverWrittenOver) {
    // A damaged file that cannot be set aside (a folder stands where it would go): the game
    // opens in a window and F11 works, but the file stays as it was.
    const std::string bad = R"({"format":"zemabugs-settings","version":1,"fullScreen":"yes"})";
    UseSettings(bad);
    fs::create_directories(Settings().string() + ".bad/keep");
    EXPECT_TRUE(Run(1, {"--autosave"}));
    EXPECT_EQ(ReadText(Settings()), bad);
}
