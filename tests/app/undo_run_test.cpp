// Undo, played through the real game binary: Ctrl+Z brings back the population as it was
// before the last N, right-click deletion, load or hatching, field for field, and takes
// nothing from the random sources, the cooldown or the clock.
#include <gtest/gtest.h>

#include <algorithm>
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

// The intro hurried on; then Tavo dragged onto Mirek, so a child (id 9) is bred; a race run.
const char* const kBreed =
    "1 mouse 10 10\n2 button left down\n3 button left up\n"
    "30 mouse 300 500\n31 button left down\n32 mouse 450 500\n33 mouse 603 500\n"
    "34 button left up\n40 mouse 10 10\n50 key R down\n51 key R up\n";

std::string Text(const JsonValue& value) {
    if (value.IsNull()) {
        return "null";
    }
    if (value.IsBool()) {
        return value.boolean ? "true" : "false";
    }
    if (value.IsObject()) {
        std::string text = "{";
        for (std::size_t i = 0; i < value.keys.size(); ++i) {
            text += value.keys[i] + ":" + Text(value.items[i]) + ",";
        }
        return text + "}";
    }
    if (value.IsArray()) {
        std::string text = "[";
        for (const JsonValue& item : value.items) {
            text += Text(item) + (&item == &value.items.back() ? "" : ",");
        }
        return text + "]";
    }
    return value.text;
}

// What a bug is to the player and the breeder, as the dump gives it: all a load keeps (the
// sprite's animation cell follows from the walking phase at the next update).
std::vector<std::string> Bugs(const JsonValue& dump) {
    std::vector<std::string> bugs;
    for (const JsonValue& bug : Member(dump, "bugs").items) {
        std::string text;
        for (const char* key :
             {"id",         "name",       "code",       "x",        "y",         "life",
              "stamina",    "generation", "walkPhase",  "scale",    "tint",      "genes",
              "races",      "wins",       "podiums",    "bestTime", "lastPlace", "parents",
              "birthFrame", "cut",        "mutatedBit", "hatched"}) {
            text += std::string(key) + "=" + Text(Member(bug, key)) + " ";
        }
        bugs.push_back(text);
    }
    return bugs;
}

// Plays a seeded headless game with two.json loaded; returns the dump.
JsonValue Play(const CaseFolder& folder, int frames, const std::string& script) {
    WriteText(folder.Work() / "script.txt", script);
    WriteText(folder.Work() / "two.json", kTwoBugs);
    const RunResult run =
        folder.RunGame({"--headless", "--seed", "5", "--load", "two.json", "--input", "script.txt",
                        "--frames", std::to_string(frames), "--dump", "dump.json"},
                       {"XDG_DATA_HOME=" + (folder.Home() / "data").string()}, 120);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ParseJson(ReadText(folder.Work() / "dump.json"));
}

// Ctrl+Z at the frame, with the game paused just before, so the dump shows the population
// exactly as it came back.
std::string PauseAndUndo(int frame) {
    const std::string f = std::to_string(frame);
    return std::to_string(frame - 4) + " key P down\n" + std::to_string(frame - 3) + " key P up\n" +
           f + " key LCTRL down\n" + f + " key Z down\n" + std::to_string(frame + 1) +
           " key Z up\n" + std::to_string(frame + 1) + " key LCTRL up\n";
}

TEST(UndoRun, NThenCtrlZGivesBackTheSameBugsFieldForField) {
    CaseFolder folder("undo_new_population");
    folder.UseGamePack();
    // The population as N finds it: the state after frame 349, the race over.
    const JsonValue before = Play(folder, 349, kBreed);
    ASSERT_EQ(Member(before, "bugs").items.size(), 3u);
    ASSERT_EQ(Text(Member(before, "raceState")), "0");
    const JsonValue undone = Play(
        folder, 380, std::string(kBreed) + "350 key N down\n351 key N up\n" + PauseAndUndo(370));
    EXPECT_EQ(Member(undone, "notice").text, "Brought back 3 bugs");
    EXPECT_EQ(Bugs(undone), Bugs(before));
    EXPECT_EQ(Text(Member(undone, "records")), Text(Member(before, "records")));
    EXPECT_TRUE(Member(undone, "undo").items.empty());
    // The clock and the cooldown go on from where N left them.
    const JsonValue renewed = Play(folder, 380,
                                   std::string(kBreed) +
                                       "350 key N down\n351 key N up\n366 key P down\n"
                                       "367 key P up\n");
    EXPECT_EQ(Text(Member(undone, "frameClock")), Text(Member(renewed, "frameClock")));
    EXPECT_EQ(Text(Member(undone, "commandReadyAt")), Text(Member(renewed, "commandReadyAt")));
    ASSERT_EQ(Member(renewed, "undo").items.size(), 1u);
    EXPECT_EQ(Member(Member(renewed, "undo").items[0], "kind").text, "new");
}

TEST(UndoRun, ADeletedBugComesBackWithItsNameAndRecords) {
    CaseFolder folder("undo_delete");
    folder.UseGamePack();
    const std::string skip = "1 mouse 10 10\n2 button left down\n3 button left up\n";
    const JsonValue before = Play(folder, 29, skip);
    const std::string remove =
        skip + "28 mouse 600 500\n30 button right down\n31 button right up\n";
    const JsonValue undone = Play(folder, 50, remove + PauseAndUndo(40));
    EXPECT_EQ(Member(undone, "notice").text, "Brought back Mirek");
    EXPECT_EQ(Bugs(undone), Bugs(before));
    // Before the undo the step is listed, and Mirek is gone.
    const JsonValue deleted = Play(folder, 35, remove);
    ASSERT_EQ(Member(deleted, "bugs").items.size(), 1u);
    const JsonValue& steps = Member(deleted, "undo");
    ASSERT_EQ(steps.items.size(), 1u);
    EXPECT_EQ(Member(steps.items[0], "kind").text, "delete");
    EXPECT_EQ(Member(steps.items[0], "brings").text, "Mirek");
}

// The right button held beside a bug deletes nothing and keeps no step; moved onto the bug
// while still held, it deletes it, and undo brings back the population as that frame found
// it, not as it was when the button went down.
TEST(UndoRun, ABugDeletedByAHeldButtonMovedOntoItComesBack) {
    CaseFolder folder("undo_held_delete");
    folder.UseGamePack();
    const std::string held =
        "1 mouse 10 10\n2 button left down\n3 button left up\n10 mouse 560 500\n"
        "11 button right down\n";
    const JsonValue before = Play(folder, 29, held);
    ASSERT_EQ(Member(before, "bugs").items.size(), 2u);
    EXPECT_TRUE(Member(before, "undo").items.empty());
    const std::string moved = held + "30 mouse 600 500\n35 button right up\n";
    const JsonValue deleted = Play(folder, 34, moved);
    ASSERT_EQ(Member(deleted, "bugs").items.size(), 1u);
    ASSERT_EQ(Member(deleted, "undo").items.size(), 1u);
    EXPECT_EQ(Member(Member(deleted, "undo").items[0], "brings").text, "Mirek");
    const JsonValue undone = Play(folder, 50, moved + PauseAndUndo(40));
    EXPECT_EQ(Member(undone, "notice").text, "Brought back Mirek");
    EXPECT_EQ(Bugs(undone), Bugs(before));
}

// Steps come back newest first, down to the population the game loaded; an undo takes nothing
// from the random sources: a later N hatches the same bugs as without it.
TEST(UndoRun, StepsComeBackNewestFirstAndDrawNothing) {
    CaseFolder folder("undo_steps");
    folder.UseGamePack();
    const std::string skip = "1 mouse 10 10\n2 button left down\n3 button left up\n";
    const std::string hatchAndRenew = skip +
                                      "30 mouse 450 200\n31 clipboard BQ3AXJ96\n"
                                      "32 key LCTRL down\n33 key V down\n34 key V up\n"
                                      "35 key LCTRL up\n60 key N down\n61 key N up\n";
    const JsonValue steps = Play(folder, 70, hatchAndRenew);
    const JsonValue& undo = Member(steps, "undo");
    ASSERT_EQ(undo.items.size(), 2u);
    EXPECT_EQ(Member(undo.items[0], "kind").text, "new");
    EXPECT_EQ(Text(Member(undo.items[0], "bugs")), "3");
    EXPECT_EQ(Member(undo.items[1], "kind").text, "hatch");
    EXPECT_EQ(Text(Member(undo.items[1], "bugs")), "2");

    std::string twice = hatchAndRenew;
    for (int frame : {80, 90}) {
        const std::string f = std::to_string(frame);
        twice += f + " key LCTRL down\n" + f + " key Z down\n" + std::to_string(frame + 1) +
                 " key Z up\n" + std::to_string(frame + 1) + " key LCTRL up\n";
    }
    const JsonValue back = Play(folder, 95, twice);
    EXPECT_EQ(Member(back, "notice").text, "Brought back 2 bugs");
    std::vector<std::string> names;
    for (const JsonValue& bug : Member(back, "bugs").items) {
        names.push_back(Text(Member(bug, "id")) + " " + Member(bug, "name").text);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"4 Tavo", "7 Mirek"}));
    const JsonValue nothing = Play(folder, 105, twice + "100 key LCTRL down\n100 key Z down\n");
    EXPECT_EQ(Member(nothing, "notice").text, "Nothing to undo");

    // A second N after the undos hatches what it hatches without them, ids and all.
    auto hatched = [](const JsonValue& dump) {
        std::vector<std::string> bugs;
        for (const JsonValue& bug : Member(dump, "bugs").items) {
            bugs.push_back(Text(Member(bug, "id")) + " " + Member(bug, "code").text + " " +
                           Text(Member(bug, "x")) + " " + Text(Member(bug, "y")));
        }
        return bugs;
    };
    const JsonValue plain = Play(folder, 130, hatchAndRenew + "120 key N down\n121 key N up\n");
    const JsonValue afterUndo = Play(folder, 130, twice + "120 key N down\n121 key N up\n");
    EXPECT_EQ(hatched(afterUndo), hatched(plain));
}

}  // namespace

// The graphs come back with the bugs: a deleted bug brought back counts as living again from
// the moment of the undo, even while the game is paused, and what was sampled while it was
// gone stays as it was.
TEST(UndoRun, ABugBroughtBackCountsInTheStatisticsAtOnce) {
    CaseFolder folder("undo_statistics");
    folder.UseGamePack();
    const std::string remove =
        "1 mouse 10 10\n2 button left down\n3 button left up\n"
        "28 mouse 600 500\n30 button right down\n31 button right up\n"
        "33 mouse 10 10\n";
    // Samplings at game frames 50 and 100 find Tavo alone.
    const JsonValue alone = Play(folder, 110, remove);
    const JsonValue& aloneStats = Member(alone, "stats");
    ASSERT_EQ(Text(Member(aloneStats, "samples")), "2");
    ASSERT_EQ(Text(Member(Member(aloneStats, "last"), "bugs")), "1");

    const JsonValue undone = Play(folder, 140, remove + PauseAndUndo(120));
    EXPECT_EQ(Member(undone, "notice").text, "Brought back Mirek");
    EXPECT_TRUE(Member(undone, "paused").boolean);
    const JsonValue& stats = Member(undone, "stats");
    const JsonValue& last = Member(stats, "last");
    EXPECT_EQ(Text(Member(stats, "samples")), "3");
    EXPECT_EQ(Text(Member(last, "bugs")), "2");
    // Taken at the paused game frame, after the samplings that found Tavo alone.
    EXPECT_EQ(Text(Member(last, "firstFrame")), Text(Member(undone, "gameFrames")));
    EXPECT_GT(std::stoll(Text(Member(last, "firstFrame"))), 100);
}
