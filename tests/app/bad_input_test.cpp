// Bad input from outside gets a clear answer from the real game binary: a pack that cannot be
// used stops start-up with "Can't load graphics." and exit code 1, a damaged font leaves one log
// line, and a bad script, frame count or output path gives one line on stderr and exit code 2,
// leaving nothing half written and never showing the pack password. Each case runs in a folder of
// its own with its own copy of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "build_settings.h"
#include "tests/app/game_run.h"

namespace fs = std::filesystem;
using namespace game_run;

namespace {

const fs::path kGame = ZEMA_GAME_PATH;
const fs::path kGamePack = ZEMA_GAME_PACK_PATH;
const fs::path kAssets = ZEMA_ASSETS_DIR;
const fs::path kInstalledPack = fs::path(ZEMA_DATA_INSTALL_DIR) / "Graphics.paq";

constexpr const char* kCantLoad = "Error: Can't load graphics.";
constexpr const char* kFontLine = "Font graphics\\font.fnt has incorrect format.";

std::string GamePackBytes() {
    return ReadText(kGamePack);
}

struct Case {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    // The one line the run must leave on stderr, or the start of it; empty: nothing at all.
    std::string stderrLine;
    // Files the run must leave in work/; no other file may appear anywhere in the case folder.
    std::set<std::string> outputs;
    // The one line the run must leave in the log; empty: no log line at all.
    std::string logLine;
    // Puts the pack and the files of the case in place.
    std::function<void(const CaseFolder&)> prepare;
};

// The whole table: each case is a test of its own, so one that fails leaves the others to run.
std::vector<Case> Cases() {
    const std::vector<std::string> run = ShortRun();
    const auto with = &ShortRun;

    return {
        // The control: good input runs and writes what it was asked to, and nothing else.
        {"good pack and outputs",
         with({"--screenshot", "shot.png", "--dump", "state.json"}),
         0,
         "",
         {"shot.png", "state.json"},
         "",
         UseGamePack},

        // Packs the game cannot use stop start-up with the error box, and exit code 1: a launcher
        // or script sees that the game did not start.
        {"pack missing", run, 1, kCantLoad, {}, "", [](const CaseFolder&) {}},
        {"pack empty",
         run,
         1,
         kCantLoad,
         {},
         "",
         [](const CaseFolder& c) { WriteText(c.Pack(), ""); }},
        {"pack truncated",
         run,
         1,
         kCantLoad,
         {},
         "",
         [](const CaseFolder& c) {
             const std::string bytes = GamePackBytes();
             WriteText(c.Pack(), bytes.substr(0, bytes.size() / 2));
         }},
        {"pack missing its end",
         run,
         1,
         kCantLoad,
         {},
         "",
         [](const CaseFolder& c) {
             const std::string bytes = GamePackBytes();
             WriteText(c.Pack(), bytes.substr(0, bytes.size() - 10));
         }},
        {"pack not an archive",
         run,
         1,
         kCantLoad,
         {},
         "",
         [](const CaseFolder& c) { WriteText(c.Pack(), ReadText(kAssets / "font.fnt")); }},
        {"pack is a folder",
         run,
         1,
         kCantLoad,
         {},
         "",
         [](const CaseFolder& c) { fs::create_directories(c.Pack()); }},
        {"pack made with another password",
         run,
         1,
         kCantLoad,
         {},
         "",
         [](const CaseFolder& c) { c.MakePack([](const fs::path&) {}, "AB12"); }},
        {"pack without the bug image",
         run,
         1,
         kCantLoad,
         {},
         "",
         [](const CaseFolder& c) {
             c.MakePack([](const fs::path& g) { fs::remove(g / "bug.png"); });
         }},

        // A damaged font description costs that font its glyphs and one log line, nothing more.
        {"font description damaged",
         with({"--dump", "state.json"}),
         0,
         kFontLine,
         {"state.json"},
         kFontLine,
         [](const CaseFolder& c) {
             c.MakePack([](const fs::path& g) {
                 std::string text = ReadText(g / "font.fnt");
                 text.replace(0, 9, "[HGEF0NT]");
                 WriteText(g / "font.fnt", text);
             });
         }},

        // Files named on the command line that cannot be used: exit code 2, one line.
        {"input script missing",
         with({"--input", "nowhere.txt"}),
         2,
         "zemabugs: nowhere.txt: cannot read the input script",
         {},
         "",
         UseGamePack},
        {"input script is a folder",
         with({"--input", "script"}),
         2,
         "zemabugs: script: cannot read the input script",
         {},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             fs::create_directories(c.Work() / "script");
         }},
        {"input script with a malformed line",
         with({"--input", "bad.txt"}),
         2,
         "zemabugs: bad.txt:3: expected 'down' or 'up'",
         {},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             WriteText(c.Work() / "bad.txt", "1 key N down\n# fine so far\n2 key N sideways\n");
         }},
        {"input script with binary junk",
         with({"--input", "junk.txt"}),
         2,
         "zemabugs: junk.txt:1: frame must be",
         {},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             WriteText(c.Work() / "junk.txt", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11));
         }},
        {"negative frame count",
         {"--headless", "--frames", "-5"},
         2,
         "zemabugs: bad value for --frames: -5",
         {},
         "",
         UseGamePack},
        {"zero frames",
         {"--headless", "--frames", "0"},
         2,
         "zemabugs: bad value for --frames: 0",
         {},
         "",
         UseGamePack},
        {"huge frame count",
         {"--headless", "--frames", "99999999999999999999999"},
         2,
         "zemabugs: bad value for --frames: 99999999999999999999999",
         {},
         "",
         UseGamePack},
        {"frame count above the limit",
         {"--headless", "--frames", "1000000000001"},
         2,
         "zemabugs: bad value for --frames: 1000000000001",
         {},
         "",
         UseGamePack},
        // --code reads the whole line before it prints, and goes alone.
        {"code with an unknown option after it",
         {"--code", "BQ3AXK9D", "--bogus"},
         2,
         "zemabugs: unknown option: --bogus",
         {},
         "",
         UseGamePack},
        {"code given twice",
         {"--code", "BQ3AXK9D", "--code", "XXXX"},
         2,
         "zemabugs: --code is given twice",
         {},
         "",
         UseGamePack},
        {"code with a run's option",
         {"--code", "BQ3AXK9D", "--headless", "--dump", "state.json"},
         2,
         "zemabugs: --code takes no other option, not --headless",
         {},
         "",
         UseGamePack},
        {"screenshot into a missing folder",
         with({"--screenshot", "no/shot.png"}),
         2,
         "zemabugs: cannot write the screenshot no/shot.png",
         {},
         "",
         UseGamePack},
        {"screenshot onto a folder",
         with({"--screenshot", "shot.png"}),
         2,
         "zemabugs: cannot write the screenshot shot.png",
         {},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             fs::create_directories(c.Work() / "shot.png");
         }},
        {"screenshot below a file",
         with({"--screenshot", "file/shot.png"}),
         2,
         "zemabugs: cannot write the screenshot file/shot.png",
         {},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             WriteText(c.Work() / "file", "x");
         }},
        {"dump into a missing folder",
         with({"--dump", "no/state.json"}),
         2,
         "zemabugs: cannot write the dump no/state.json",
         {},
         "",
         UseGamePack},
        {"dump onto a folder",
         with({"--dump", "state.json"}),
         2,
         "zemabugs: cannot write the dump state.json",
         {},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             fs::create_directories(c.Work() / "state.json");
         }},
    };
}

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class BadInput : public ::testing::TestWithParam<Case> {};

}  // namespace

// Runs one case in a folder of its own.
TEST_P(BadInput, GetsOneClearAnswer) {
    const Case& c = GetParam();
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    ASSERT_TRUE(fs::exists(kGamePack)) << kGamePack;
    if (std::string(c.what) == "pack missing" && fs::exists(kInstalledPack)) {
        GTEST_SKIP() << "an installed pack at " << kInstalledPack << " would be found";
    }
    CaseFolder folder(CaseName(c.what));
    c.prepare(folder);
    if (HasFatalFailure()) {
        return;
    }
    const fs::path root = folder.Root();
    std::set<std::string> before = FilesBelow(root);
    const RunResult r = folder.RunGame(c.args);

    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const std::vector<std::string> errLines = Lines(r.err);
    if (c.stderrLine.empty()) {
        EXPECT_TRUE(r.err.empty()) << r.err;
    } else {
        ASSERT_EQ(errLines.size(), 1u) << r.err;
        EXPECT_TRUE(errLines[0].starts_with(c.stderrLine)) << errLines[0];
    }
    EXPECT_TRUE(r.out.empty()) << r.out;

    const std::vector<std::string> logLines = Lines(ReadText(folder.Log()));
    if (c.logLine.empty()) {
        EXPECT_TRUE(logLines.empty()) << ReadText(folder.Log());
    } else {
        ASSERT_EQ(logLines.size(), 1u) << ReadText(folder.Log());
        EXPECT_NE(logLines[0].find(c.logLine), std::string::npos) << logLines[0];
    }

    // Whatever went wrong, the pack password is never shown.
    const std::string log = ReadText(folder.Log());
    for (const std::string* text : {&r.out, &r.err, &log}) {
        EXPECT_EQ(text->find(ZEMA_DEFAULT_PACK_PASSWORD), std::string::npos) << *text;
    }

    // Nothing new but the outputs asked for, the captured streams and the log: no partial
    // picture or dump, no temporary file, in work/ or anywhere else in the case folder.
    before.insert({"stdout.txt", "stderr.txt", "home/state/zemabugs/zemabugs.log"});
    for (const std::string& output : c.outputs) {
        std::error_code ec;
        EXPECT_GT(fs::file_size(folder.Work() / output, ec), 0u) << output << " " << ec.message();
        before.insert("work/" + output);
    }
    for (const std::string& file : FilesBelow(root)) {
        EXPECT_TRUE(before.contains(file)) << "left behind: " << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(Cases()), CaseTestName<Case>);
