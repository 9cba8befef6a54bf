// Objects of a scene: numbering, depth keys and draw order, prefix queries and removal.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scene/drom.h"

namespace {

std::vector<int> DrawNumbers(const DROM& scene) {
    std::vector<int> numbers;
    for (int i = 0; i < scene.DrawCount(); ++i) {
        numbers.push_back(scene.DrawAt(i)->number);
    }
    return numbers;
}

// The results live in the scene, so their numbers are copied out before another query replaces
// them.
std::vector<int> QueryNumbers(DROM& scene, std::string_view prefix) {
    const int count = scene.Query(prefix);
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
        numbers.push_back(scene.QueryResult(i)->number);
    }
    return numbers;
}

}  // namespace

// No engine is needed in these tests, since none of the objects has a graphic. Numbers start at 1,
// and the depth is taken from y at creation.
TEST(SceneObjects, CreateNumbersInOrderAndFillsTheRecord) {
    DROM scene;
    DROM_OBJECT* first = scene.CreateObject("zbugbug", nullptr, 10.5f, 380.7f);
    DROM_OBJECT* second = scene.CreateObject("zbugbug", nullptr, 0.0f, 0.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(second->number, 2);
    EXPECT_EQ(scene.LastObjectNumber(), 2);
    EXPECT_EQ(first->name, "zbugbug");
    EXPECT_EQ(first->x, 10.5f);
    EXPECT_EQ(first->y, 380.7f);
    EXPECT_EQ(first->depth, 380.7f);
    EXPECT_EQ(first->userData, nullptr);
    EXPECT_TRUE(first->visible);
    EXPECT_TRUE(first->active);
    EXPECT_EQ(first->angle, 0.0f);
    EXPECT_EQ(first->scale, 1.0f);
    EXPECT_FALSE(first->tinted);
    EXPECT_EQ(first->tint, 0xFFFFFFFFu);
    EXPECT_EQ(first->graphic, nullptr);
    EXPECT_EQ(first->row, 0);
    EXPECT_EQ(first->frame, 0);
    EXPECT_NE(first->serial, second->serial);

    EXPECT_EQ(scene.ObjectCount(), 2);
    EXPECT_EQ(scene.ObjectAt(0), first);
    EXPECT_EQ(scene.ObjectAt(1), second);
    EXPECT_EQ(scene.ObjectAt(2), nullptr);
    // The key is the whole part of the depth plus 1000000000, padded to 11 digits, with the number
    // appended. Depth 380.7 and number 1 give 01000000380 and then 1. The second object, at depth
    // 0, has the smaller key and is drawn first.
    EXPECT_EQ(scene.DrawKeyAt(scene.DrawIndexOf(first)), "010000003801");

    // Moving an object leaves its depth and place alone.
    first->SetX(1.0f);
    first->SetY(2000.0f);
    EXPECT_EQ(first->depth, 380.7f);
    EXPECT_EQ(DrawNumbers(scene), (std::vector<int>{2, 1}));
    first->SetFrame(1, 7);
    EXPECT_EQ(first->row, 1);
    EXPECT_EQ(first->frame, 7);
}

// The fraction is cut toward zero before the offset is added, so -0.5 and 0.7 both share the key
// of depth 0. The offset keeps a sign out of the text: -5 becomes 999999995, padded to
// 00999999995, and then number 3 follows. The number itself is not padded, so keys vary in length.
TEST(SceneObjects, DepthKeysOfExpectedDepths) {
    struct Case {
        float depth;
        int number;
        const char* key;
    };
    const Case cases[] = {
        {0.0f, 4, "010000000004"},
        {380.7f, 12, "0100000038012"},
        {-5.0f, 3, "009999999953"},
        {-0.5f, 1, "010000000001"},
        {0.7f, 1, "010000000001"},
        {959.99f, 30, "0100000095930"},
        {-999999999.0f, 2, "000000000002"},  // as a float this is -1e9: the sum is 0
        {-999998976.0f, 2, "000000010242"},
        {1147483520.0f, 7, "021474835207"},  // the largest float below the old overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DROM::DepthKey(c.depth, c.number), c.key) << c.depth << " #" << c.number;
    }
}

// The depth part of a key runs from 0 to 3147483647, which is 1000000000 plus the largest signed
// 32-bit value. At depth 2.0e9 the sum is 3000000000, already too large for a signed 32-bit
// integer.
TEST(SceneObjects, DepthKeysOutsideTheExpectedRangeStayOrderedAndSafe) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float depth;
        const char* key;
    };
    // NaN takes depth 0; everything else is held at the ends of the key range instead of
    // wrapping around or growing a sign.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), "010000000005"},
        {-inf, "000000000005"},
        {-3.0e9f, "000000000005"},
        {-1.5e9f, "000000000005"},
        {2.0e9f, "030000000005"},
        {3.0e9f, "031474836475"},
        {inf, "031474836475"},
        {std::numeric_limits<float>::max(), "031474836475"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DROM::DepthKey(c.depth, 5), c.key) << c.depth;
    }

    // Sorted as text, the keys of rising depths never fall back.
    const float rising[] = {-inf,   -3.0e9f, -1.0e9f, -999998976.0f, -5.0f,  0.0f,
                            380.7f, 1.0e9f,  1.2e9f,  2.1e9f,        3.0e9f, inf};
    // Equal neighbours are allowed because depths held at an end share a key: the first three
    // values all give 0, and the last two give the upper end.
    for (std::size_t i = 1; i < std::size(rising); ++i) {
        EXPECT_LE(DROM::DepthKey(rising[i - 1], 9), DROM::DepthKey(rising[i], 9))
            << rising[i - 1] << " then " << rising[i];
    }

    // Such objects are still created, listed and drawn in depth order.
    DROM scene;
    DROM_OBJECT* far = scene.CreateObject("far", nullptr, 0.0f, inf);
    DROM_OBJECT* lost = scene.CreateObject("lost", nullptr, 0.0f, 0.0f);
    scene.SetDepth(lost, std::numeric_limits<float>::quiet_NaN());
    DROM_OBJECT* deep = scene.CreateObject("deep", nullptr, 0.0f, -inf);
    EXPECT_EQ(DrawNumbers(scene), (std::vector<int>{deep->number, lost->number, far->number}));
}

// All depths start at 0, so only the unpadded number at the end of the key decides, and 10 sorts
// before 4 because the character 1 comes before 4. Objects sit in made at their number minus one:
// made[9] is number 10 and made[5] is number 6.
TEST(SceneObjects, EqualDepthsDrawInTheTextOrderOfTheirNumbers) {
    DROM scene;
    std::vector<DROM_OBJECT*> made;
    for (int i = 1; i <= 12; ++i) {
        made.push_back(scene.CreateObject("zbugbug", nullptr, 0.0f, 0.0f));
    }
    for (DROM_OBJECT* object : made) {
        if (object->number != 4 && object->number != 6 && object->number != 10 &&
            object->number != 12) {
            scene.RemoveObject(object);
        }
    }
    EXPECT_EQ(DrawNumbers(scene), (std::vector<int>{10, 12, 4, 6}));
    EXPECT_EQ(scene.DrawIndexOf(made[5]), 3) << "number 6 is drawn last, in front";

    // A depth with the same whole part keeps the place; a deeper one moves in front.
    scene.SetDepth(made[9], 0.9f);
    EXPECT_EQ(DrawNumbers(scene), (std::vector<int>{10, 12, 4, 6}));
    EXPECT_EQ(made[9]->depth, 0.9f);
    // -0.9 is cut to 0 as well, so the key does not change. Only a whole step moves the object:
    // 1.0 puts number 10 last, and -1.0 below puts number 6 first.
    scene.SetDepth(made[9], -0.9f);
    EXPECT_EQ(DrawNumbers(scene), (std::vector<int>{10, 12, 4, 6}));
    scene.SetDepth(made[9], 1.0f);
    EXPECT_EQ(DrawNumbers(scene), (std::vector<int>{12, 4, 6, 10}));
    scene.SetDepth(made[5], -1.0f);
    EXPECT_EQ(DrawNumbers(scene), (std::vector<int>{6, 12, 4, 10}));
}

// Names are walked in byte order, and objects sharing a name come newest first. For zbug that
// gives 5 (zbug), then 4 and 1 (zbugbug), then 6 (zbugstone); 2 and 8 match as well but are
// inactive.
TEST(SceneObjects, QueryWalksNamesFromThePrefixNewestFirstAndSkipsInactive) {
    DROM scene;
    scene.CreateObject("zbugbug", nullptr, 0, 0);                    // 1
    scene.CreateObject("zbugstone", nullptr, 0, 0)->active = false;  // 2
    scene.CreateObject("mouse cursor", nullptr, 0, 0);               // 3
    scene.CreateObject("zbugbug", nullptr, 0, 0);                    // 4
    scene.CreateObject("zbug", nullptr, 0, 0);                       // 5
    scene.CreateObject("zbugstone", nullptr, 0, 0);                  // 6
    scene.CreateObject("Zbugbug", nullptr, 0, 0);                    // 7
    scene.CreateObject("zbugbug", nullptr, 0, 0)->active = false;    // 8

    struct Case {
        const char* prefix;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        // Name order is byte order: capitals before small letters.
        {"", {7, 3, 5, 4, 1, 6}}, {"zbugbug", {4, 1}}, {"zbug", {5, 4, 1, 6}},
        {"zbugstone", {6}},       {"Zbug", {7}},       {"mouse", {3}},
        {"zbugbugs", {}},         {"zz", {}},          {"a", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QueryNumbers(scene, c.prefix), c.numbers) << "prefix '" << c.prefix << "'";
        EXPECT_EQ(scene.QueryCount(), static_cast<int>(c.numbers.size()));
    }
    EXPECT_EQ(scene.QueryResult(-1), nullptr);
    EXPECT_EQ(scene.QueryResult(scene.QueryCount()), nullptr);
}

// A removed object's slot turns null and the other results keep their index. A loop bounded by the
// count from Query therefore stays valid, provided that it checks each result for null.
TEST(SceneObjects, RemovalDuringAQueryNullsItsResultButKeepsTheCount) {
    DROM scene;
    DROM_OBJECT* older = scene.CreateObject("zbugbug", nullptr, 0, 0);
    DROM_OBJECT* newer = scene.CreateObject("zbugbug", nullptr, 0, 0);
    DROM_OBJECT* other = scene.CreateObject("zbugstone", nullptr, 0, 0);
    ASSERT_EQ(scene.Query("zbugbug"), 2);
    ASSERT_EQ(scene.QueryResult(0), newer);

    scene.RemoveObject(newer);
    EXPECT_EQ(scene.QueryCount(), 2);
    EXPECT_EQ(scene.QueryResult(0), nullptr);
    EXPECT_EQ(scene.QueryResult(1), older);
    scene.RemoveObject(other);  // not among the results: nothing else changes
    EXPECT_EQ(scene.QueryResult(1), older);

    // A walk in the game's manner, removing as it goes, sees every result once or null.
    scene.CreateObject("zbugbug", nullptr, 0, 0);
    // Two objects match, the new one and older. The first pass removes both, so slot 1 is null
    // when the loop reaches it and seen stays at 1.
    const int count = scene.Query("zbug");
    int seen = 0;
    for (int i = 0; i < count; ++i) {
        DROM_OBJECT* object = scene.QueryResult(i);
        if (object == nullptr) {
            continue;
        }
        ++seen;
        scene.RemoveObject(object);
        if (i + 1 < count) {
            scene.RemoveObject(scene.QueryResult(i + 1));
        }
    }
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(scene.ObjectCount(), 0);
    EXPECT_EQ(scene.Query(""), 0);
}

// Both objects are number 1 and have the same name, so a scene must know its own objects by
// identity. If it went by name or number, removing theirs would take mine.
TEST(SceneObjects, ObjectsOfAnotherSceneAreLeftAlone) {
    DROM mainScene;
    DROM underlay;
    DROM_OBJECT* mine = mainScene.CreateObject("zbugbug", nullptr, 1, 2);
    DROM_OBJECT* theirs = underlay.CreateObject("zbugbug", nullptr, 3, 4);

    mainScene.RemoveObject(theirs);
    mainScene.RemoveObject(nullptr);
    mainScene.SetDepth(theirs, 500.0f);
    mainScene.SetDepth(nullptr, 500.0f);
    EXPECT_EQ(theirs->depth, 4.0f);
    EXPECT_EQ(mainScene.DrawIndexOf(theirs), -1);
    EXPECT_EQ(mainScene.DrawIndexOf(static_cast<const DROM_OBJECT*>(nullptr)), -1);
    EXPECT_EQ(underlay.DrawIndexOf(theirs), 0);
    EXPECT_EQ(underlay.Query("zbugbug"), 1);
    EXPECT_EQ(underlay.QueryResult(0), theirs);
    EXPECT_EQ(mainScene.DrawIndexOf(mine), 0);
    EXPECT_EQ(mainScene.ObjectCount(), 1);
}

// Numbers belong to one scene and restart at 1, while serials rise across scenes: the object made
// in other gets a higher serial than again. A serial can thus tell apart two objects that had the
// same number.
TEST(SceneObjects, RemoveAllRestartsNumberingButNeverSerials) {
    DROM scene;
    DROM_OBJECT* a = scene.CreateObject("a", nullptr, 0, 0);
    scene.CreateObject("b", nullptr, 0, 0);
    // The serial is copied because it is compared after the object has been removed.
    const std::uint64_t lastSerial = scene.CreateObject("c", nullptr, 0, 0)->serial;
    EXPECT_GT(lastSerial, a->serial);
    ASSERT_EQ(scene.Query(""), 3);

    scene.RemoveAllObjects();
    EXPECT_EQ(scene.ObjectCount(), 0);
    EXPECT_EQ(scene.DrawCount(), 0);
    EXPECT_EQ(scene.LastObjectNumber(), 0);
    EXPECT_EQ(scene.QueryCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scene.QueryResult(i), nullptr);
    }

    DROM_OBJECT* again = scene.CreateObject("a", nullptr, 0, 0);
    EXPECT_EQ(again->number, 1);
    EXPECT_GT(again->serial, lastSerial);
    DROM other;
    EXPECT_GT(other.CreateObject("a", nullptr, 0, 0)->serial, again->serial);
}
