// The lineage tools in the running game: a bred child's record and dump fields checked bit by
// bit against its genome, the family tree of a grandchild with dead grandparents, the
// selection and its ring, and clicks under the panels kept from the playfield.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/lineage_addition.h"
#include "app/state_dump.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "tests/app/game_fixture.h"
#include "world/zbug_data.h"

namespace {

class LineageTest : public GameTest {
  protected:
    // A started game with five bugs set out on a grid, away from the panels' edges.
    void StartGrid() {
        Start();
        StartPlay(5);
        Step();
        bugs_ = Bodies();
        ASSERT_EQ(bugs_.size(), 5u);
        const float places[5][2] = {{560, 300}, {760, 300}, {560, 600}, {760, 600}, {660, 800}};
        for (std::size_t i = 0; i < bugs_.size(); ++i) {
            bugs_[i]->SetX(places[i][0]);
            bugs_[i]->SetY(places[i][1]);
        }
        MouseTo(5, 480);
        Step();
    }

    static std::uint32_t IdOf(const DROM_OBJECT* body) { return Stable().IdOf(body); }

    static void SetAll(DROM_OBJECT* body, bool on) {
        for (const char* gene : {"power", "mass", "stamina", "regeneration", "speed", "red",
                                 "green", "blue", "life"}) {
            const int width =
                RecordOf(body).genome.GeneWidth(RecordOf(body).genome.GeneIndex(gene));
            SetGene(body, gene, on ? (1 << width) - 1 : 0);
        }
    }

    void Tap(int key) {
        Hold(key);
        Step();
        Release(key);
        Step();
    }

    void Click(float x, float y, int button = HGE_KEY_LBUTTON) {
        MouseTo(x, y);
        Step();
        Hold(button);
        Step();
        Release(button);
        Step();
    }

    std::vector<DROM_OBJECT*> bugs_;
};

TEST_F(LineageTest, ChildRecordExplainsItsGenomeBitByBit) {
    StartGrid();
    DROM_OBJECT* target = bugs_[0];
    DROM_OBJECT* dragged = bugs_[1];
    for (const bool targetOnes : {true, false}) {
        SCOPED_TRACE(targetOnes);
        SetAll(target, targetOnes);
        SetAll(dragged, !targetOnes);
        const long long before = engine->System_GetFrameCount();
        DROM_OBJECT* child = Breed(dragged, target);
        ASSERT_NE(child, nullptr);
        const LineageRecord* record = Lineage().Find(IdOf(child));
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->hatched);
        EXPECT_EQ(record->parentA, IdOf(target));
        EXPECT_EQ(record->parentB, IdOf(dragged));
        EXPECT_GT(record->birthFrame, before);
        EXPECT_LE(record->birthFrame, engine->System_GetFrameCount());
        EXPECT_EQ(record->generation, RecordOf(child).generation);

        const ZEMA_DATA& genome = RecordOf(child).genome;
        const int n = genome.totalBits();
        ASSERT_GE(record->cut, 0);
        ASSERT_LE(record->cut, n);
        for (int k = 0; k < n; ++k) {
            const bool inherited = k >= n - record->cut ? targetOnes : !targetOnes;
            EXPECT_EQ(genome.GetBit(k), inherited != (k == record->mutatedBit)) << k;
        }

        // The dump tells the same, in one run of fields.
        const std::string fields =
            "\"parents\":[" + std::to_string(IdOf(target)) + "," + std::to_string(IdOf(dragged)) +
            "],\"birthFrame\":" + std::to_string(record->birthFrame) +
            ",\"cut\":" + std::to_string(record->cut) + ",\"mutatedBit\":" +
            (record->mutatedBit >= 0 ? std::to_string(record->mutatedBit) : "null") +
            ",\"hatched\":false";
        EXPECT_NE(StateDumpJson().find(fields), std::string::npos) << fields;
        // Put the parents back on their places for the second round.
        target->SetX(560);
        target->SetY(300);
        dragged->SetX(760);
        dragged->SetY(300);
        child->SetX(100);
        child->SetY(900);
    }
    // The first bugs are hatched.
    const LineageRecord* hatched = Lineage().Find(IdOf(bugs_[2]));
    ASSERT_NE(hatched, nullptr);
    EXPECT_TRUE(hatched->hatched);
    EXPECT_NE(StateDumpJson().find("\"parents\":null,\"birthFrame\":"), std::string::npos);
}

TEST_F(LineageTest, GrandchildTreeShowsItsTwoDeadGrandparents) {
    StartGrid();
    DROM_OBJECT* child = Breed(bugs_[0], bugs_[1]);
    ASSERT_NE(child, nullptr);
    const std::uint32_t grandA = IdOf(bugs_[1]);
    const std::uint32_t grandB = IdOf(bugs_[0]);
    const std::uint32_t childId = IdOf(child);
    DROM_OBJECT* grandchild = Breed(child, bugs_[2]);
    ASSERT_NE(grandchild, nullptr);
    const std::uint32_t other = IdOf(bugs_[2]);
    // Both grandparents die of age.
    RecordOf(bugs_[0]).life = 1;
    RecordOf(bugs_[1]).life = 1;
    Step();
    ASSERT_EQ(Stable().BodyOf(grandA, *mainScene), nullptr);
    ASSERT_EQ(Stable().BodyOf(grandB, *mainScene), nullptr);

    MouseTo(grandchild->x, grandchild->y);
    Step();
    Tap('I');
    const std::string tree = "\"inspector\":{\"id\":" + std::to_string(IdOf(grandchild)) +
                             ",\"tree\":[" + std::to_string(other) + "," + std::to_string(childId) +
                             ",null,null," + std::to_string(grandA) + "," + std::to_string(grandB) +
                             ",null,null,null,null,null,null,null,null]}";
    EXPECT_NE(StateDumpJson().find(tree), std::string::npos) << StateDumpJson();

    // On the panel both are named, dimmed and marked dead; the living ancestors are not.
    const std::vector<ScreenText> texts = StepReadingText();
    EXPECT_EQ(TextsWhere(texts, "gen 1, dead").size(), 2u);
    EXPECT_EQ(TextsWhere(texts, "gen 2").size(), 1u);
    ASSERT_NE(Lineage().Find(grandA), nullptr);
    EXPECT_NE(FindText(texts, Lineage().Find(grandA)->name), nullptr);
}

TEST_F(LineageTest, ClicksOnAnOpenPanelNeverReachTheField) {
    StartGrid();
    struct Case {
        int key;
        // A bug moved under the panel, and a second one beside it.
        float x, y;
    };
    const Case cases[] = {{HGE_KEY_TAB, 700, 500}, {'I', 200, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        DROM_OBJECT* under = Bodies().front();
        DROM_OBJECT* beside = Bodies().back();
        under->SetX(c.x);
        under->SetY(c.y);
        beside->SetX(c.x + 40);
        beside->SetY(c.y);
        Tap(c.key);
        const std::size_t count = Bodies().size();

        // Right button: nothing deleted.
        Click(c.x, c.y, HGE_KEY_RBUTTON);
        EXPECT_EQ(Bodies().size(), count);
        // Left button: not picked up, not carried, not bred onto its neighbour.
        MouseTo(c.x, c.y);
        Step();
        Hold(HGE_KEY_LBUTTON);
        Step();
        MouseTo(c.x + 40, c.y);
        Step();
        EXPECT_FALSE(bugWorld.dragObject);
        EXPECT_FLOAT_EQ(under->x, c.x);
        Release(HGE_KEY_LBUTTON);
        Step(3);
        EXPECT_EQ(Bodies().size(), count);
        Tap(c.key);  // closes it again
    }
    // With the panels closed the same right click deletes.
    DROM_OBJECT* under = Bodies().front();
    const std::size_t count = Bodies().size();
    Click(under->x, under->y, HGE_KEY_RBUTTON);
    EXPECT_EQ(Bodies().size(), count - 1);
}

TEST_F(LineageTest, SelectedBugIsRingedUntilEscapeOrDeath) {
    StartGrid();
    Tap(HGE_KEY_TAB);
    const SceneRef hovered = bugWorld.hoverObject;
    const SceneRef dragged = bugWorld.dragObject;
    // The first row of the list, sorted by name.
    Click(700, 81);
    const std::string dump = StateDumpJson();
    const std::size_t rows = dump.find("\"rows\":[");
    ASSERT_NE(rows, std::string::npos);
    const std::uint32_t first = static_cast<std::uint32_t>(std::stoul(dump.substr(rows + 8)));
    EXPECT_NE(dump.find("\"selected\":" + std::to_string(first)), std::string::npos);
    EXPECT_TRUE(bugWorld.hoverObject == hovered);
    EXPECT_TRUE(bugWorld.dragObject == dragged);

    // The ring is drawn in the bug's tint while the panel is closed too.
    Tap(HGE_KEY_TAB);
    DROM_OBJECT* body = Stable().BodyOf(first, *mainScene);
    ASSERT_NE(body, nullptr);
    const std::uint32_t tint = body->tint | 0xFF000000u;
    EXPECT_GE(LinesOf(StepRecorded(), tint).size(), 32u);

    Tap(HGE_KEY_ESCAPE);
    EXPECT_NE(StateDumpJson().find("\"selected\":null"), std::string::npos);
    EXPECT_TRUE(LinesOf(StepRecorded(), tint).empty());

    // Selected again by a click on the field, then it dies: the selection goes with it.
    Click(body->x, body->y);
    EXPECT_NE(StateDumpJson().find("\"selected\":" + std::to_string(first)), std::string::npos);
    RecordOf(body).life = 1;
    Step();
    EXPECT_NE(StateDumpJson().find("\"selected\":null"), std::string::npos);
}

}  // namespace
