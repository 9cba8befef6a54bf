// Races that tell the truth, history that lasts and names of the player's own, played through
// the real game binary: a race won by dragging is shown as assisted and sets nothing, one run
// alone sets the record; the statistics come back whole after a save and a load, without the
// samples of the bugs a load replaced; a name typed by script survives a save and a load and
// shows in the banner; names the fonts cannot draw are refused with a notice; and the
// inspector says where a bug came from and shows the ancestor clicked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/json_reader.h"
#include "core/json_value.h"
#include "tests/app/game_run.h"
#include "tests/support/reference_picture.h"

namespace fs = std::filesystem;
using game_run::CaseFolder;
using game_run::ParseJson;
using game_run::ReadText;
using game_run::RequiredMember;
using game_run::RunProgram;
using game_run::RunResult;
using game_run::WriteText;

namespace {

using game_run::kTwoBugs;

// A click that hurries the intro on; a loaded population comes at its end (frame 13).
const std::string kSkipIntro = "1 mouse 10 10\n2 button left down\n3 button left up\n";
// The inspector opened on Tavo, where the file put him.
const std::string kInspectTavo = "20 mouse 300 500\n22 key I down\n23 key I up\n";

// The bug of that id in a dump's list.
const JsonValue& BugOf(const JsonValue& dump, int id) {
    static const JsonValue kNull;
    for (const JsonValue& bug : RequiredMember(dump, "bugs").items) {
        if (RequiredMember(bug, "id").text == std::to_string(id)) {
            return bug;
        }
    }
    ADD_FAILURE() << "no bug " << id;
    return kNull;
}

// Plays the game in the case folder (data home inside it) with the script; returns the dump.
JsonValue Play(const CaseFolder& folder, std::vector<std::string> args, const std::string& script,
               const std::string& seed = "11") {
    WriteText(folder.Work() / "script.txt", script);
    args.insert(args.begin(),
                {"--headless", "--seed", seed, "--input", "script.txt", "--dump", "dump.json"});
    const RunResult run = RunProgram(folder.Bin() / "zemabugs", args, folder.Work(), folder.Home(),
                                     {"XDG_DATA_HOME=" + (folder.Home() / "data").string()}, 120);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ParseJson(ReadText(folder.Work() / "dump.json"));
}

std::string Banner(const JsonValue& dump) {
    std::string text;
    for (const JsonValue& line : RequiredMember(dump, "banner").items) {
        text += line.text + "\n";
    }
    return text;
}

}  // namespace

// After the line-up the bugs stand on the start line, Tavo at the left end (x 64) and Mirek at
// the right (x 896). Mirek, the slow one, is carried over the finish line in the drag case.
TEST(AssistedRun, ARaceWonByDraggingSetsNothingAndOneRunAloneSetsTheRecord) {
    const struct {
        const char* what;
        std::string script;
        const char* frames;
        bool assisted;
        int winner;
    } cases[] = {
        {"Mirek dragged over the finish line",
         "50 key R down\n51 key R up\n60 mouse 896 890\n61 button left down\n62 mouse 896 500\n"
         "63 mouse 896 40\n64 button left up\n65 mouse 10 10\n",
         "100", true, 7},
        {"Mirek dragged before the line-up only",
         "40 mouse 600 500\n41 button left down\n42 mouse 700 500\n43 button left up\n"
         "44 mouse 10 10\n50 key R down\n51 key R up\n",
         "400", false, 4},
        {"no hand in the race", "50 key R down\n51 key R up\n", "400", false, 4},
    };
    for (const auto& c : cases) {
        CaseFolder folder("assisted_" + game_run::CaseName(c.what));
        folder.UseGamePack();
        WriteText(folder.Work() / "two.json", kTwoBugs);
        const JsonValue dump =
            Play(folder, {"--load", "two.json", "--frames", c.frames}, kSkipIntro + c.script);
        const JsonValue& race = RequiredMember(dump, "lastRace");
        ASSERT_TRUE(race.IsObject()) << c.what;
        EXPECT_FALSE(RequiredMember(race, "stopped").boolean) << c.what;
        EXPECT_EQ(RequiredMember(race, "winner").text, std::to_string(c.winner)) << c.what;
        EXPECT_EQ(RequiredMember(race, "assisted").boolean, c.assisted) << c.what;
        const JsonValue& record = RequiredMember(RequiredMember(dump, "records"), "plain");
        const JsonValue& winner = BugOf(dump, c.winner);
        const JsonValue& stats = RequiredMember(dump, "stats");
        if (c.assisted) {
            // Shown, but no record, win, podium, race or best time; nor in the statistics.
            EXPECT_TRUE(record.IsNull()) << c.what;
            EXPECT_NE(Banner(dump).find("Race assisted: no record, win or podium"),
                      std::string::npos)
                << Banner(dump);
            EXPECT_EQ(Banner(dump).find("New record!"), std::string::npos) << Banner(dump);
            EXPECT_EQ(RequiredMember(winner, "wins").text, "1") << c.what;
            EXPECT_EQ(RequiredMember(winner, "races").text, "3") << c.what;
            EXPECT_EQ(RequiredMember(winner, "bestTime").text, "9.5") << c.what;
            EXPECT_EQ(RequiredMember(BugOf(dump, 4), "races").text, "0") << c.what;
            EXPECT_TRUE(RequiredMember(stats, "races").items.empty()) << c.what;
        } else {
            ASSERT_TRUE(record.IsObject()) << c.what;
            EXPECT_EQ(RequiredMember(record, "id").text, "4") << c.what;
            EXPECT_EQ(RequiredMember(winner, "wins").text, "1") << c.what;
            EXPECT_EQ(RequiredMember(stats, "races").items.size(), 1u) << c.what;
        }
    }
}

// Save, close, load in a new run: the graphs' samples and the race history are those before.
TEST(HistoryRun, SamplesAndRacesComeBackAfterASaveAndALoad) {
    CaseFolder folder("history_save_and_load");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const JsonValue before = Play(
        folder,
        {"--load", "two.json", "--frames", "700", "--save", "kept.json", "--stats", "before.csv"},
        kSkipIntro + "50 key R down\n51 key R up\n");
    const JsonValue& statsBefore = RequiredMember(before, "stats");
    ASSERT_EQ(RequiredMember(statsBefore, "races").items.size(), 1u);
    ASSERT_EQ(RequiredMember(statsBefore, "samples").text, "14");

    // The new run ends before its first sampling after the load (frame 50).
    const JsonValue after =
        Play(folder, {"--load", "kept.json", "--frames", "20", "--stats", "after.csv"}, kSkipIntro,
             "12");
    const JsonValue& statsAfter = RequiredMember(after, "stats");
    EXPECT_EQ(RequiredMember(statsAfter, "loadedSamples").text, "14");
    EXPECT_EQ(ReadText(folder.Work() / "after.csv"), ReadText(folder.Work() / "before.csv"));
    EXPECT_EQ(ReadText(folder.Work() / "after-races.csv"),
              ReadText(folder.Work() / "before-races.csv"));
    EXPECT_EQ(RequiredMember(RequiredMember(statsAfter, "races").items[0], "endFrame").text,
              RequiredMember(RequiredMember(statsBefore, "races").items[0], "endFrame").text);

    // Played on, the series goes on after the saved frame 700, not from the new run's 50.
    const JsonValue later =
        Play(folder, {"--load", "kept.json", "--frames", "60"}, kSkipIntro, "12");
    const JsonValue& last = RequiredMember(RequiredMember(later, "stats"), "last");
    EXPECT_EQ(RequiredMember(last, "firstFrame").text, "737");
    EXPECT_EQ(RequiredMember(RequiredMember(later, "stats"), "samples").text, "15");
}

// F9 in a run that began with random bugs: their samples go, the saved ones come.
TEST(HistoryRun, ALoadDropsTheSamplesOfTheBugsItReplaced) {
    CaseFolder folder("history_load_replaces");
    folder.UseGamePack();
    const std::string saveAt300 = kSkipIntro + "301 key F5 down\n302 key F5 up\n";
    Play(folder, {"--frames", "303", "--stats", "saved.csv"}, saveAt300, "5");
    const std::string loadAt300 = kSkipIntro + "301 key F9 down\n302 key F9 up\n";
    const JsonValue loaded =
        Play(folder, {"--frames", "303", "--stats", "loaded.csv"}, loadAt300, "6");
    EXPECT_TRUE(RequiredMember(RequiredMember(loaded, "lastLoad"), "ok").boolean);
    EXPECT_EQ(RequiredMember(RequiredMember(loaded, "stats"), "loadedSamples").text, "6");
    EXPECT_EQ(ReadText(folder.Work() / "loaded.csv"), ReadText(folder.Work() / "saved.csv"));
}

// A name typed by script is kept in the file, comes back with a load and names the winner.
TEST(NamesRun, ATypedNameSurvivesASaveAndALoadAndShowsInTheBanner) {
    CaseFolder folder("names_typed");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const std::string naming = kSkipIntro + kInspectTavo +
                               "25 key F2 down\n26 key F2 up\n27 text Blaze\n"
                               "28 key ENTER down\n29 key ENTER up\n32 key ESCAPE down\n"
                               "33 key ESCAPE up\n34 mouse 10 10\n";
    const JsonValue named =
        Play(folder, {"--load", "two.json", "--frames", "40", "--save", "named.json"}, naming);
    EXPECT_EQ(RequiredMember(BugOf(named, 4), "name").text, "Blaze");
    EXPECT_TRUE(RequiredMember(BugOf(named, 4), "customName").boolean);
    EXPECT_FALSE(RequiredMember(BugOf(named, 7), "customName").boolean);
    EXPECT_EQ(RequiredMember(named, "notice").text, "Tavo is now called Blaze");
    const std::string file = ReadText(folder.Work() / "named.json");
    EXPECT_NE(file.find("\"name\":\"Blaze\",\"code\""), std::string::npos) << file;
    EXPECT_NE(file.find("\"customName\":true}"), std::string::npos) << file;

    const JsonValue raced =
        Play(folder, {"--load", "named.json", "--frames", "260", "--screenshot", "banner.png"},
             kSkipIntro + "50 key R down\n51 key R up\n");
    EXPECT_EQ(RequiredMember(BugOf(raced, 4), "name").text, "Blaze");
    EXPECT_TRUE(RequiredMember(BugOf(raced, 4), "customName").boolean);
    EXPECT_EQ(Banner(raced).rfind("Winner: Blaze (gen 1) in ", 0), 0u) << Banner(raced);
    EXPECT_EQ(
        RequiredMember(RequiredMember(RequiredMember(raced, "records"), "plain"), "name").text,
        "Blaze");
    ExpectLooksLikeReference(folder.Work() / "banner.png",
                             fs::path(ZEMA_SOURCE_DIR) / "tests/data/app/named_winner_banner.png",
                             PictureTolerance{}, "named_winner_banner.png");
}

// Names the game could not draw, or that would not fit or are taken, are refused with a notice
// and the bug keeps its name; Escape drops the name typed and leaves the inspector open.
TEST(NamesRun, NamesThatCannotBeKeptAreRefusedWithANotice) {
    const struct {
        const char* what;
        const char* typed;
        const char* notice;
    } cases[] = {
        {"a letter the fonts lack",
         "\xC5\xBD"
         "ofie",
         "Names take only plain letters, digits and signs"},
        {"seventeen characters", "Tavo the Fastest!", "A name holds at most 16 characters"},
        {"the name of another living bug", "Mirek", "Another bug is already called Mirek"},
        {"dropped with Escape", "Blaze", nullptr},
    };
    for (const auto& c : cases) {
        CaseFolder folder("names_refused_" + game_run::CaseName(c.what));
        folder.UseGamePack();
        WriteText(folder.Work() / "two.json", kTwoBugs);
        const std::string end = c.notice != nullptr ? "28 key ENTER down\n29 key ENTER up\n"
                                                    : "28 key ESCAPE down\n29 key ESCAPE up\n";
        const JsonValue dump =
            Play(folder, {"--load", "two.json", "--frames", "31"},
                 kSkipIntro + kInspectTavo + "25 key F2 down\n26 key F2 up\n27 text " + c.typed +
                     "\n" + end);
        EXPECT_EQ(RequiredMember(BugOf(dump, 4), "name").text, "Tavo") << c.what;
        EXPECT_FALSE(RequiredMember(BugOf(dump, 4), "customName").boolean) << c.what;
        EXPECT_EQ(RequiredMember(dump, "overlay").text, "inspector") << c.what;
        if (c.notice != nullptr) {
            EXPECT_EQ(RequiredMember(dump, "notice").text, c.notice) << c.what;
        } else {
            EXPECT_TRUE(RequiredMember(RequiredMember(dump, "inspected"), "naming").IsNull())
                << c.what;
        }
    }
}

// While a name is typed, the design's keys do nothing: a typed R starts no race, an L shows no
// labels, an N makes no new population, and Escape closes no panel.
TEST(NamesRun, KeysTypedIntoANameReachNothingElse) {
    CaseFolder folder("names_keys_kept");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const JsonValue dump =
        Play(folder, {"--load", "two.json", "--frames", "60"},
             kSkipIntro + kInspectTavo +
                 "25 key F2 down\n26 key F2 up\n30 key R down\n30 text r\n31 key R up\n"
                 "33 key L down\n33 text l\n34 key L up\n36 key N down\n36 text n\n37 key N up\n"
                 "40 key I down\n40 text i\n41 key I up\n45 key R down\n45 text R\n"
                 "46 key ENTER down\n47 key ENTER up\n50 key R up\n");
    EXPECT_EQ(RequiredMember(dump, "raceState").text, "0");
    EXPECT_FALSE(RequiredMember(dump, "showLabels").boolean);
    EXPECT_EQ(RequiredMember(dump, "bugCount").text, "2");
    EXPECT_EQ(RequiredMember(dump, "overlay").text, "inspector");
    EXPECT_TRUE(RequiredMember(dump, "lastRace").IsNull());
    EXPECT_EQ(RequiredMember(BugOf(dump, 4), "name").text, "rlniR");
}

// What the inspector says of where a bug came from, and the ancestor a click shows.
TEST(InspectorRun, TellsWhereEachBugCameFrom) {
    // Tavo dropped onto Mirek: their child hatches at (584, 468).
    const std::string breed =
        "30 mouse 300 500\n31 button left down\n32 mouse 450 500\n33 mouse 603 500\n"
        "34 button left up\n40 mouse 584 460\n42 key I down\n43 key I up\n";
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string script;
        const char* id;
        const char* code;
        const char* origin;
        const char* family;
    } cases[] = {
        {"a loaded bug",
         {"--load", "two.json"},
         kInspectTavo,
         "4",
         "BQ3AXK9D",
         "Loaded from a file",
         "No parents known: loaded from a file"},
        {"a bug hatched from a code",
         {"--load", "two.json"},
         "20 mouse 480 300\n21 clipboard BQ3AXJ96\n22 key LCTRL down\n23 key V down\n"
         "24 key V up\n25 key LCTRL up\n26 key I down\n27 key I up\n",
         "9",
         "BQ3AXJ96",
         "Hatched from code BQ3AXJ96",
         "No parents: hatched from code BQ3AXJ96"},
        {"a bred child",
         {"--load", "two.json"},
         breed,
         "9",
         nullptr,
         "Bred from Mirek and Tavo",
         ""},
    };
    for (const auto& c : cases) {
        CaseFolder folder("inspector_" + game_run::CaseName(c.what));
        folder.UseGamePack();
        WriteText(folder.Work() / "two.json", kTwoBugs);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "50"});
        const JsonValue dump = Play(folder, args, kSkipIntro + c.script);
        const JsonValue& inspector = RequiredMember(dump, "inspector");
        const JsonValue& says = RequiredMember(dump, "inspected");
        ASSERT_TRUE(inspector.IsObject()) << c.what;
        ASSERT_TRUE(says.IsObject()) << c.what;
        EXPECT_EQ(RequiredMember(inspector, "id").text, c.id) << c.what;
        if (c.code != nullptr) {
            EXPECT_EQ(RequiredMember(says, "code").text, c.code) << c.what;
        }
        EXPECT_EQ(RequiredMember(says, "code").text.size(), 8u) << c.what;
        EXPECT_EQ(RequiredMember(says, "origin").text, c.origin) << c.what;
        EXPECT_EQ(RequiredMember(says, "family").text, c.family) << c.what;
    }
}

// A click on a parent in the family tree shows that parent; Backspace comes back.
TEST(InspectorRun, AClickOnAnAncestorShowsItAndBackspaceReturns) {
    CaseFolder folder("inspector_ancestor");
    folder.UseGamePack();
    WriteText(folder.Work() / "two.json", kTwoBugs);
    // The first parent's box in the tree: x 12 to 138, y 256 to 276.
    const std::string script =
        kSkipIntro +
        "30 mouse 300 500\n31 button left down\n32 mouse 450 500\n33 mouse 603 500\n"
        "34 button left up\n40 mouse 584 460\n42 key I down\n43 key I up\n45 mouse 40 266\n"
        "46 button left down\n47 button left up\n";
    const JsonValue shown = Play(folder, {"--load", "two.json", "--frames", "50"}, script);
    EXPECT_EQ(RequiredMember(RequiredMember(shown, "inspector"), "id").text, "7");
    EXPECT_EQ(RequiredMember(RequiredMember(shown, "inspected"), "back").text, "1");
    EXPECT_EQ(RequiredMember(shown, "selected").text, "7");

    const JsonValue back = Play(folder, {"--load", "two.json", "--frames", "56"},
                                script + "52 key BACKSPACE down\n53 key BACKSPACE up\n");
    EXPECT_EQ(RequiredMember(RequiredMember(back, "inspector"), "id").text, "9");
    EXPECT_EQ(RequiredMember(RequiredMember(back, "inspected"), "back").text, "0");
}
