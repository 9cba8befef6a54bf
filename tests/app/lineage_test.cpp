// The lineage tools in the running game: a bred child's record and dump fields checked bit by
// bit against its genome, the family tree of a grandchild with dead grandparents, the
// selection and its ring, and clicks under the panels kept from the playfield.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/lineage_addition.h"
#include "app/state_dump.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "stable/lineage_book.h"
#include "tests/app/game_fixture.h"
#include "tests/support/reference_picture.h"
#include "ui/stable_panel.h"
#include "world/zbug_data.h"

namespace {

namespace fs = std::filesystem;

class LineageTest : public GameTest {
  protected:
    // Compares this frame with a reviewed picture in tests/data/app; ZEMA_UPDATE_REFERENCE=1
    // rewrites the picture instead.
    void ExpectLooksLike(const std::string& name) {
        const fs::path actual = scratch / "frame.png";
        ASSERT_TRUE(engine->System_Snapshot(actual.c_str()));
        // The software renderer is deterministic; the tolerance only absorbs rounding.
        ExpectLooksLikeReference(actual,
                                 fs::path(ZEMA_SOURCE_DIR) / "tests/data/app" / (name + ".png"),
                                 PictureTolerance{}, "zema_golden_" + name + ".png");
    }

    // A started game with five bugs set out on a grid, away from the panels' edges. Key
    // presses and clicks (edges) come from the script, at frames after the set-up.
    void StartGrid(const std::string& script = {}) {
        Start(1, script);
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

    // Runs frames until the engine has counted `frame` of them.
    void StepTo(long long frame) {
        ASSERT_LE(engine->System_GetFrameCount(), frame) << "the set-up ran past the script";
        while (engine->System_GetFrameCount() < frame) {
            Step();
        }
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
    // I opens the inspector; then clicks on the first parent's place in the tree and on a dead
    // grandparent's.
    StartGrid(
        "60 key I down\n61 key I up\n"
        "70 mouse 60 266\n72 button left down\n73 button left up\n"
        "80 mouse 190 338\n82 button left down\n83 button left up\n");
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
    StepTo(62);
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

    // With the pointer on the panel the grandchild stays shown; a click on its living parent
    // selects that parent and shows it; a click where the parent's tree has nobody changes
    // nothing.
    StepTo(75);
    EXPECT_NE(StateDumpJson().find("\"selected\":" + std::to_string(other)), std::string::npos);
    const std::string parentShown = "\"inspector\":{\"id\":" + std::to_string(other) + ",";
    EXPECT_NE(StateDumpJson().find(parentShown), std::string::npos);
    StepTo(85);
    EXPECT_NE(StateDumpJson().find("\"selected\":" + std::to_string(other)), std::string::npos);
    EXPECT_NE(StateDumpJson().find(parentShown), std::string::npos);
}

// A line bred for thousands of generations, each parent dying once it has had its child: the
// stable forgets the dead that no family tree reaches, so what it keeps stays bounded, while
// the dead grandparents of the last child are still found and named in its tree.
TEST_F(LineageTest, StableForgetsDeadBeyondTheTreeThroughThousandsOfGenerations) {
    StartGrid("20000 key I down\n20001 key I up\n");
    // Only two bugs breed; the other three die at once.
    for (std::size_t i = 2; i < bugs_.size(); ++i) {
        RecordOf(bugs_[i]).life = 1;
    }
    DROM_OBJECT* older = bugs_[0];
    DROM_OBJECT* younger = bugs_[1];
    std::vector<std::uint32_t> line = {IdOf(older), IdOf(younger)};
    constexpr int kGenerations = 2000;
    std::size_t mostKept = 0;
    for (int g = 0; g < kGenerations; ++g) {
        // Both parents wait where the pointer finds them, clear of the panels' edges.
        older->SetX(560);
        older->SetY(400);
        younger->SetX(760);
        younger->SetY(400);
        DROM_OBJECT* child = Breed(older, younger);
        ASSERT_NE(child, nullptr) << "generation " << g;
        line.push_back(IdOf(child));
        RecordOf(older).life = 1;
        RecordOf(child).life = 1000000;
        RecordOf(younger).life = 1000000;
        older = younger;
        younger = child;
        Step();
        mostKept = std::max(mostKept, Stable().Count());
    }
    EXPECT_GT(RecordOf(younger).generation, kGenerations);
    // Two living bugs, their five dead ancestors up to great-grandparents, and at the start the
    // three first bugs dying: a dozen at most, where keeping the dead would mean thousands.
    EXPECT_LE(mostKept, 12u);
    EXPECT_GT(Stable().NextId(), static_cast<std::uint32_t>(kGenerations));
    // Long-dead bugs are gone; ids are never given again.
    EXPECT_EQ(Stable().Find(line[10]), nullptr);

    // The last child's tree: its living parent, its dead one, and the dead before them, each
    // bug being the parent of the next: place p holds line[last - k] for k below.
    const std::size_t last = line.size() - 1;
    const int back[LineageBook::kTreePlaces] = {1, 2, 2, 3, 3, 4, 3, 4, 4, 5, 4, 5, 5, 6};
    std::string tree = "\"inspector\":{\"id\":" + std::to_string(line[last]) + ",\"tree\":[";
    for (int k : back) {
        tree += std::to_string(line[last - static_cast<std::size_t>(k)]) + (k == 6 ? "]}" : ",");
    }
    younger->SetX(660);
    younger->SetY(600);
    MouseTo(660, 600);
    StepTo(20002);
    const std::string dump = StateDumpJson();
    EXPECT_NE(dump.find(tree), std::string::npos) << dump.substr(dump.find("\"inspector\""), 200);
    const std::vector<ScreenText> texts = StepReadingText();
    for (std::size_t k = 2; k <= 4; ++k) {
        const BugIdentity* dead = Stable().Find(line[last - k]);
        ASSERT_NE(dead, nullptr) << k;
        EXPECT_FALSE(dead->alive);
        EXPECT_NE(FindText(texts, dead->name), nullptr) << dead->name;
    }
}

TEST_F(LineageTest, ClicksOnAnOpenPanelNeverReachTheField) {
    // Under the stable (Tab) and then under the inspector (I): a right click, then a left drag
    // onto the neighbour; last, the same right click with every panel closed.
    StartGrid(
        "40 key TAB down\n41 key TAB up\n"
        "44 mouse 700 500\n46 button right down\n48 button right up\n"
        "50 button left down\n52 mouse 740 500\n54 button left up\n"
        "60 key TAB down\n61 key TAB up\n"
        "64 key I down\n65 key I up\n"
        "68 mouse 200 200\n70 button right down\n72 button right up\n"
        "74 button left down\n76 mouse 240 200\n78 button left up\n"
        "84 key I down\n85 key I up\n"
        "88 mouse 200 200\n90 button right down\n92 button right up\n");
    struct Case {
        long long before, after;
        float x, y;
    };
    const Case cases[] = {{38, 58, 700, 500}, {62, 82, 200, 200}};
    DROM_OBJECT* under = Bodies().front();
    DROM_OBJECT* beside = Bodies().back();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        StepTo(c.before);
        const float x = c.x;
        const float y = c.y;
        under->SetX(x);
        under->SetY(y);
        beside->SetX(x + 40);
        beside->SetY(y);
        const std::size_t count = Bodies().size();
        StepTo(c.after);
        // Nothing deleted, nothing picked up or carried, nothing bred onto the neighbour.
        EXPECT_EQ(Bodies().size(), count);
        EXPECT_FALSE(bugWorld.dragObject);
        EXPECT_FLOAT_EQ(under->x, x);
        EXPECT_FLOAT_EQ(under->y, y);
    }
    // With the panels closed the same right click deletes.
    const std::size_t count = Bodies().size();
    StepTo(95);
    EXPECT_EQ(Bodies().size(), count - 1);
}

TEST_F(LineageTest, SelectedBugIsRingedUntilEscapeOrDeath) {
    // Tab, a click on the list's first row, Tab again; Escape; the same row clicked again.
    StartGrid(
        "40 key TAB down\n41 key TAB up\n"
        "44 mouse 700 81\n46 button left down\n47 button left up\n"
        "50 key TAB down\n51 key TAB up\n"
        "60 key ESCAPE down\n61 key ESCAPE up\n"
        "66 key TAB down\n67 key TAB up\n"
        "70 mouse 700 81\n72 button left down\n73 button left up\n"
        "74 key TAB down\n75 key TAB up\n");
    StepTo(45);
    const SceneRef hovered = bugWorld.hoverObject;
    const SceneRef dragged = bugWorld.dragObject;
    std::string dump = StateDumpJson();
    const std::size_t rows = dump.find("\"rows\":[");
    ASSERT_NE(rows, std::string::npos) << dump;
    const auto first = static_cast<std::uint32_t>(std::stoul(dump.substr(rows + 8)));
    StepTo(49);
    EXPECT_NE(StateDumpJson().find("\"selected\":" + std::to_string(first)), std::string::npos);
    EXPECT_TRUE(bugWorld.hoverObject == hovered);
    EXPECT_TRUE(bugWorld.dragObject == dragged);

    // The ring is drawn in the bug's tint while the panel is closed too.
    StepTo(55);
    DROM_OBJECT* body = Stable().BodyOf(first, *mainScene);
    ASSERT_NE(body, nullptr);
    const std::uint32_t tint = body->tint | 0xFF000000u;
    EXPECT_GE(LinesOf(StepRecorded(), tint).size(), 32u);

    StepTo(63);
    EXPECT_NE(StateDumpJson().find("\"selected\":null"), std::string::npos);
    EXPECT_TRUE(LinesOf(StepRecorded(), tint).empty());

    // Selected again from the list, then it dies: the selection goes with it.
    StepTo(76);
    EXPECT_NE(StateDumpJson().find("\"selected\":" + std::to_string(first)), std::string::npos);
    RecordOf(body).life = 1;
    Step();
    EXPECT_NE(StateDumpJson().find("\"selected\":null"), std::string::npos);
}

// The inspector and the stable at 100 % and with the panels and texts at 150 %.
class LineagePicture : public LineageTest, public ::testing::WithParamInterface<int> {
  protected:
    std::string Named(const std::string& name) const {
        return GetParam() == 100 ? name : name + "_" + std::to_string(GetParam());
    }
};

TEST_P(LineagePicture, BirthCardAndTreeLookLikeTheReviewedPicture) {
    KeepInterfaceScale(GetParam());
    StartGrid("60 key I down\n61 key I up\n");
    DROM_OBJECT* child = Breed(bugs_[0], bugs_[1]);
    ASSERT_NE(child, nullptr);
    child->SetX(560);
    child->SetY(450);
    DROM_OBJECT* grandchild = Breed(child, bugs_[2]);
    ASSERT_NE(grandchild, nullptr);
    RecordOf(bugs_[0]).life = 1;
    Step();
    grandchild->SetX(660);
    grandchild->SetY(480);
    MouseTo(660, 480);
    StepTo(64);
    ExpectLooksLike(Named("birth_card_and_tree"));
}

TEST_P(LineagePicture, StableLooksLikeTheReviewedPicture) {
    // Sorted by maximum speed, fastest first, with the pointer on the third row: the points
    // are given in the stable's own units and placed on the screen as the panel grows from
    // its top right corner.
    const float scale = static_cast<float>(GetParam()) / 100.0f;
    const auto at = [scale](float x, float y) {
        const float right = StablePanel::kLeft + StablePanel::kWidth;
        return std::to_string(static_cast<int>(right + (x - right) * scale)) + " " +
               std::to_string(
                   static_cast<int>(StablePanel::kTop + (y - StablePanel::kTop) * scale));
    };
    KeepInterfaceScale(GetParam());
    StartGrid("60 key TAB down\n61 key TAB up\n62 mouse " + at(752, 61) +
              "\n63 button left down\n64 button left up\n66 mouse " + at(700, 113) + "\n");
    Breed(bugs_[0], bugs_[1]);
    Breed(bugs_[2], bugs_[3]);
    StepTo(68);
    ExpectLooksLike(Named("stable_sorted_by_speed"));
}

INSTANTIATE_TEST_SUITE_P(Scales, LineagePicture, ::testing::Values(100, 150),
                         [](const auto& entry) { return std::to_string(entry.param); });

}  // namespace
