// The expected race times where the player reads them, in the running game: the stable's note
// on the hovered row tells what holds each bug back, for bugs whose limit is known from their
// genes, with the same times the dump gives; the Expected column sorts them both ways; the
// inspector shows a bug's five expected times and its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/state_dump.h"
#include "core/json_reader.h"
#include "core/json_value.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "tests/app/game_fixture.h"
#include "ui/birth_card_panel.h"
#include "ui/stable_panel.h"

namespace {

struct Limited {
    const char* limit;
    int power, mass, stamina, regeneration, speed;
};

// Bugs whose plain race is held back by a known trait.
constexpr Limited kLimited[] = {
    {"runs out of stamina", 31, 0, 0, 0, 15},          // strong, light, no reserve
    {"limited by top speed", 10, 0, 31, 15, 0},        // tops out at 3 px per frame
    {"limited by power and mass", 0, 15, 31, 15, 15},  // heavy and weak, never near its top
};

class ExpectedDisplayTest : public GameTest {
  protected:
    // A field of the three bugs above, out of the panels' way, the pointer off the field.
    void StartLimited() {
        Start(1);
        StartPlay(3);
        Step();
        bugs_ = Bodies();
        ASSERT_EQ(bugs_.size(), 3u);
        for (std::size_t i = 0; i < bugs_.size(); ++i) {
            const Limited& genes = kLimited[i];
            SetGene(bugs_[i], "power", genes.power);
            SetGene(bugs_[i], "mass", genes.mass);
            SetGene(bugs_[i], "stamina", genes.stamina);
            SetGene(bugs_[i], "regeneration", genes.regeneration);
            SetGene(bugs_[i], "speed", genes.speed);
            SetGene(bugs_[i], "life", 31);
            bugs_[i]->SetX(200.0f);
            bugs_[i]->SetY(500.0f + 100.0f * static_cast<float>(i));
        }
        MouseTo(5, 480);
        Step();
    }

    static JsonValue Dump() {
        JsonValue value;
        std::string reason;
        EXPECT_TRUE(JsonReader::Parse(StateDumpJson(), value, reason)) << reason;
        return value;
    }

    // The dump's entry of the bug with this id.
    static const JsonValue* DumpedBug(const JsonValue& dump, std::uint32_t id) {
        for (const JsonValue& bug : dump.Find("bugs")->items) {
            if (bug.Find("id")->text == std::to_string(id)) {
                return &bug;
            }
        }
        return nullptr;
    }

    // The expected time of one race as the dump writes it, in the panels' "2.58 s".
    static std::string Shown(const JsonValue& time) {
        if (time.IsNull()) {
            return "-";
        }
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s", std::stod(time.text));
        return text;
    }

    static std::vector<std::uint32_t> Rows(const JsonValue& dump) {
        std::vector<std::uint32_t> rows;
        for (const JsonValue& row : dump.Find("stable")->Find("rows")->items) {
            rows.push_back(static_cast<std::uint32_t>(std::stoul(row.text)));
        }
        return rows;
    }

    // Clicks the Expected column's heading, beside the names, at 100 %.
    void ClickExpectedHeading() {
        MouseTo(StablePanel::kLeft + 130.0f, StablePanel::kTop + 32.0f);
        Step();
        Press(HGE_KEY_LBUTTON);
        Step();
    }

    std::vector<DROM_OBJECT*> bugs_;
};

TEST_F(ExpectedDisplayTest, HoveredRowTellsWhatHoldsItsBugBack) {
    StartLimited();
    Press(HGE_KEY_TAB);
    Step();
    const std::vector<std::uint32_t> rows = Rows(Dump());
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t place = 0; place < rows.size(); ++place) {
        const std::uint32_t id = rows[place];
        const auto bug = static_cast<std::size_t>(
            std::find_if(bugs_.begin(), bugs_.end(),
                         [id](const DROM_OBJECT* body) { return Stable().IdOf(body) == id; }) -
            bugs_.begin());
        ASSERT_LT(bug, bugs_.size());
        const Limited& genes = kLimited[bug];
        SCOPED_TRACE(genes.limit);
        MouseTo(
            StablePanel::kLeft + 200.0f,
            StablePanel::kRowsTop + StablePanel::kRowHeight * (static_cast<float>(place) + 0.5f));
        Step();
        const JsonValue dump = Dump();
        EXPECT_EQ(dump.Find("stable")->Find("hovered")->text, std::to_string(id));
        EXPECT_EQ(dump.Find("stable")->Find("limit")->text, genes.limit);

        // The note under the row: the name and the limit, then the times the dump gives.
        const JsonValue* dumped = DumpedBug(dump, id);
        ASSERT_NE(dumped, nullptr);
        const JsonValue& expected = *dumped->Find("expected");
        const std::vector<JsonValue>& series = expected.Find("endurance")->items;
        const std::string times =
            "plain " + Shown(*expected.Find("plain")) + ", stone " + Shown(*expected.Find("stone"));
        const std::string enduranceTimes =
            "endurance " + Shown(series[0]) + " / " + Shown(series[1]) + " / " + Shown(series[2]);
        const std::vector<ScreenText> texts = StepReadingText();
        EXPECT_NE(FindText(texts, dumped->Find("name")->text + ": " + genes.limit), nullptr);
        EXPECT_NE(FindText(texts, times), nullptr) << times;
        EXPECT_NE(FindText(texts, enduranceTimes), nullptr) << enduranceTimes;
    }
    // Off the rows, no note and no limit.
    MouseTo(StablePanel::kLeft + 200.0f, StablePanel::kRowsTop + 200.0f);
    Step();
    EXPECT_TRUE(Dump().Find("stable")->Find("limit")->IsNull());
    for (const ScreenText& text : StepReadingText()) {
        EXPECT_NE(text.text.rfind("plain ", 0), 0u) << text.text;
    }
}

TEST_F(ExpectedDisplayTest, ExpectedColumnSortsFastestFirstThenSlowestFirst) {
    StartLimited();
    Press(HGE_KEY_TAB);
    Step();
    ClickExpectedHeading();
    JsonValue dump = Dump();
    EXPECT_EQ(dump.Find("stable")->Find("sortBy")->text, "expected");
    EXPECT_FALSE(dump.Find("stable")->Find("descending")->boolean);
    std::vector<double> plain;
    for (const std::uint32_t id : Rows(dump)) {
        plain.push_back(std::stod(DumpedBug(dump, id)->Find("expected")->Find("plain")->text));
    }
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_LT(plain[0], plain[1]);
    EXPECT_LT(plain[1], plain[2]);
    // Each row shows its time under the heading.
    const std::vector<ScreenText> texts = StepReadingText();
    for (const double time : plain) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", time);
        EXPECT_NE(FindText(texts, text), nullptr) << text;
    }

    const std::vector<std::uint32_t> fastestFirst = Rows(dump);
    ClickExpectedHeading();
    dump = Dump();
    EXPECT_TRUE(dump.Find("stable")->Find("descending")->boolean);
    EXPECT_EQ(Rows(dump), std::vector<std::uint32_t>(fastestFirst.rbegin(), fastestFirst.rend()));
}

TEST_F(ExpectedDisplayTest, InspectorShowsEveryExpectedTimeAndTheLimit) {
    StartLimited();
    for (std::size_t i = 0; i < bugs_.size(); ++i) {
        SCOPED_TRACE(kLimited[i].limit);
        // The inspector follows the bug hovered in the frame before.
        MouseTo(bugs_[i]->x, bugs_[i]->y);
        Step(2);
        if (i == 0) {
            Press('I');
            Step();
        }
        const JsonValue dump = Dump();
        ASSERT_EQ(dump.Find("inspector")->Find("id")->text,
                  std::to_string(Stable().IdOf(bugs_[i])));
        EXPECT_EQ(dump.Find("inspected")->Find("limit")->text, kLimited[i].limit);
        const JsonValue& expected = *DumpedBug(dump, Stable().IdOf(bugs_[i]))->Find("expected");
        const std::vector<ScreenText> texts = StepReadingText();
        EXPECT_NE(FindText(texts, "Expected race times"), nullptr);
        EXPECT_NE(FindText(texts, kLimited[i].limit), nullptr);
        // The table: the three headings, and the five times on the line under them from
        // left to right.
        const ScreenText* plain = FindText(texts, "Plain");
        ASSERT_NE(plain, nullptr);
        EXPECT_NE(FindText(texts, "Endurance series"), nullptr);
        EXPECT_NE(FindText(texts, "Stone"), nullptr);
        const std::vector<JsonValue>& series = expected.Find("endurance")->items;
        const std::vector<std::string> times{Shown(*expected.Find("plain")), Shown(series[0]),
                                             Shown(series[1]), Shown(series[2]),
                                             Shown(*expected.Find("stone"))};
        std::vector<ScreenText> line;
        for (const ScreenText& text : texts) {
            if (text.top > plain->top + 4.0f && text.top < plain->top + 20.0f &&
                text.left < BirthCardPanel::kLeft + BirthCardPanel::kWidth) {
                line.push_back(text);
            }
        }
        std::sort(line.begin(), line.end(),
                  [](const ScreenText& a, const ScreenText& b) { return a.left < b.left; });
        std::vector<std::string> shown;
        for (const ScreenText& text : line) {
            shown.push_back(text.text);
        }
        EXPECT_EQ(shown, times);
    }
}

}  // namespace
