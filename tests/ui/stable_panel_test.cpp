// The note the stable shows beside the hovered row: the bug's name with what holds it back, and
// its expected time in each race, a race it would not finish as "-".
#include "ui/stable_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StablePanelNoteTest, NamesTheLimitAndEveryExpectedRace) {
    struct Case {
        const char* what;
        ExpectedTimes times;
        std::vector<std::string> lines;
    };
    const auto times = [](std::int32_t plain, std::int32_t second, std::int32_t third,
                          std::int32_t stone, RaceLimit limit) {
        ExpectedTimes t;
        t.plain = plain;
        t.endurance = {plain, second, third};
        t.stone = stone;
        t.limit = limit;
        return t;
    };
    const Case cases[] = {
        {"a fast bug",
         times(129, 131, 140, 163, RaceLimit::TopSpeed),
         {"Tavo: limited by top speed", "plain 2.58 s, stone 3.26 s",
          "endurance 2.58 s / 2.62 s / 2.80 s"}},
        // Tired out by the first races, it dies of age in the third.
        {"a bug that tires",
         times(400, 1500, ExpectedTimes::kNever, 410, RaceLimit::Stamina),
         {"Tavo: runs out of stamina", "plain 8.00 s, stone 8.20 s",
          "endurance 8.00 s / 30.00 s / -"}},
        {"a bug that never finishes",
         times(ExpectedTimes::kNever, ExpectedTimes::kNever, ExpectedTimes::kNever,
               ExpectedTimes::kNever, RaceLimit::Power),
         {"Tavo: would not live to the finish", "plain -, stone -", "endurance - / - / -"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StableRow row;
        row.name = "Tavo";
        row.expected = c.times;
        row.expectedKnown = true;
        StablePanel::NoteText note{};
        StablePanel::NoteLines(row, note);
        std::vector<std::string> lines;
        for (const auto& line : note) {
            lines.emplace_back(line.data());
        }
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
