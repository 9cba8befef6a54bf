// The stable's list: sorting by each column both ways, keeping its order without sorting again
// while nothing that the order depends on changes, and scrolling within the rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stable/stable_table.h"

namespace {

StableRow Row(LineageId id, std::string name, int generation, float speed, int wins, int races,
              float best) {
    StableRow row;
    row.id = id;
    row.name = std::move(name);
    row.generation = generation;
    row.life = 1000.0f + static_cast<float>(id);
    row.power = static_cast<float>(id);
    row.mass = 20.0f - static_cast<float>(id);
    row.speed = speed;
    row.stamina = 5.0f;
    row.regeneration = 0.01f * static_cast<float>(id);
    row.wins = wins;
    row.races = races;
    row.bestTime = best;
    return row;
}

std::vector<LineageId> Ids(const StableTable& table) {
    std::vector<LineageId> ids;
    for (const StableRow& row : table.rows()) {
        ids.push_back(row.id);
    }
    return ids;
}

class StableTableTest : public ::testing::Test {
  protected:
    StableTableTest() {
        living_ = {
            Row(1, "Tavo", 1, 4.5f, 2, 5, 9.5f),  Row(2, "Mirek", 3, 6.0f, 0, 3, -1.0f),
            Row(3, "Alba", 2, 4.5f, 2, 4, 8.25f), Row(4, "Zuri", 2, 3.0f, 1, 6, 11.0f),
            Row(5, "Kesh", 1, 6.0f, 0, 0, -1.0f),
        };
        // Expected plain times in frames: a tie, a bug that would not finish, one not known.
        const std::int32_t expected[] = {150, ExpectedTimes::kNever, 120, 0, 150};
        for (std::size_t i = 0; i < living_.size(); ++i) {
            living_[i].expected.plain = expected[i];
            living_[i].expectedKnown = i != 3;
        }
        table_.Refresh(living_);
    }
    std::vector<StableRow> living_;
    StableTable table_;
};

struct SortCase {
    StableColumn column;
    std::vector<LineageId> firstClick;
};

TEST_F(StableTableTest, EachColumnSortsOneWayAndTheNextClickReversesIt) {
    const SortCase cases[] = {
        // Names A to Z.
        {StableColumn::kName, {3, 5, 2, 1, 4}},
        // Highest generation first; equal values in id order both ways.
        {StableColumn::kGeneration, {2, 3, 4, 1, 5}},
        {StableColumn::kSpeed, {2, 5, 1, 3, 4}},
        {StableColumn::kMass, {1, 2, 3, 4, 5}},
        // Wins first, then races.
        {StableColumn::kWins, {1, 3, 4, 2, 5}},
        // Fastest first; bugs without a win stay at the bottom either way.
        {StableColumn::kBestTime, {3, 1, 4, 2, 5}},
        // Fastest first, ties in id order; a bug that would not finish and one whose time is
        // not known stay at the bottom either way.
        {StableColumn::kExpected, {3, 1, 5, 2, 4}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(std::string(StableColumnKey(c.column)));
        // Start from another column so the first click is a first click.
        table_.SetSort(c.column == StableColumn::kLife ? StableColumn::kPower : StableColumn::kLife,
                       false);
        table_.ClickColumn(c.column);
        EXPECT_EQ(table_.sortBy(), c.column);
        EXPECT_EQ(Ids(table_), c.firstClick);

        table_.ClickColumn(c.column);
        std::vector<LineageId> reversed(c.firstClick.rbegin(), c.firstClick.rend());
        if (c.column == StableColumn::kBestTime) {
            reversed = {4, 1, 3, 2, 5};
        }
        // Ties keep id order in both directions.
        if (c.column == StableColumn::kGeneration) {
            reversed = {1, 5, 3, 4, 2};
        }
        if (c.column == StableColumn::kSpeed) {
            reversed = {4, 1, 3, 2, 5};
        }
        if (c.column == StableColumn::kExpected) {
            reversed = {1, 5, 3, 2, 4};
        }
        EXPECT_EQ(Ids(table_), reversed);
        EXPECT_NE(table_.descending(), StableColumnStartsDescending(c.column));
    }
}

TEST_F(StableTableTest, SortsOnlyWhenTheOrderOrTheDataChanges) {
    table_.ClickColumn(StableColumn::kLife);
    const auto sorts = table_.sortCount();
    // Every bug ages one frame a frame: the order holds and nothing is sorted.
    for (int frame = 0; frame < 100; ++frame) {
        for (StableRow& row : living_) {
            row.life -= 1.0f;
        }
        table_.Refresh(living_);
    }
    EXPECT_EQ(table_.sortCount(), sorts);
    EXPECT_EQ(Ids(table_), (std::vector<LineageId>{5, 4, 3, 2, 1}));

    // A death keeps the order; a birth and a changed value bring one sort each.
    living_.erase(living_.begin() + 2);
    table_.Refresh(living_);
    EXPECT_EQ(table_.sortCount(), sorts);
    EXPECT_EQ(Ids(table_), (std::vector<LineageId>{5, 4, 2, 1}));

    living_.push_back(Row(9, "Orin", 4, 5.0f, 0, 0, -1.0f));
    living_.back().life = 903.5f;
    table_.Refresh(living_);
    EXPECT_EQ(table_.sortCount(), sorts + 1);
    EXPECT_EQ(Ids(table_), (std::vector<LineageId>{5, 4, 9, 2, 1}));

    living_[0].life = 5000.0f;  // bug 1
    table_.Refresh(living_);
    EXPECT_EQ(table_.sortCount(), sorts + 2);
    EXPECT_EQ(Ids(table_), (std::vector<LineageId>{1, 5, 4, 9, 2}));
    EXPECT_EQ(table_.IndexOf(9), 3);
    EXPECT_EQ(table_.IndexOf(3), -1);
}

TEST(StableTableScrollTest, FirstRowStaysWithinTheRowsThatFit) {
    StableTable table;
    std::vector<StableRow> living;
    for (LineageId id = 1; id <= 30; ++id) {
        living.push_back(Row(id, "Bug" + std::to_string(100 + id), 1, 3.0f, 0, 0, -1.0f));
    }
    table.Refresh(living);
    struct Step {
        int delta;
        int expected;
    };
    // Ten rows fit: the first row runs from 0 to 20.
    const Step steps[] = {{-3, 0}, {5, 5}, {100, 20}, {-1, 19}, {-1000, 0}};
    for (const Step& step : steps) {
        table.Scroll(step.delta, 10);
        EXPECT_EQ(table.firstRow(), step.expected) << step.delta;
    }
    // When the list shrinks below the panel the view goes back to the top.
    table.Scroll(20, 10);
    living.resize(4);
    table.Refresh(living);
    table.ClampFirstRow(10);
    EXPECT_EQ(table.firstRow(), 0);
    // An empty stable has nothing to scroll.
    table.Refresh({});
    table.Scroll(3, 10);
    EXPECT_EQ(table.firstRow(), 0);
    EXPECT_TRUE(table.rows().empty());
}

}  // namespace
