// The stable's row texts: every column as the list shows it, and a text that follows its value
// when a row changes or the place shows another bug.
#include "ui/stable_row_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

StableRow Row() {
    StableRow row;
    row.id = 7;
    row.name = "Tavo";
    row.generation = 12;
    row.life = 61.0f * 50.0f + 49.0f;  // 61 s and 49 frames
    row.power = 4.4f;
    row.mass = 2.5f;
    row.speed = 1.234f;  // px/frame: 62 px/s
    row.stamina = 30.0f;
    row.regeneration = 0.14f;  // points/frame: 7.0 points/s
    row.wins = 3;
    row.races = 11;
    row.bestTime = 6.16f;
    row.expected.plain = 129;  // frames: 2.58 s
    row.expectedKnown = true;
    return row;
}

std::vector<std::string> Texts(const StableRowTexts& texts) {
    std::vector<std::string> all;
    for (int c = 1; c < kStableColumnCount; ++c) {
        all.emplace_back(texts.Text(static_cast<StableColumn>(c)));
    }
    return all;
}

}  // namespace

TEST(StableRowTextsTest, ColumnsFollowTheirValuesAsTheyChange) {
    struct Case {
        const char* what;
        void (*change)(StableRow&);
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"as read",
         [](StableRow&) {},
         {"2.58", "12", "1:01", "4", "2", "62", "30", "7.0", "3/11", "6.16"}},
        // Within the same second the life reads the same; at the next one it moves on.
        {"a frame later",
         [](StableRow& r) { r.life -= 1.0f; },
         {"2.58", "12", "1:01", "4", "2", "62", "30", "7.0", "3/11", "6.16"}},
        {"a second later",
         [](StableRow& r) { r.life -= 50.0f; },
         {"2.58", "12", "1:00", "4", "2", "62", "30", "7.0", "3/11", "6.16"}},
        {"a race won",
         [](StableRow& r) { r.wins = 4, r.races = 12, r.bestTime = 5.5f; },
         {"2.58", "12", "1:01", "4", "2", "62", "30", "7.0", "4/12", "5.50"}},
        // Another bug in this place: no time yet, life run out.
        {"another bug",
         [](StableRow& r) {
             r.generation = 1, r.life = -3.0f, r.power = 9.0f, r.speed = 0.5f, r.races = 0,
             r.wins = 0, r.bestTime = -1.0f, r.expected.plain = 5201;
         },
         {"104.02", "1", "0:00", "9", "2", "25", "30", "7.0", "0/0", "-"}},
        // A bug that would die of age before the finish, and one whose times are not known.
        {"never finishes",
         [](StableRow& r) { r.expected.plain = -1; },
         {"-", "12", "1:01", "4", "2", "62", "30", "7.0", "3/11", "6.16"}},
        {"not known",
         [](StableRow& r) { r.expectedKnown = false; },
         {"", "12", "1:01", "4", "2", "62", "30", "7.0", "3/11", "6.16"}},
    };
    StableRowTexts texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StableRow row = Row();
        c.change(row);
        texts.Update(row);
        EXPECT_EQ(Texts(texts), c.want);
    }
    // Back to the first row after all that: every text is written again where it changed.
    texts.Update(Row());
    EXPECT_EQ(Texts(texts), cases[0].want);
    EXPECT_STREQ(texts.Text(StableColumn::kName), "");
}
