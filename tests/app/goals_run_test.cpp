// The breeder's goals, the colour book and the profile, played through the real game binary:
// each goal reached by an input script at its frame and not before, kept in profile.json; a
// loaded population grants nothing by itself; a bad profile is set aside with a notice and a
// log line while the game plays on.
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

using game_run::kTwoBugs;

// The intro hurried on by a click.
const std::string kIntro = "1 mouse 10 10\n2 button left down\n3 button left up\n";
// Tavo dragged onto Mirek: a child is bred.
const std::string kBreed =
    "30 mouse 300 500\n31 button left down\n32 mouse 450 500\n"
    "33 mouse 603 500\n34 button left up\n40 mouse 10 10\n";

std::set<std::string> Goals(const JsonValue& dump) {
    std::set<std::string> goals;
    for (const JsonValue& goal : Member(Member(dump, "profile"), "goals").items) {
        goals.insert(goal.text);
    }
    return goals;
}

struct Played {
    RunResult run;
    JsonValue dump;
};

// A headless run of `frames` frames with the script, with two.json loaded if asked, that keeps
// the profile as a window game would: without a seed (a seeded run is a replay and keeps
// nothing) unless `seed` is given. The loaded bugs make the play the same without one.
Played Play(const CaseFolder& folder, const std::string& script, long long frames, bool load,
            std::uint64_t seed = 0) {
    if (!fs::exists(folder.Pack())) {
        folder.UseGamePack();
    }
    WriteText(folder.Work() / "script.txt", script);
    // --autosave: a headless run keeps the profile only when asked to, as a window game does.
    std::vector<std::string> args = {"--headless",           "--input", "script.txt", "--frames",
                                     std::to_string(frames), "--dump",  "dump.json",  "--autosave"};
    if (seed != 0) {
        args.insert(args.end(), {"--seed", std::to_string(seed)});
    }
    if (load) {
        WriteText(folder.Work() / "two.json", kTwoBugs);
        args.insert(args.end(), {"--load", "two.json"});
    }
    Played played;
    played.run = folder.RunGame(args);
    EXPECT_EQ(played.run.exitCode, 0) << played.run.err;
    played.dump = ParseJson(ReadText(folder.Work() / "dump.json"));
    return played;
}

fs::path ProfilePath(const CaseFolder& folder) {
    return folder.Home() / ".local/share/zemabugs/profile.json";
}

// The frames at whose end each goal is first reached (the intro's click hurries the fade, so
// play starts at frame 13; the child comes at the drop; each race's finish, as the tracker
// has it, wins the goal).
constexpr long long kBreedFrame = 34;
constexpr long long kRaceFrame = 255;
constexpr long long kEnduranceFrame = 255;
// Tavo pushes its stone home in 6.86 s, within 20 % of the fastest possible: a bronze.
constexpr long long kStoneFrame = 394;

struct GoalCase {
    const char* what;
    std::string script;
    bool load;
    const char* goal;
    // The frame whose end first shows the goal reached.
    long long frame;
};

class GoalsReached : public ::testing::TestWithParam<GoalCase> {};

}  // namespace

TEST_P(GoalsReached, AtTheirFrameAndNotBefore) {
    const GoalCase& c = GetParam();
    CaseFolder before(std::string("goal_before_") + c.what);
    EXPECT_EQ(Goals(Play(before, c.script, c.frame - 1, c.load).dump).count(c.goal), 0u);
    CaseFolder at(std::string("goal_at_") + c.what);
    const Played played = Play(at, c.script, c.frame, c.load);
    EXPECT_EQ(Goals(played.dump).count(c.goal), 1u);
    // Kept in the profile, which a new run reads back.
    EXPECT_NE(ReadText(ProfilePath(at)).find(std::string("\"") + c.goal + "\""), std::string::npos);
    const Played again = Play(at, "", 5, false);
    EXPECT_EQ(Goals(again.dump).count(c.goal), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, GoalsReached,
    ::testing::Values(GoalCase{"breed a child", kIntro + kBreed, true, "breed-child", kBreedFrame},
                      GoalCase{"win a race", kIntro + "50 key R down\n51 key R up\n", true,
                               "win-plain", kRaceFrame},
                      GoalCase{"win an endurance race", kIntro + "50 key E down\n400 key E up\n",
                               true, "win-endurance", kEnduranceFrame},
                      GoalCase{"win a stone race", kIntro + "50 key W down\n52 key W up\n", true,
                               "win-stone", kStoneFrame},
                      GoalCase{"earn a medal", kIntro + "50 key W down\n52 key W up\n", true,
                               "medal", kStoneFrame}),
    [](const ::testing::TestParamInfo<GoalCase>& param) {
        return game_run::CaseName(param.param.what);
    });

TEST(GoalsProfile, LoadedPopulationGrantsNothing) {
    CaseFolder folder("goals_load_grants_nothing");
    const Played played = Play(folder, kIntro, 100, true);
    EXPECT_TRUE(Goals(played.dump).empty());
    EXPECT_TRUE(Member(Member(played.dump, "profile"), "colours").items.empty());
    EXPECT_TRUE(Member(played.dump, "challenge").IsNull());
}

// The intro's end hatches the seeded population: each of its colours enters the book once,
// with its first bug, generation 1 and the bug's expected plain time.
TEST(GoalsProfile, SeededSessionFillsTheColourBook) {
    CaseFolder folder("goals_colour_book");
    const Played played = Play(folder, kIntro, 100, false, 7);
    std::set<long long> seen;
    std::set<std::string> firsts;
    for (const JsonValue& bug : Member(played.dump, "bugs").items) {
        const JsonValue& genes = Member(bug, "genes");
        const long long colour = std::stoll(Member(genes, "red").text) * 16 +
                                 std::stoll(Member(genes, "green").text) * 4 +
                                 std::stoll(Member(genes, "blue").text);
        seen.insert(colour);
        const JsonValue& expected = Member(bug, "expected");
        ASSERT_TRUE(expected.IsObject());
        EXPECT_EQ(Member(expected, "endurance").items.size(), 3u);
    }
    const JsonValue& colours = Member(Member(played.dump, "profile"), "colours");
    ASSERT_EQ(colours.items.size(), seen.size());
    for (const JsonValue& entry : colours.items) {
        EXPECT_EQ(seen.count(std::stoll(Member(entry, "colour").text)), 1u);
        EXPECT_EQ(Member(entry, "generation").text, "1");
    }
    EXPECT_TRUE(Member(played.dump, "hint").boolean);
}

TEST(GoalsProfile, BadProfileIsSetAsideAndPlayGoesOn) {
    CaseFolder folder("goals_bad_profile");
    const fs::path profile = ProfilePath(folder);
    fs::create_directories(profile.parent_path());
    WriteText(profile, "{\"format\":\"zemabugs-profile\",\"version\":1,\"goals\":[7]}");
    const Played played = Play(folder, kIntro + kBreed, 60, true);
    EXPECT_EQ(ReadText(fs::path(profile.string() + ".bad")),
              "{\"format\":\"zemabugs-profile\",\"version\":1,\"goals\":[7]}");
    EXPECT_NE(ReadText(folder.Log()).find("could not be read"), std::string::npos);
    // A fresh profile took its place once something was reached.
    EXPECT_EQ(Goals(played.dump).count("breed-child"), 1u);
    EXPECT_NE(ReadText(profile).find("breed-child"), std::string::npos);
}

// The hint shows after the intro until the player has bred once and raced once, then never
// again, in this run or the next.
TEST(GoalsProfile, FirstRunHintGoesForGoodOnceBredAndRaced) {
    CaseFolder folder("goals_first_run_hint");
    EXPECT_FALSE(Member(Play(folder, kIntro, 5, true).dump, "hint").boolean);  // the intro
    EXPECT_TRUE(Member(Play(folder, kIntro + kBreed, 40, true).dump, "hint").boolean);
    EXPECT_FALSE(
        Member(Play(folder, kIntro + "50 key R down\n51 key R up\n", 60, true).dump, "hint")
            .boolean);
    EXPECT_FALSE(Member(Play(folder, kIntro, 30, false).dump, "hint").boolean);
}

// A headless run without --autosave, or any seeded run, reads the profile but leaves it as it
// was, so a replay of the same script plays the same however often it runs.
TEST(GoalsProfile, HeadlessReplayLeavesTheProfileAlone) {
    CaseFolder folder("goals_replay_leaves_profile");
    folder.UseGamePack();
    WriteText(folder.Work() / "script.txt", kIntro + kBreed);
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const RunResult run =
        folder.RunGame({"--headless", "--seed", "5", "--load", "two.json", "--input", "script.txt",
                        "--frames", "60", "--dump", "dump.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Goals(ParseJson(ReadText(folder.Work() / "dump.json"))).count("breed-child"), 1u);
    EXPECT_FALSE(fs::exists(ProfilePath(folder)));
    const RunResult seeded =
        folder.RunGame({"--headless", "--seed", "5", "--load", "two.json", "--input", "script.txt",
                        "--frames", "60", "--autosave"});
    ASSERT_EQ(seeded.exitCode, 0) << seeded.err;
    EXPECT_FALSE(fs::exists(ProfilePath(folder)));
}
