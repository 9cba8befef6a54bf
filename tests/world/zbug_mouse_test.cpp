// The world update's mouse handling: hovering, dragging, breeding on a drop and deleting, and
// the remembered bodies that must never outlive the bugs they stood for.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/world/world_fixture.h"

namespace {

// Plays the mouse through Hold, Release and Step: a button change counts from the next Step, so
// each gesture is a fixed sequence of frames.
class MouseTest : public WorldFixture {
  protected:
    // Picks up the dragged bug, carries it onto the target's right side and lets go.
    ZBUGDATA* DropOnto(ZBUGDATA* dragged, ZBUGDATA* target) {
        const DROM_OBJECT* from = Body(dragged);
        const DROM_OBJECT* onto = Body(target);
        // This frame runs with the button up so the bug becomes hovered; the press that follows
        // drags whatever is hovered.
        Step(from->x, from->y);
        EXPECT_TRUE(world_.hoverObject == Body(dragged));
        Hold(HGE_KEY_LBUTTON);
        Step(onto->x + 5.0f, onto->y);
        Release(HGE_KEY_LBUTTON);
        // Counted after the carrying frame, so only a child born in the release frame makes the
        // count go up by one.
        const int before = world_.RecordCount();
        Step(onto->x + 5.0f, onto->y);
        if (world_.RecordCount() != before + 1) {
            return nullptr;
        }
        // The child is the newest body.
        scene_.Query("zbugbug");
        return static_cast<ZBUGDATA*>(scene_.QueryResult(0)->userData);
    }

    // Body reads its handle from the record, so the lookup has to come before the record goes to
    // Remove. The world's hover is left alone, which is why looping tests reset it themselves.
    void Delete(ZBUGDATA* record) {
        scene_.RemoveObject(Body(record));
        world_.Remove(record);
    }
};

// The child's generation is one above the higher parent's, whichever side that is: 3 and 5 give 6,
// 7 and 2 give 8.
struct DropCase {
    float targetX, targetY;
    int targetGeneration, draggedGeneration, childGeneration;
};

TEST_F(MouseTest, DropOntoABugBreedsOneChildAboveBothParents) {
    const DropCase cases[] = {
        {400, 400, 1, 1, 2},
        {600, 200, 3, 5, 6},
        {150, 700, 7, 2, 8},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.targetX);
        ZBUGDATA* target = MakeBug(c.targetX, c.targetY);
        ZBUGDATA* dragged = MakeBug(c.targetX, c.targetY + 150);
        target->generation = c.targetGeneration;
        dragged->generation = c.draggedGeneration;

        ZBUGDATA* child = DropOnto(dragged, target);
        ASSERT_NE(child, nullptr);
        const DROM_OBJECT* body = Body(child);
        // With the target at (400, 400) the child appears at (384, 368) and the dragged bug moves
        // to (368, 400), although it was let go at x = 405; the target does not move.
        EXPECT_FLOAT_EQ(body->x, c.targetX - 16);
        EXPECT_FLOAT_EQ(body->y, c.targetY - 32);
        EXPECT_FLOAT_EQ(Body(dragged)->x, c.targetX - 32);
        EXPECT_FLOAT_EQ(Body(dragged)->y, c.targetY);
        EXPECT_FLOAT_EQ(Body(target)->x, c.targetX);
        EXPECT_FLOAT_EQ(Body(target)->y, c.targetY);
        EXPECT_TRUE(child->parentA == Body(target));
        EXPECT_TRUE(child->parentB == Body(dragged));
        EXPECT_EQ(child->generation, c.childGeneration);
        // Full of the bred genome's traits, less the frame it has already lived.
        EXPECT_FLOAT_EQ(child->stamina, ZBUG::Trait(child, "stamina"));
        // The child is already updated in the frame it is born in, which costs one unit of life.
        EXPECT_FLOAT_EQ(child->life, ZBUG::Trait(child, "life") - 1.0f);
        EXPECT_FLOAT_EQ(body->scale, ZBUG::Trait(child, "mass") * 0.05f);
        EXPECT_FALSE(world_.dragObject);

        Delete(child);
        Delete(target);
        Delete(dragged);
        // Starts the next case with nothing hovered, so no reference to a deleted body carries
        // over.
        world_.hoverObject.Reset();
    }
}

TEST_F(MouseTest, ChildTakesItsHighBitsFromTheTargetAndItsLowBitsFromTheDraggedBug) {
    for (int round = 0; round < 16; ++round) {
        ZBUGDATA* target = MakeBug(300, 300, false);
        ZBUGDATA* dragged = MakeBug(600, 600, true);
        ZBUGDATA* child = DropOnto(dragged, target);
        ASSERT_NE(child, nullptr);

        // Zeros above some cut (the target's) and ones below it (the dragged bug's), with at
        // most the one bit that the mutation flipped.
        const int n = child->genome.totalBits();
        ASSERT_EQ(n, 33);
        // The cut is not known here, so every cut from 0 to n is tried and the best fit kept. With
        // n = 33 and a cut of 10, bits 23 to 32 should be the target's zeros and bits 0 to 22 the
        // dragged bug's ones.
        int fewestWrong = n;
        for (int cut = 0; cut <= n; ++cut) {
            int wrong = 0;
            for (int k = 0; k < n; ++k) {
                const bool fromTarget = k >= n - cut;
                // Target bits are 0 and dragged bits 1, so a bit that equals fromTarget is the
                // wrong one.
                wrong += child->genome.GetBit(k) == fromTarget ? 1 : 0;
            }
            fewestWrong = std::min(fewestWrong, wrong);
        }
        EXPECT_LE(fewestWrong, 1) << "round " << round;

        Delete(child);
        Delete(target);
        Delete(dragged);
        world_.hoverObject.Reset();
    }
}

TEST_F(MouseTest, ReleaseOverEmptyGroundKeepsTheBugDraggedUntilItTouchesAnother) {
    ZBUGDATA* dragged = MakeBug(300, 300);
    ZBUGDATA* other = MakeBug(700, 700);
    Step(300, 300);
    Hold(HGE_KEY_LBUTTON);
    Step(450, 450);
    Release(HGE_KEY_LBUTTON);
    Step(450, 450);
    Step();

    // The mouse probe has a record too: two bugs and the probe make three, and a child would make
    // four.
    EXPECT_EQ(world_.RecordCount(), 3);
    EXPECT_FLOAT_EQ(Body(dragged)->x, 450);
    EXPECT_FLOAT_EQ(Body(dragged)->y, 450);
    EXPECT_TRUE(world_.dragObject == Body(dragged));

    // Any bug that later touches it while the button is up is bred with it.
    Body(other)->SetX(460);
    Body(other)->SetY(450);
    Step();
    EXPECT_EQ(world_.RecordCount(), 4);
    EXPECT_FALSE(world_.dragObject);
}

TEST_F(MouseTest, PressingOnEmptyGroundDropsTheDraggedBug) {
    ZBUGDATA* dragged = MakeBug(300, 300);
    Step(300, 300);
    Hold(HGE_KEY_LBUTTON);
    Step(450, 450);
    Release(HGE_KEY_LBUTTON);
    Step();  // pointer moves away: nothing hovered, the bug stays dragged
    ASSERT_TRUE(world_.dragObject == Body(dragged));

    // A press with nothing under the pointer clears the drag, and the bug stays at 450 where it
    // was last carried.
    Hold(HGE_KEY_LBUTTON);
    Step(100, 100);
    EXPECT_FALSE(world_.dragObject);
    EXPECT_FLOAT_EQ(Body(dragged)->x, 450);
}

TEST_F(MouseTest, HoverAndProbeFreezeWhileTheLeftButtonIsHeld) {
    ZBUGDATA* held = MakeBug(300, 300);
    ZBUGDATA* passed = MakeBug(600, 300);
    Step(300, 300);
    ASSERT_TRUE(world_.hoverObject == Body(held));

    Hold(HGE_KEY_LBUTTON);
    for (float x : {600.0f, 700.0f}) {
        Step(x, 300);
        EXPECT_TRUE(world_.hoverObject == Body(held));
        EXPECT_TRUE(world_.dragObject == Body(held));
        EXPECT_FLOAT_EQ(Body(held)->x, x);
        // The probe stays where the press began, so the bug being passed at x = 600 cannot take
        // over the hover while the held bug follows the pointer.
        const DROM_OBJECT* probe = scene_.Lookup(world_.cursorObject);
        EXPECT_FLOAT_EQ(probe->x, 300);
        EXPECT_FLOAT_EQ(probe->y, 300);
    }
    // Passing over the other bug with the button held bred nothing.
    EXPECT_EQ(world_.RecordCount(), 3);
    EXPECT_FLOAT_EQ(Body(passed)->x, 600);

    Release(HGE_KEY_LBUTTON);
    Step(600, 300);
    EXPECT_TRUE(world_.hoverObject == Body(passed));
}

TEST_F(MouseTest, RightButtonDeletesTheDraggedBugAndEachBugItSweepsOver) {
    ZBUGDATA* dragged = MakeBug(300, 300);
    ZBUGDATA* swept = MakeBug(700, 700);
    // Both pointers are taken while the record is alive, since the bodies can't be looked up
    // through it once the bug is deleted.
    DROM_OBJECT* draggedBody = Body(dragged);
    DROM_OBJECT* draggedStone = Stone(dragged);
    Step(300, 300);
    Hold(HGE_KEY_LBUTTON);
    Step(400, 400);
    ASSERT_TRUE(world_.dragObject == draggedBody);

    Hold(HGE_KEY_RBUTTON);
    Step(400, 400);
    EXPECT_FALSE(InScene(draggedBody));
    EXPECT_FALSE(InScene(draggedStone));
    EXPECT_EQ(world_.RecordCount(), 2);
    EXPECT_FALSE(world_.hoverObject);
    EXPECT_FALSE(world_.dragObject);
    EXPECT_EQ(world_.bugCount, 1);

    Release(HGE_KEY_LBUTTON);
    // The right button is still down from before, so merely moving onto the second bug deletes it;
    // the one record left is the probe's.
    Step(700, 700);
    EXPECT_EQ(world_.RecordCount(), 1);
    EXPECT_EQ(world_.bugCount, 0);
    (void)swept;
}

TEST_F(MouseTest, ForgottenHoverIsNeverTakenForALaterBug) {
    ZBUGDATA* gone = MakeBug(300, 300);
    Step(300, 300);
    ASSERT_TRUE(world_.hoverObject);
    // Removed behind the world's back; the next bug may be built at the same address.
    Delete(gone);
    ZBUGDATA* newcomer = MakeBug(500, 500);

    Hold(HGE_KEY_LBUTTON);
    // If the old hover were mistaken for the newcomer, this press would drag it from 500 to 320,
    // which the position checks below would catch.
    Step(320, 320);
    EXPECT_FALSE(world_.dragObject);
    EXPECT_FALSE(world_.hoverObject);
    EXPECT_FLOAT_EQ(Body(newcomer)->x, 500);
    EXPECT_FLOAT_EQ(Body(newcomer)->y, 500);
}

TEST_F(MouseTest, ForgottenDragIsNeverBredWithALaterBug) {
    ZBUGDATA* gone = MakeBug(300, 300);
    Step(300, 300);
    Hold(HGE_KEY_LBUTTON);
    Step(450, 450);
    Release(HGE_KEY_LBUTTON);
    Step();
    ASSERT_TRUE(world_.dragObject);

    Delete(gone);
    // Two touching bugs: if the stale drag were taken for one of them, they would breed.
    MakeBug(600, 600);
    MakeBug(605, 600);
    Step();
    // Two bugs and the probe; a fourth record would be a child of the stale drag.
    EXPECT_EQ(world_.RecordCount(), 3);
    EXPECT_FALSE(world_.dragObject);
}

TEST_F(MouseTest, ParentsThatLeaveAreForgottenEvenWhenANewBugTakesTheirPlace) {
    enum class Departure { Dies, Deleted };
    for (Departure departure : {Departure::Dies, Departure::Deleted}) {
        SCOPED_TRACE(departure == Departure::Dies ? "dies" : "deleted");
        ZBUGDATA* target = MakeBug(300, 300);
        ZBUGDATA* dragged = MakeBug(600, 600);
        ZBUGDATA* child = DropOnto(dragged, target);
        ASSERT_NE(child, nullptr);
        // An ordinary frame must leave the parent links intact, so losing one later can be put
        // down to the departure.
        Step();
        ASSERT_TRUE(child->parentA == Body(target));

        if (departure == Departure::Dies) {
            // A frame costs one unit of life, so the next Step uses up the last one and the world
            // removes the target itself.
            target->life = 1.0f;
            Step();
        } else {
            Delete(target);
        }
        // Takes the departed parent's position and possibly its address, so a link that compared
        // only those would wrongly match it.
        ZBUGDATA* stranger = MakeBug(300, 300);
        Step();

        EXPECT_FALSE(child->parentA);
        EXPECT_FALSE(child->parentA == Body(stranger));
        // Only the departed parent is forgotten; the link to the one still present must survive.
        EXPECT_TRUE(child->parentB == Body(dragged));

        Delete(stranger);
        Delete(child);
        Delete(dragged);
    }
}

}  // namespace
