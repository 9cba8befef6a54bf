// The real game binary run as a process: a headless run that saves its last frame, the start-up
// error without usable graphics, and command lines it refuses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <ostream>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "build_settings.h"
#include "tests/app/game_fixture.h"

#include <stb/stb_image.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Runs the binary in `folder` with the arguments (already safe for the shell) and the
// environment settings, without a display, the log, saves and settings kept in the folder
// (never the player's own: a slot there would change what the game shows).
RunResult RunGameProcess(const fs::path& binary, const fs::path& folder,
                         const std::string& arguments, const std::string& environment = {}) {
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    const std::string command =
        "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY" +
        " -u ZEMABUGS_PACK_PASSWORD -u ZEMABUGS_LOG_FILE XDG_STATE_HOME='" +
        (folder / "state").string() + "' XDG_DATA_HOME='" + (folder / "data").string() +
        "' XDG_CONFIG_HOME='" + (folder / "config").string() + "' " + environment + " '" +
        binary.string() + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    return result;
}

}  // namespace

// F12 saves the frame into the pictures folder, writes one log line, and changes nothing in the
// game: the dump of a run with it equals the dump of the same run without it.
TEST(GameProcess, F12SavesAScreenshotAndChangesNothingInTheGame) {
    TempFolder folder;
    const fs::path pictures = folder / "pictures";
    fs::create_directories(pictures);
    std::ofstream(folder / "plain.txt") << "1 key N down\n2 key N up\n";
    std::ofstream(folder / "f12.txt")
        << "1 key N down\n2 key N up\n40 key F12 down\n41 key F12 up\n";
    // A config folder of its own: a user-dirs.dirs file of the real home would win.
    const std::string environment = "XDG_CONFIG_HOME='" + (folder / "config").string() +
                                    "' XDG_PICTURES_DIR='" + pictures.string() + "'";
    const RunResult plain = RunGameProcess(
        ZEMABUGS_BINARY, folder.Path(),
        "--headless --seed 7 --frames 60 --input plain.txt --dump plain.json", environment);
    const RunResult f12 = RunGameProcess(
        ZEMABUGS_BINARY, folder.Path(),
        "--headless --seed 7 --frames 60 --input f12.txt --dump f12.json", environment);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(f12.exitCode, 0) << f12.err;
    // The notice naming the picture is the only difference.
    const std::string plainDump = ReadAll(folder / "plain.json");
    std::string f12Dump = ReadAll(folder / "f12.json");
    const std::string noticeKey = "\"notice\":";
    const std::size_t notice = f12Dump.find(noticeKey);
    ASSERT_NE(notice, std::string::npos) << f12Dump;
    const std::size_t noticeEnd = f12Dump.find("\",\"", notice + noticeKey.size() + 1);
    ASSERT_NE(noticeEnd, std::string::npos) << f12Dump;
    const std::string noticeText =
        f12Dump.substr(notice + noticeKey.size(), noticeEnd + 1 - notice - noticeKey.size());
    f12Dump.replace(notice + noticeKey.size(), noticeText.size(), "null");
    EXPECT_EQ(plainDump, f12Dump);

    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(pictures)) {
        shots.push_back(entry.path());
    }
    ASSERT_EQ(shots.size(), 1u);
    const std::string name = shots[0].filename().string();
    EXPECT_EQ(name.rfind("zemabugs-", 0), 0u) << name;
    EXPECT_EQ(shots[0].extension(), ".png");
    int width = 0;
    int height = 0;
    int channels = 0;
    EXPECT_TRUE(stbi_info(shots[0].c_str(), &width, &height, &channels));
    EXPECT_EQ(width, 960);
    const std::string log = ReadAll(folder / "state" / "zemabugs" / "zemabugs.log");
    EXPECT_NE(log.find("Screenshot saved to"), std::string::npos) << log;
    EXPECT_EQ(noticeText, "\"Screenshot saved to " + shots[0].string() + "\"");
}

// Pictures taken within one second keep apart: each gets a name of its own, none replaces
// another or a picture already there, and each log line names the file written. Pictures
// already stand under the plain names of the next two minutes, so every new one must be
// numbered however slowly the run goes.
TEST(GameProcess, F12SeveralTimesInASecondKeepsEveryPicture) {
    TempFolder folder;
    const fs::path pictures = folder / "pictures";
    fs::create_directories(pictures);
    std::set<std::string> placed;
    const std::time_t start = std::time(nullptr);
    for (std::time_t t = start; t < start + 120; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char name[64];
        std::strftime(name, sizeof name, "zemabugs-%Y%m%d-%H%M%S.png", &local);
        std::ofstream(pictures / name) << "old";
        placed.insert(name);
    }
    std::ofstream(folder / "f12.txt") << "1 key F12 down\n2 key F12 up\n3 key F12 down\n"
                                         "4 key F12 up\n5 key F12 down\n6 key F12 up\n";
    const std::string environment = "XDG_PICTURES_DIR='" + pictures.string() + "'";
    const RunResult run =
        RunGameProcess(ZEMABUGS_BINARY, folder.Path(),
                       "--headless --seed 7 --frames 8 --input f12.txt", environment);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(pictures)) {
        const std::string name = entry.path().filename().string();
        if (placed.contains(name)) {
            EXPECT_EQ(ReadAll(entry.path()), "old") << name;
        } else {
            made.push_back(name);
        }
    }
    ASSERT_EQ(made.size(), 3u);
    const std::string log = ReadAll(folder / "state" / "zemabugs" / "zemabugs.log");
    for (const std::string& name : made) {
        EXPECT_TRUE(name.starts_with("zemabugs-")) << name;
        EXPECT_TRUE(name.ends_with("-2.png") || name.ends_with("-3.png") ||
                    name.ends_with("-4.png"))
            << name;
        EXPECT_NE(log.find("Screenshot saved to " + (pictures / name).string()), std::string::npos)
            << log;
    }
}

TEST(GameProcess, HeadlessRunWritesItsLastFrameAsA960By960Png) {
    TempFolder folder;
    const RunResult run =
        RunGameProcess(ZEMABUGS_BINARY, folder.Path(),
                       "--headless --seed 1 --frames 100 --screenshot shot.png --dump state.json");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    int width = 0;
    int height = 0;
    int channels = 0;
    ASSERT_TRUE(stbi_info((folder / "shot.png").c_str(), &width, &height, &channels));
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 960);
    const std::string dump = ReadAll(folder / "state.json");
    EXPECT_NE(dump.find("\"frame\":100,"), std::string::npos) << dump;
}

struct NoGraphicsCase {
    const char* name;
    bool copyBinary;  // run a copy that has no pack beside it
    const char* environment;
};

void PrintTo(const NoGraphicsCase& c, std::ostream* os) {
    *os << c.name;
}

class GameWithoutGraphics : public ::testing::TestWithParam<NoGraphicsCase> {};

// Without readable images the game says so once and exits with 1, with nothing saved.
TEST_P(GameWithoutGraphics, SaysItCannotLoadGraphicsAndExitsWithOne) {
    TempFolder folder;
    fs::path binary = ZEMABUGS_BINARY;
    if (GetParam().copyBinary) {
        if (fs::exists(fs::path(ZEMA_DATA_INSTALL_DIR) / "Graphics.paq")) {
            GTEST_SKIP() << "an installed pack would be found";
        }
        fs::create_directories(folder / "bin");
        fs::copy_file(binary, folder / "bin/zemabugs");
        binary = folder / "bin/zemabugs";
    }
    const RunResult run = RunGameProcess(
        binary, folder.Path(), "--headless --frames 10 --screenshot shot.png --dump state.json",
        GetParam().environment);
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<std::string> lines = Lines(run.err);
    int errorLines = 0;
    for (const std::string& line : lines) {
        errorLines += line == "Error: Can't load graphics." ? 1 : 0;
    }
    EXPECT_EQ(errorLines, 1) << run.err;
    EXPECT_FALSE(fs::exists(folder / "shot.png"));
    EXPECT_FALSE(fs::exists(folder / "state.json"));
}

INSTANTIATE_TEST_SUITE_P(Causes, GameWithoutGraphics,
                         ::testing::Values(NoGraphicsCase{"NoPack", true, ""},
                                           NoGraphicsCase{"WrongPassword", false,
                                                          "ZEMABUGS_PACK_PASSWORD=QQ99"}),
                         [](const auto& entry) { return std::string(entry.param.name); });

struct BadOptionCase {
    const char* arguments;
    const char* named;  // what the error line must name
};

void PrintTo(const BadOptionCase& c, std::ostream* os) {
    *os << c.arguments;
}

class GameBadOption : public ::testing::TestWithParam<BadOptionCase> {};

// A bad command line stops before any window or file: exit code 2 and one line that names the
// offending option.
TEST_P(GameBadOption, ExitsWithTwoNamingTheOption) {
    TempFolder folder;
    const RunResult run =
        RunGameProcess(ZEMABUGS_BINARY, folder.Path(),
                       std::string(GetParam().arguments) + " --screenshot shot.png");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.empty()) << run.out;
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(GetParam().named), std::string::npos) << run.err;
    int naming = 0;
    for (const std::string& line : lines) {
        naming += line.find(GetParam().named) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(naming, 1) << run.err;
    EXPECT_FALSE(fs::exists(folder / "shot.png"));
}

INSTANTIATE_TEST_SUITE_P(Options, GameBadOption,
                         ::testing::Values(BadOptionCase{"--frobnicate", "--frobnicate"},
                                           BadOptionCase{"--headless --frames", "--frames"},
                                           BadOptionCase{"--headless --frames ten", "--frames"},
                                           BadOptionCase{"--seed -1", "--seed"},
                                           BadOptionCase{"--bugs 0", "--bugs"}));

struct ScreenshotSceneCase {
    const char* script;
    const char* arguments;  // as in docs/screenshots/make_screenshots.sh
    std::vector<std::string> dumpHas;
};

void PrintTo(const ScreenshotSceneCase& c, std::ostream* os) {
    *os << c.script;
}

class ScreenshotScene : public ::testing::TestWithParam<ScreenshotSceneCase> {};

// The README's pictures are made by replaying committed scripts; if the game drifts (other
// random draws, other timing) a script must still show the scene its picture promises.
TEST_P(ScreenshotScene, ScriptStillShowsItsScene) {
    TempFolder folder;
    const fs::path script = fs::path(ZEMA_SOURCE_DIR) / "docs/screenshots" / GetParam().script;
    const RunResult run =
        RunGameProcess(ZEMABUGS_BINARY, folder.Path(),
                       std::string("--headless ") + GetParam().arguments + " --input '" +
                           script.string() + "' --dump state.json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string dump = ReadAll(folder / "state.json");
    for (const std::string& wanted : GetParam().dumpHas) {
        EXPECT_NE(dump.find(wanted), std::string::npos) << wanted << " not in " << dump;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readme, ScreenshotScene,
    ::testing::Values(
        ScreenshotSceneCase{"intro.txt", "--seed 1 --frames 100", {"\"logo\":{\"alpha\":255}"}},
        // The README's first picture: the inspector open on grandchild 14, of 11 and 13.
        ScreenshotSceneCase{
            "birth_card.txt",
            "--seed 4 --bugs 10 --frames 150",
            {"\"overlay\":\"inspector\"", "\"inspector\":{\"id\":14,\"tree\":[11,13,"}},
        ScreenshotSceneCase{"labels.txt",
                            "--seed 4 --bugs 10 --frames 60",
                            {"\"bugCount\":10,", "\"showLabels\":true"}},
        // The hovered bug is number 14, the child of 12 and 8.
        ScreenshotSceneCase{
            "hovered.txt",
            "--seed 4 --frames 60",
            {"\"hoverObject\":14,", "\"number\":14,", "\"parentA\":12,", "\"parentB\":8,"}},
        ScreenshotSceneCase{"stone_race.txt",
                            "--seed 4 --bugs 8 --frames 140",
                            {"\"raceState\":2,", "\"visible\":true,\"active\":true"}}),
    [](const auto& entry) {
        std::string name = entry.param.script;
        return name.substr(0, name.find('.'));
    });
