// The scene's position index: draw positions, membership and removal stay exactly what a
// walk over the lists would find, through inserts, moves in depth, removals and resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "scene/drom.h"

namespace {

// Where the object stands in the draw order, found the slow way.
int ScannedDrawIndex(const DROM& scene, const DROM_OBJECT* object) {
    for (int i = 0; i < scene.DrawCount(); ++i) {
        if (scene.DrawAt(i) == object) {
            return i;
        }
    }
    return -1;
}

std::vector<int> QueryNumbers(DROM& scene, std::string_view prefix) {
    const int count = scene.Query(prefix);
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
        const DROM_OBJECT* object = scene.QueryResult(i);
        numbers.push_back(object != nullptr ? object->number : 0);
    }
    return numbers;
}

}  // namespace

// A long, seeded mix of every operation that changes the lists, with a check of every living
// object after each step. Few distinct depths and names make many equal keys.
TEST(SceneIndex, DrawIndexAndLookupAgreeWithTheListsThroughEveryChange) {
    DROM scene;
    std::mt19937 random(7);
    std::vector<DROM_OBJECT*> living;
    std::vector<SceneRef> gone;
    const char* names[] = {"zbugbug", "zbugstone", "mouse cursor"};
    for (int step = 0; step < 3000; ++step) {
        const auto action = static_cast<unsigned>(random() % 10);
        if (action < 4 || living.empty()) {
            const float depth = static_cast<float>(static_cast<int>(random() % 5) * 100);
            living.push_back(scene.CreateObject(names[random() % 3], nullptr, 0.0f, depth));
        } else if (action < 6) {
            DROM_OBJECT* object = living[random() % living.size()];
            scene.SetDepth(object, static_cast<float>(static_cast<int>(random() % 5) * 100) + 0.5f);
        } else if (action < 9) {
            const auto at = random() % living.size();
            gone.emplace_back(living[at]);
            scene.RemoveObject(living[at]);
            living.erase(living.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            // Asking between changes refreshes the index part of the way; the next change must
            // still find what it needs.
            const auto at = random() % living.size();
            EXPECT_EQ(scene.DrawIndexOf(living[at]), ScannedDrawIndex(scene, living[at]));
        }
        if (step % 97 != 0) {
            continue;
        }
        ASSERT_EQ(scene.DrawCount(), static_cast<int>(living.size()));
        for (DROM_OBJECT* object : living) {
            ASSERT_EQ(scene.DrawIndexOf(object), ScannedDrawIndex(scene, object)) << step;
            ASSERT_EQ(scene.Lookup(SceneRef(object)), object) << step;
        }
        for (const SceneRef& ref : gone) {
            // A new object may have been built at a gone one's address: it is a stranger.
            ASSERT_EQ(scene.DrawIndexOf(ref), -1) << step;
            ASSERT_EQ(scene.Lookup(ref), nullptr) << step;
        }
    }
}

TEST(SceneIndex, EqualNamesAndDepthsKeepTheirOrderWhenNeighboursGo) {
    DROM scene;
    std::vector<DROM_OBJECT*> bugs;
    for (int i = 0; i < 12; ++i) {
        bugs.push_back(scene.CreateObject("zbugbug", nullptr, 0.0f, 0.0f));
    }
    // Equal names: newest first. Equal depths: numbers in text order (10, 11, 12, 2, ...).
    EXPECT_EQ(QueryNumbers(scene, "zbugbug"),
              (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    ASSERT_EQ(scene.DrawIndexOf(bugs[9]), 1);  // number 10 follows number 1

    scene.RemoveObject(bugs[0]);   // number 1, first in the draw order
    scene.RemoveObject(bugs[11]);  // number 12, first in the name index
    scene.RemoveObject(bugs[5]);   // number 6, in the middle of both
    EXPECT_EQ(QueryNumbers(scene, "zbugbug"), (std::vector<int>{11, 10, 9, 8, 7, 5, 4, 3, 2}));
    const std::vector<int> drawn = {10, 11, 2, 3, 4, 5, 7, 8, 9};
    for (int i = 0; i < scene.DrawCount(); ++i) {
        EXPECT_EQ(scene.DrawAt(i)->number, drawn[static_cast<std::size_t>(i)]);
        EXPECT_EQ(scene.DrawIndexOf(scene.DrawAt(i)), i);
    }

    // A new object of the same name and depth goes before its equals in the name index and
    // by the text of its number in the draw order ("13" between "11" and "2").
    DROM_OBJECT* newest = scene.CreateObject("zbugbug", nullptr, 0.0f, 0.0f);
    EXPECT_EQ(QueryNumbers(scene, "zbugbug").front(), 13);
    EXPECT_EQ(scene.DrawIndexOf(newest), 2);
    EXPECT_EQ(scene.DrawIndexOf(bugs[1]), 3);  // number 2 moved one place back
}

TEST(SceneIndex, RemovalsDuringAQueryAndAResetNullTheirResults) {
    DROM scene;
    DROM_OBJECT* a = scene.CreateObject("zbugbug", nullptr, 0.0f, 0.0f);
    DROM_OBJECT* b = scene.CreateObject("zbugbug", nullptr, 0.0f, 0.0f);
    DROM_OBJECT* c = scene.CreateObject("zbugbug", nullptr, 0.0f, 0.0f);
    const SceneRef refA(a);
    ASSERT_EQ(scene.Query("zbugbug"), 3);  // c, b, a

    // Walking the results while removing them, as a world update does when bugs die.
    scene.RemoveObject(scene.QueryResult(0));
    EXPECT_EQ(scene.QueryResult(0), nullptr);
    EXPECT_EQ(scene.QueryResult(1), b);
    scene.RemoveObject(scene.QueryResult(2));
    EXPECT_EQ(scene.QueryResult(2), nullptr);
    EXPECT_EQ(scene.QueryCount(), 3);
    EXPECT_EQ(scene.DrawIndexOf(b), 0);
    EXPECT_EQ(scene.DrawIndexOf(refA), -1);
    EXPECT_EQ(scene.Lookup(refA), nullptr);
    // Removing what is already gone changes nothing.
    scene.RemoveObject(c);
    EXPECT_EQ(scene.DrawCount(), 1);

    scene.CreateObject("zbugbug", nullptr, 0.0f, 0.0f);
    ASSERT_EQ(scene.Query("zbugbug"), 2);
    const SceneRef refB(b);
    scene.RemoveAllObjects();
    EXPECT_EQ(scene.QueryCount(), 2);
    EXPECT_EQ(scene.QueryResult(0), nullptr);
    EXPECT_EQ(scene.QueryResult(1), nullptr);
    EXPECT_EQ(scene.DrawIndexOf(refB), -1);
    EXPECT_EQ(scene.Lookup(refB), nullptr);
    EXPECT_EQ(scene.DrawCount(), 0);
    EXPECT_EQ(scene.ObjectCount(), 0);

    // The scene works on as new after the reset.
    DROM_OBJECT* first = scene.CreateObject("zbugbug", nullptr, 0.0f, 5.0f);
    DROM_OBJECT* second = scene.CreateObject("zbugbug", nullptr, 0.0f, 1.0f);
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(scene.DrawIndexOf(second), 0);
    EXPECT_EQ(scene.DrawIndexOf(first), 1);
    EXPECT_EQ(QueryNumbers(scene, "zbugbug"), (std::vector<int>{2, 1}));
}
