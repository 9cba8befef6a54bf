// However the intro ends (its fade, a click, a key, N, F9, or --load), play has begun after it:
// F5 saves the bugs on the field, closing with --autosave saves them, Ctrl+V hatches a bug and
// F9 loads the slot. Each case is the real game binary with a save slot of two bugs; a save goes
// to this game's line of the save history.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/json_reader.h"
#include "core/json_value.h"
#include "stable/population_file.h"
#include "tests/app/game_run.h"

namespace fs = std::filesystem;
using game_run::CaseFolder;
using game_run::Member;
using game_run::ReadText;
using game_run::RunProgram;
using game_run::RunResult;
using game_run::WriteText;

namespace {

// Two long-lived bugs: what the slot holds at the start of every case.
const char* const kSlot = game_run::kTwoBugs;

// After frame 470 every intro has ended, the slowest (its own fade) at frame 457.
constexpr int kAfter = 480;

struct Ending {
    const char* what;
    // Script lines that end the intro, and arguments.
    const char* script;
    std::vector<std::string> args;
    // Bugs on the field once the intro has ended.
    int bugs;
};

struct Check {
    const char* what;
    // Script lines from kAfter on (frames counted from it), and arguments.
    std::vector<std::pair<int, std::string>> script;
    std::vector<std::string> args;
};

const Ending kEndings[] = {
    {"its fade", "", {}, 5},
    {"a click", "1 mouse 10 10\n2 button left down\n3 button left up\n", {}, 5},
    {"a key", "1 key X down\n2 key X up\n", {}, 5},
    {"N", "1 key N down\n3 key N up\n", {}, 5},
    {"F9", "1 key F9 down\n2 key F9 up\n", {}, 2},
    {"load", "", {"--load", "first.json"}, 2},
};

const Check kChecks[] = {
    {"F5 saves", {{0, "key F5 down"}, {1, "key F5 up"}}, {}},
    {"close saves", {{0, "close"}}, {"--autosave"}},
    {"Ctrl+V hatches",
     {{0, "clipboard BQ3AXJ96"},
      {0, "mouse 480 300"},
      {1, "key LCTRL down"},
      {2, "key V down"},
      {3, "key V up"},
      {4, "key LCTRL up"}},
     {}},
    {"F9 loads", {{0, "key F9 down"}, {1, "key F9 up"}}, {}},
};

struct Case {
    std::string what;
    Ending ending;
    Check check;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Ending& ending : kEndings) {
        for (const Check& check : kChecks) {
            cases.push_back({std::string(ending.what) + " then " + check.what, ending, check});
        }
    }
    return cases;
}

JsonValue Parse(const std::string& text) {
    JsonValue value;
    std::string reason;
    EXPECT_TRUE(JsonReader::Parse(text, value, reason)) << reason << "\n" << text;
    return value;
}

std::size_t SlotBugs(const fs::path& slot) {
    PopulationSnapshot snapshot;
    std::string reason;
    EXPECT_TRUE(PopulationFile::Read(ReadText(slot), snapshot, reason)) << reason;
    return snapshot.bugs.size();
}

}  // namespace

class IntroEnding : public ::testing::TestWithParam<Case> {};

TEST_P(IntroEnding, PlayHasBegun) {
    const Case& c = GetParam();
    CaseFolder folder("intro_" + game_run::CaseName(c.what));
    folder.UseGamePack();
    const fs::path data = folder.Home() / "data";
    const fs::path slot = data / "zemabugs" / "population.json";
    fs::create_directories(slot.parent_path());
    WriteText(slot, kSlot);
    WriteText(folder.Work() / "first.json", kSlot);
    std::string script = c.ending.script;
    for (const auto& [frame, line] : c.check.script) {
        script += std::to_string(kAfter + frame) + " " + line + "\n";
    }
    WriteText(folder.Work() / "script.txt", script);
    std::vector<std::string> args = {"--headless", "--seed",     "3",      "--frames", "500",
                                     "--input",    "script.txt", "--dump", "dump.json"};
    args.insert(args.end(), c.ending.args.begin(), c.ending.args.end());
    args.insert(args.end(), c.check.args.begin(), c.check.args.end());
    const RunResult run = RunProgram(folder.Bin() / "zemabugs", args, folder.Work(), folder.Home(),
                                     {"XDG_DATA_HOME=" + data.string()}, 120);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const JsonValue dump = Parse(ReadText(folder.Work() / "dump.json"));
    ASSERT_TRUE(Member(dump, "logo").IsNull()) << "the intro has not ended";
    const std::size_t onField = Member(dump, "bugs").items.size();
    const std::string check = c.check.what;
    if (check == "F5 saves" || check == "close saves") {
        const JsonValue& save = Member(dump, "lastSave");
        ASSERT_FALSE(save.IsNull()) << "nothing was saved; notice: " << Member(dump, "notice").text;
        EXPECT_TRUE(Member(save, "ok").boolean);
        EXPECT_EQ(Member(save, "bugs").text, std::to_string(onField));
        // Saved to this game's line of the history: the slot's own line when F9 loaded it,
        // a line of its own otherwise, which leaves the slot's two bugs alone.
        const std::string saved = Member(save, "path").text;
        EXPECT_EQ(SlotBugs(saved), onField);
        if (std::string(c.ending.what) == "F9") {
            EXPECT_EQ(saved, slot.string());
        } else {
            EXPECT_NE(saved, slot.string());
            EXPECT_EQ(SlotBugs(slot), 2u);
        }
        EXPECT_EQ(onField, static_cast<std::size_t>(c.ending.bugs));
    } else if (check == "Ctrl+V hatches") {
        EXPECT_EQ(onField, static_cast<std::size_t>(c.ending.bugs + 1));
        EXPECT_EQ(Member(dump, "notice").text.rfind("Hatched ", 0), 0u)
            << Member(dump, "notice").text;
    } else {
        const JsonValue& load = Member(dump, "lastLoad");
        ASSERT_FALSE(load.IsNull());
        EXPECT_TRUE(Member(load, "ok").boolean);
        EXPECT_EQ(Member(load, "path").text, slot.string());
        EXPECT_EQ(onField, 2u);
        EXPECT_EQ(Member(dump, "notice").text, "Loaded 2 bugs");
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, IntroEnding, ::testing::ValuesIn(Cases()),
                         game_run::CaseTestName<Case>);
