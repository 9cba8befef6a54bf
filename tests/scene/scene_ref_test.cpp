/*
 * Checks that a SceneRef keeps recognising the object it was made from, and that a scene asked
 * through it finds that object or nothing. The tests take references from the pointers
 * CreateObject returns, then remove, reset or replace objects and ask again. A miss reads as -1
 * from DrawIndexOf and as null from Lookup. Comparing references tells only whether they remember
 * the same object; whether it still lives is the scene's to answer.
 */
#include "scene/scene_ref.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/drom.h"

TEST(SceneRef, FollowsALiveObjectAndForgetsARemovedOne) {
    DROM scene;
    scene.CreateObject("mouse cursor", nullptr, 0, 0);
    DROM_OBJECT* bug = scene.CreateObject("zbugbug", nullptr, 0, 0);
    const SceneRef ref = bug;

    EXPECT_TRUE(ref);
    EXPECT_EQ(ref.get(), bug);
    EXPECT_TRUE(ref == bug);
    EXPECT_TRUE(bug == ref);
    EXPECT_EQ(scene.DrawIndexOf(ref), scene.DrawIndexOf(bug));
    // Both objects lie at depth 0, so their numbers decide: the cursor, made first, is drawn at 0
    // and the bug at 1.
    EXPECT_EQ(scene.DrawIndexOf(ref), 1);
    EXPECT_EQ(scene.Lookup(ref), bug);

    scene.RemoveObject(bug);
    EXPECT_TRUE(ref) << "a reference still remembers, whether or not the object lives";
    EXPECT_EQ(scene.DrawIndexOf(ref), -1);
    EXPECT_EQ(scene.Lookup(ref), nullptr);
}

TEST(SceneRef, EmptyAndResetReferencesFindNothing) {
    DROM scene;
    DROM_OBJECT* bug = scene.CreateObject("zbugbug", nullptr, 0, 0);
    SceneRef empty;
    SceneRef fromNull = nullptr;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(fromNull);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_FALSE(empty == bug);
    EXPECT_EQ(scene.DrawIndexOf(empty), -1);

    SceneRef ref = bug;
    EXPECT_FALSE(ref == nullptr);
    ref.Reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref, empty);
    EXPECT_EQ(scene.DrawIndexOf(ref), -1);
}

// Each object is the first in its scene, with the same name and place, so those cannot tell the
// two apart.
TEST(SceneRef, AnObjectOfAnotherSceneIsNotInThisOne) {
    DROM mainScene;
    DROM underlay;
    const SceneRef ref = underlay.CreateObject("zbugbug", nullptr, 0, 0);
    mainScene.CreateObject("zbugbug", nullptr, 0, 0);
    EXPECT_EQ(mainScene.DrawIndexOf(ref), -1);
    EXPECT_EQ(underlay.DrawIndexOf(ref), 0);
}

// The fault this type exists for: a bug dies, a newborn is built where it lived, and whoever
// remembered the dead bug must not find the newborn in its place.
TEST(SceneRef, AStrangerAtARemovedObjectsAddressIsNotTakenForIt) {
    DROM scene;
    scene.CreateObject("mouse cursor", nullptr, 0, 0);
    bool reused = false;
    // Whether freed memory is handed out again is up to the allocator, so the loop tries up to 64
    // times and stops at the first reuse.
    for (int attempt = 0; attempt < 64 && !reused; ++attempt) {
        DROM_OBJECT* parent = scene.CreateObject("zbugbug", nullptr, 10, 20);
        const SceneRef remembered = parent;
        scene.RemoveObject(parent);
        DROM_OBJECT* newborn = scene.CreateObject("zbugbug", nullptr, 30, 40);
        // Compares bare addresses on purpose: the reference itself must differ from the newborn,
        // as checked below.
        if (newborn == remembered.get()) {
            reused = true;
            EXPECT_GE(scene.DrawIndexOf(newborn), 0) << "the newborn itself is found as always";
            EXPECT_EQ(scene.DrawIndexOf(remembered), -1);
            EXPECT_EQ(scene.Lookup(remembered), nullptr);
            EXPECT_FALSE(remembered == newborn);
            EXPECT_FALSE(newborn == remembered);
            EXPECT_NE(remembered, SceneRef(newborn));
        }
        // Leaves only the cursor in the scene, so the next attempt starts from the same state.
        scene.RemoveObject(newborn);
    }
    if (!reused) {
        GTEST_SKIP() << "the allocator never built a new object at a freed address";
    }
}

TEST(SceneRef, RemembersAcrossAResetOfTheScene) {
    DROM scene;
    std::vector<SceneRef> before;
    for (int i = 0; i < 5; ++i) {
        before.push_back(scene.CreateObject("zbugbug", nullptr, 0, 0));
    }
    scene.RemoveAllObjects();
    std::vector<DROM_OBJECT*> after;
    for (int i = 0; i < 5; ++i) {
        after.push_back(scene.CreateObject("zbugbug", nullptr, 0, 0));
    }
    // Numbers start again at 1 after the reset, so only the serial tells the objects apart.
    for (const SceneRef& ref : before) {
        EXPECT_EQ(scene.DrawIndexOf(ref), -1);
    }
    for (DROM_OBJECT* object : after) {
        EXPECT_EQ(scene.DrawIndexOf(SceneRef(object)), scene.DrawIndexOf(object));
    }
}
