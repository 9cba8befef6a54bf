// Race classes played through the real game binary: a class race hatches its rivals, runs the
// race of its kind, and takes them off the field after it; the class is won only when the
// player's own bug wins, never by an assisted race or a stopped one, and the win opens the next
// class in the profile. The goals that need classes are reached by scripts at their frames,
// and an undo after a class race brings no rival back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/json_reader.h"
#include "core/json_value.h"
#include "tests/app/game_run.h"

namespace fs = std::filesystem;
using game_run::CaseFolder;
using game_run::Member;
using game_run::ParseJson;
using game_run::ReadText;
using game_run::RunResult;
using game_run::WriteText;

namespace {

// The intro hurried on by a click; play begins at frame 13 with Tavo (id 4) and Mirek (id 7)
// loaded, neither fast enough for a class: Tavo's plain race takes about 4 s.
const std::string kIntro = "1 mouse 10 10\n2 button left down\n3 button left up\n";

// A bug hatched from a code with Ctrl+V at (480, 600): it gets id 9, the rivals 10 to 12.
std::string Paste(const std::string& code) {
    return "20 clipboard " + code +
           "\n21 mouse 480 600\n22 key LCTRL down\n23 key V down\n24 key V up\n"
           "25 key LCTRL up\n26 mouse 10 10\n";
}
// The fastest genome of each kind, which beats every class of its kind.
const std::string kBestPlain = "BDU74AN5";
const std::string kBestEndurance = "BDU74BPF";
const std::string kBestStone = "BDT2W7NA";

// The goals panel opened, the race kind chosen (Right steps from the plain race on), and the
// class of `rank` raced with its number key at frame 40.
std::string Race(int kindSteps, int rank) {
    std::string script = "30 key O down\n31 key O up\n";
    for (int i = 0; i < kindSteps; ++i) {
        script += std::to_string(33 + 2 * i) + " key RIGHT down\n" + std::to_string(34 + 2 * i) +
                  " key RIGHT up\n";
    }
    const std::string key = std::to_string(rank);
    return script + "40 key " + key + " down\n41 key " + key + " up\n";
}

// A profile with some classes won already.
std::string ProfileWithClasses(int plain, int endurance, int stone) {
    return "{\"format\":\"zemabugs-profile\",\"version\":1,\"classes\":{\"plain\":" +
           std::to_string(plain) + ",\"endurance\":" + std::to_string(endurance) +
           ",\"stone\":" + std::to_string(stone) + "}}";
}

fs::path ProfilePath(const CaseFolder& folder) {
    return folder.Home() / ".local/share/zemabugs/profile.json";
}

// A run of `frames` frames with two.json loaded that keeps the profile as a window game does.
JsonValue Play(const CaseFolder& folder, const std::string& script, long long frames,
               const std::string& profile = {}) {
    if (!fs::exists(folder.Pack())) {
        folder.UseGamePack();
    }
    if (!profile.empty()) {
        fs::create_directories(ProfilePath(folder).parent_path());
        WriteText(ProfilePath(folder), profile);
    }
    WriteText(folder.Work() / "script.txt", script);
    WriteText(folder.Work() / "two.json", game_run::kTwoBugs);
    const RunResult run =
        folder.RunGame({"--headless", "--input", "script.txt", "--frames", std::to_string(frames),
                        "--dump", "dump.json", "--autosave", "--load", "two.json"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ParseJson(ReadText(folder.Work() / "dump.json"));
}

std::set<long long> Ids(const JsonValue& dump) {
    std::set<long long> ids;
    for (const JsonValue& bug : Member(dump, "bugs").items) {
        ids.insert(std::stoll(Member(bug, "id").text));
    }
    return ids;
}

long long ClassesWon(const JsonValue& dump, const char* kind) {
    return std::stoll(Member(Member(Member(dump, "profile"), "classes"), kind).text);
}

std::set<std::string> Goals(const JsonValue& dump) {
    std::set<std::string> goals;
    for (const JsonValue& goal : Member(Member(dump, "profile"), "goals").items) {
        goals.insert(goal.text);
    }
    return goals;
}

struct ClassCase {
    const char* what;
    std::string script;
    // The frame by which the race has ended, and the notice it left.
    long long frames;
    const char* kind;
    long long won;
    const char* notice;
};

class ClassRaceRun : public ::testing::TestWithParam<ClassCase> {};

}  // namespace

// While the race runs the rivals are on the field, marked in the dump's challenge; after it
// they are gone, and only the player's own unaided win counts.
TEST_P(ClassRaceRun, RivalsComeAndGoAndOnlyTheirOwnWinCounts) {
    const ClassCase& c = GetParam();
    CaseFolder during(std::string("class_during_") + c.what);
    const JsonValue racing = Play(during, c.script, 60);
    const JsonValue& challenge = Member(racing, "challenge");
    ASSERT_TRUE(challenge.IsObject());
    EXPECT_EQ(Member(challenge, "kind").text, c.kind);
    std::set<long long> rivals;
    for (const JsonValue& id : Member(challenge, "rivals").items) {
        rivals.insert(std::stoll(id.text));
    }
    EXPECT_EQ(rivals.size(), 3u);
    for (const long long id : rivals) {
        EXPECT_EQ(Ids(racing).count(id), 1u) << id;
    }
    EXPECT_EQ(Member(racing, "raceState").text, "2");

    CaseFolder after(std::string("class_after_") + c.what);
    const JsonValue ended = Play(after, c.script, c.frames);
    EXPECT_TRUE(Member(ended, "challenge").IsNull());
    for (const long long id : rivals) {
        EXPECT_EQ(Ids(ended).count(id), 0u) << id;
    }
    EXPECT_EQ(ClassesWon(ended, c.kind), c.won);
    EXPECT_EQ(Member(ended, "notice").text, c.notice);
    // A rival's win sets no record, medal or goal; the player's own unaided win its record.
    const JsonValue& record = Member(Member(ended, "records"), c.kind);
    if (c.won == 0) {
        EXPECT_TRUE(Goals(ended).empty());
        EXPECT_TRUE(record.IsNull());
    } else {
        EXPECT_EQ(Member(record, "id").text, "9");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ClassRaceRun,
    ::testing::Values(ClassCase{"best plain bug wins", kIntro + Paste(kBestPlain) + Race(0, 1), 190,
                                "plain", 1, "Goal reached: Win a race class"},
                      ClassCase{"best endurance bug wins a series of three",
                                kIntro + Paste(kBestEndurance) + Race(1, 1), 440, "endurance", 1,
                                "Goal reached: Win a race class"},
                      ClassCase{"best stone bug wins", kIntro + Paste(kBestStone) + Race(2, 1), 380,
                                "stone", 1, "Goal reached: Win a race class"},
                      ClassCase{"rivals beat tavo", kIntro + Race(0, 1), 240, "plain", 0,
                                "Clover Patch won the class race"},
                      // A bug hatched from its code after the line-up: a hand in the race.
                      ClassCase{"assisted win counts for nothing",
                                kIntro + Paste(kBestPlain) + Race(0, 1) +
                                    "60 clipboard BQ3AXJ96\n61 mouse 480 500\n62 key LCTRL down\n"
                                    "63 key V down\n64 key V up\n65 key LCTRL up\n",
                                190, "plain", 0, "Class race assisted: it counts for nothing"},
                      ClassCase{
                          "stopped by r",
                          kIntro + Paste(kBestPlain) + Race(0, 1) + "80 key R down\n81 key R up\n",
                          90, "plain", 0, "Class race stopped"}),
    [](const ::testing::TestParamInfo<ClassCase>& param) {
        return game_run::CaseName(param.param.what);
    });

// The goals that need classes, each reached by its script at the frame its race ends and not
// one frame before; the top classes with three won already in the profile.
struct ClassGoalCase {
    const char* what;
    std::string script;
    std::string profile;
    const char* goal;
    long long frame;
};

class ClassGoalsReached : public ::testing::TestWithParam<ClassGoalCase> {};

TEST_P(ClassGoalsReached, AtTheirFrameAndNotBefore) {
    const ClassGoalCase& c = GetParam();
    CaseFolder before(std::string("class_goal_before_") + c.what);
    EXPECT_EQ(Goals(Play(before, c.script, c.frame - 1, c.profile)).count(c.goal), 0u);
    CaseFolder at(std::string("class_goal_at_") + c.what);
    const JsonValue dump = Play(at, c.script, c.frame, c.profile);
    EXPECT_EQ(Goals(dump).count(c.goal), 1u);
    EXPECT_NE(ReadText(ProfilePath(at)).find(std::string("\"") + c.goal + "\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ClassGoalsReached,
    ::testing::Values(ClassGoalCase{"first class", kIntro + Paste(kBestPlain) + Race(0, 1), "",
                                    "first-class", 172},
                      ClassGoalCase{"top plain class", kIntro + Paste(kBestPlain) + Race(0, 4),
                                    ProfileWithClasses(3, 0, 0), "top-plain", 172},
                      ClassGoalCase{"top endurance class",
                                    kIntro + Paste(kBestEndurance) + Race(1, 4),
                                    ProfileWithClasses(0, 3, 0), "top-endurance", 426},
                      ClassGoalCase{"top stone class", kIntro + Paste(kBestStone) + Race(2, 4),
                                    ProfileWithClasses(0, 0, 3), "top-stone", 358}),
    [](const ::testing::TestParamInfo<ClassGoalCase>& param) {
        return game_run::CaseName(param.param.what);
    });

// Undo after a class race takes back the paste as it was before it: the rivals, never part
// of any population kept, do not come back with it.
TEST(ClassRaceUndo, BringsNoRivalBack) {
    CaseFolder folder("class_undo");
    const JsonValue dump =
        Play(folder,
             kIntro + Paste(kBestPlain) + Race(0, 1) +
                 "200 key LCTRL down\n201 key Z down\n202 key Z up\n203 key LCTRL up\n",
             210);
    EXPECT_EQ(Ids(dump), (std::set<long long>{4, 7}));
}

// A seeded replay of a class race plays the same, frame for frame, however often it runs.
TEST(ClassRaceReplay, PlaysTheSameEachTime) {
    const std::string script = kIntro + Paste(kBestPlain) + Race(0, 1);
    std::vector<std::string> dumps;
    for (const char* name : {"class_replay_first", "class_replay_second"}) {
        CaseFolder folder(name);
        folder.UseGamePack();
        WriteText(folder.Work() / "script.txt", script);
        WriteText(folder.Work() / "two.json", game_run::kTwoBugs);
        const RunResult run =
            folder.RunGame({"--headless", "--seed", "11", "--load", "two.json", "--input",
                            "script.txt", "--frames", "120", "--dump", "dump.json"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Alike but for where each run's folder is.
        std::string dump = ReadText(folder.Work() / "dump.json");
        const std::string root = folder.Root().string();
        for (std::size_t at = dump.find(root); at != std::string::npos; at = dump.find(root)) {
            dump.replace(at, root.size(), "ROOT");
        }
        dumps.push_back(dump);
    }
    ASSERT_NE(dumps[0].find(R"("challenge":{"kind":"plain")"), std::string::npos);
    EXPECT_EQ(dumps[0], dumps[1]);
}
