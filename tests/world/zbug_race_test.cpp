// The world update's per-bug frame: ageing, the line-up, races and their finish, stamina, the
// rolling stone and the walking animation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/world/world_fixture.h"

namespace {

using RaceTest = WorldFixture;

constexpr int kKeyW = 'W';

TEST_F(RaceTest, BugDiesInTheUpdateItsLifeRunsOut) {
    ZBUGDATA* dying = MakeBug(300, 300);
    MakeBug(600, 600);
    DROM_OBJECT* body = Body(dying);
    DROM_OBJECT* stone = Stone(dying);
    // Hovered and dragged when it dies.
    Step(300, 300);
    Hold(HGE_KEY_LBUTTON);
    Step(310, 310);
    ASSERT_TRUE(world_.dragObject == body);

    dying->life = 1.0f;
    Step(310, 310);
    EXPECT_FALSE(InScene(body));
    EXPECT_FALSE(InScene(stone));
    EXPECT_EQ(world_.RecordCount(), 2);
    EXPECT_FALSE(world_.hoverObject);
    EXPECT_FALSE(world_.dragObject);
    EXPECT_EQ(world_.bugCount, 2);  // it was found before it died

    Step();
    EXPECT_EQ(world_.bugCount, 1);
}

TEST_F(RaceTest, EveryBugLosesOneLifePerFrameInEveryState) {
    ZBUGDATA* bug = MakeBug(480, 500);
    for (int state : {0, 1, 2}) {
        world_.raceState = state;
        const float before = bug->life;
        Step();
        EXPECT_FLOAT_EQ(bug->life, before - 1.0f) << state;
    }
}

struct LineUpCase {
    int bugs;
    bool stoneRace;
    std::vector<float> xs;  // in query order, newest body first
};

TEST_F(RaceTest, LineUpPlacesBugsOnTheStartLineWithOrWithoutStones) {
    const std::vector<float> five = {64, 272, 480, 688, 896};
    const LineUpCase cases[] = {
        {1, false, {480}},
        {1, true, {480}},
        {5, false, five},
        {5, true, five},
    };
    for (const LineUpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bugs << (c.stoneRace ? " with W" : " without W"));
        world_.RemoveAll();
        scene_.RemoveAllObjects();
        for (int i = 0; i < c.bugs; ++i) {
            // Above the finish line: a line-up never ends a race.
            ZBUGDATA* bug = MakeBug(100.0f + 150.0f * static_cast<float>(i), 20.0f);
            bug->stoneSpeed = 5.0f;
            // Stones left out after an earlier stone race.
            Stone(bug)->SetX(-500);
            Stone(bug)->visible = true;
            Stone(bug)->active = true;
        }
        if (c.stoneRace) {
            Hold(kKeyW);
        }
        world_.raceState = ZBUG::kRaceRequested;
        Step();
        Release(kKeyW);

        EXPECT_EQ(world_.raceState, ZBUG::kRaceRunning);
        ASSERT_EQ(scene_.Query("zbugbug"), c.bugs);
        for (int i = 0; i < c.bugs; ++i) {
            const DROM_OBJECT* body = scene_.QueryResult(i);
            const auto* record = static_cast<const ZBUGDATA*>(body->userData);
            EXPECT_FLOAT_EQ(body->x, c.xs[static_cast<std::size_t>(i)]);
            EXPECT_FLOAT_EQ(body->y, 896);
            const DROM_OBJECT* stone = Stone(record);
            EXPECT_EQ(stone->visible, c.stoneRace);
            EXPECT_EQ(stone->active, c.stoneRace);
            if (c.stoneRace) {
                EXPECT_FLOAT_EQ(stone->x, body->x);
                EXPECT_FLOAT_EQ(stone->y, 796);
                EXPECT_FLOAT_EQ(record->stoneSpeed, 0);
            }
        }
    }
}

struct FinishCase {
    float startY;
    float speed;
    bool finishes;
};

TEST_F(RaceTest, RaceEndsInTheUpdateTheFirstBodyReachesTheFinishThenBugsCoastOnce) {
    const FinishCase cases[] = {
        {70, 6, true},
        {70, 5.5f, false},
        {64, 0, true},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.startY + c.speed);
        world_.RemoveAll();
        scene_.RemoveAllObjects();
        ZBUGDATA* leader = MakeBug(480, c.startY);
        ZBUGDATA* follower = MakeBug(200, 800);
        leader->speed = c.speed;
        follower->speed = 3;
        world_.raceState = ZBUG::kRaceRunning;

        Step();
        EXPECT_FLOAT_EQ(Body(leader)->y, c.startY - c.speed);
        EXPECT_EQ(world_.raceState, c.finishes ? ZBUG::kNoRace : ZBUG::kRaceRunning);
        if (!c.finishes) {
            continue;
        }
        // One more step at the speed left over, then standing still.
        ZBUGDATA* const bugs[] = {leader, follower};
        float coastedY[2] = {};
        for (int b = 0; b < 2; ++b) {
            ASSERT_GT(bugs[b]->speed, 0);
            coastedY[b] = Body(bugs[b])->y - bugs[b]->speed;
        }
        for (int frame = 0; frame < 2; ++frame) {
            Step();
            for (int b = 0; b < 2; ++b) {
                EXPECT_FLOAT_EQ(Body(bugs[b])->y, coastedY[b]) << b;
                EXPECT_EQ(bugs[b]->speed, 0);
            }
        }
    }
}

TEST_F(RaceTest, StrongestBugAcceleratesByTheWorkedNumbers) {
    ZBUGDATA* bug = MakeBug(480, 896);
    world_.raceState = ZBUG::kRaceRunning;
    Step();
    EXPECT_FLOAT_EQ(bug->speed, 0.16f);
    EXPECT_FLOAT_EQ(bug->stamina, 31.92f);  // regeneration is capped at the maximum first

    // Friction holds this bug below its maximum speed (4.8 at most), but a light, strong one
    // is stopped at the maximum.
    SetGene(bug, "mass", 0);
    ZBUG::ApplyTraits(Body(bug), bug);
    bug->speed = 6.5f;
    Step();
    EXPECT_FLOAT_EQ(bug->speed, 6.75f);
}

TEST_F(RaceTest, ExhaustedBugSlowsUntilItHasRegainedOneStepOfStamina) {
    // Power 32 against mass 5: 0.64 per step at a cost of 0.32, from a stamina of at most 1
    // that comes back at 0.01 per frame.
    ZBUGDATA* bug = MakeBug(480, 896, false);
    SetGene(bug, "power", 31);
    SetGene(bug, "speed", 15);
    ZBUG::ApplyTraits(Body(bug), bug);
    world_.raceState = ZBUG::kRaceRunning;

    std::vector<int> accelerating;
    for (int frame = 1; frame <= 35; ++frame) {
        const float before = bug->speed;
        const float stamina = bug->stamina;
        Step();
        if (bug->stamina < stamina) {
            accelerating.push_back(frame);
            continue;
        }
        // Exhausted: friction, then 0.18 less, never below 0; stamina only regenerates.
        EXPECT_NEAR(bug->speed, std::max(before - before / 30.0f - 0.18f, 0.0f), 1e-5f) << frame;
        EXPECT_NEAR(bug->stamina, stamina + 0.01f, 1e-5f) << frame;
    }
    ASSERT_GE(accelerating.size(), 4u);
    EXPECT_EQ(accelerating[0], 1);
    EXPECT_EQ(accelerating[1], 2);
    EXPECT_EQ(accelerating[2], 3);
    // Back to 0.32 after 26 frames of regeneration from 0.06.
    EXPECT_GE(accelerating[3], 29);
    EXPECT_LE(accelerating[3], 30);
}

TEST_F(RaceTest, StoneKickIsTheExactProductRoundedOnce) {
    // 0.2 x mass x (0.3 x speed + 0.8) with speed = q / 4 is mass x (15 q + 160) thousandths:
    // its float is what strtof makes of that decimal, rounded once.
    ZBUGDATA* bug = MakeBug(480, 500);
    DROM_OBJECT* stone = Stone(bug);
    world_.raceState = ZBUG::kRaceRunning;
    for (int massGene = 0; massGene < 16; ++massGene) {
        for (int quarters : {0, 4, 13, 18, 27}) {
            SetGene(bug, "mass", static_cast<std::uint32_t>(massGene));
            Body(bug)->SetY(500);
            stone->SetX(480);
            stone->SetY(480);
            stone->visible = true;
            stone->active = true;
            bug->stoneSpeed = 0.0f;
            bug->speed = static_cast<float>(quarters) / 4.0f;
            Step();
            const int thousandths = (massGene + 5) * (15 * quarters + 160);
            const std::string text = std::to_string(thousandths / 1000) + "." +
                                     std::to_string(1000 + thousandths % 1000).substr(1);
            const float kick = std::strtof(text.c_str(), nullptr);
            EXPECT_EQ(stone->y, 480.0f - kick) << "mass gene " << massGene << ", " << text;
        }
    }
}

TEST_F(RaceTest, RunningIntoAStoneKicksItAndItRollsToAStop) {
    ZBUGDATA* bug = MakeBug(480, 500);
    DROM_OBJECT* stone = Stone(bug);
    stone->SetX(480);
    stone->SetY(480);
    stone->visible = true;
    stone->active = true;
    bug->speed = 6.75f;
    world_.raceState = ZBUG::kRaceRunning;

    Step();
    // 0.2 x 20 x (0.3 x 6.75 + 0.8) = 11.3 at once, then 0.25 less for the next frame.
    EXPECT_FLOAT_EQ(stone->y, 480.0f - 11.3f);
    EXPECT_EQ(stone->frame, 6);  // 468.7 / 6 = 78.1, 78 mod 8
    EXPECT_FLOAT_EQ(bug->stoneSpeed, 11.05f);
    EXPECT_FLOAT_EQ(Body(bug)->y, 500);  // stopped by the stone, then one step of acceleration
    EXPECT_FLOAT_EQ(bug->speed, 0.16f);

    int frames = 1;
    float travelled = 11.3f;
    while (bug->stoneSpeed > 0 && frames < 100) {
        const float y = stone->y;
        const float speed = bug->stoneSpeed;
        Step();
        ++frames;
        travelled += speed;
        EXPECT_FLOAT_EQ(stone->y, y - speed);
        EXPECT_EQ(stone->frame, static_cast<int>(std::trunc(stone->y / 6.0f)) % 8);
    }
    // 11.3, 11.05, ..., 0.05: 46 frames of rolling.
    EXPECT_EQ(frames, 46);
    EXPECT_NEAR(travelled, 261.05f, 1e-2f);
    EXPECT_EQ(bug->stoneSpeed, 0);
    const float restingY = stone->y;
    Step();
    EXPECT_FLOAT_EQ(stone->y, restingY);
}

struct RollCase {
    float startY;
    float stoneSpeed;
    float endY;
    int frame;
    float speedAfter;
};

TEST_F(RaceTest, RollingStoneMovesSlowsAndTurnsItsFrames) {
    const RollCase cases[] = {
        {480, 11.3f, 468.7f, 6, 11.05f},
        {10, 23, -13, 6, 22.75f},  // -13 / 6 = -2.2: frame -2 wraps to 6
        {100, 0.1f, 99.9f, 0, 0},  // never below 0
        {300, 0, 300, 3, 0},       // at rest: untouched
    };
    ZBUGDATA* bug = MakeBug(480, 900);
    DROM_OBJECT* stone = Stone(bug);
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.startY);
        stone->SetX(100);
        stone->SetY(c.startY);
        stone->SetFrame(0, 3);
        bug->stoneSpeed = c.stoneSpeed;
        Step();
        EXPECT_FLOAT_EQ(stone->y, c.endY);
        EXPECT_EQ(stone->frame, c.frame);
        EXPECT_FLOAT_EQ(bug->stoneSpeed, c.speedAfter);
    }
}

struct ContactCase {
    int raceState;
    bool stoneActive;
    float speedAfter;
};

TEST_F(RaceTest, StoneStopsABugButKicksOnlyInARunningRace) {
    const ContactCase cases[] = {
        {ZBUG::kNoRace, true, 0},
        {ZBUG::kRaceRequested, true, 0},
        {ZBUG::kRaceRequested, false, 3.0f - 3.0f / 30.0f},  // no contact: friction only
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.raceState << (c.stoneActive ? " touching" : ""));
        world_.RemoveAll();
        scene_.RemoveAllObjects();
        ZBUGDATA* bug = MakeBug(480, 500);
        DROM_OBJECT* stone = Stone(bug);
        stone->SetY(480);
        stone->active = c.stoneActive;
        bug->speed = 3;
        world_.raceState = c.raceState;
        Step();
        EXPECT_FLOAT_EQ(bug->speed, c.speedAfter);
        EXPECT_EQ(bug->stoneSpeed, 0);
    }
}

TEST_F(RaceTest, StoneSetOutInALineUpStopsABugLinedUpAfterIt) {
    // The older bug is lined up second; on its way it stands where the newer bug's stone goes.
    ZBUGDATA* later = MakeBug(64, 790);
    MakeBug(600, 300);
    later->speed = 3;
    Hold(kKeyW);
    world_.raceState = ZBUG::kRaceRequested;
    Step();
    EXPECT_FLOAT_EQ(later->speed, 0);
    EXPECT_FLOAT_EQ(Body(later)->x, 896);
}

struct WalkCase {
    float phase;
    float speed;
    float phaseAfter;
    int frame;
};

TEST_F(RaceTest, WalkingPhaseFollowsTheSpeedAndWrapsAtEight) {
    const WalkCase cases[] = {
        {7.5f, 3, 7.5f + 2.9f / 3.0f - 8.0f, 0},
        {2.0f, 6, 2.0f + 5.8f / 3.0f, 3},
        {5.0f, 0, 5.0f, 5},
    };
    ZBUGDATA* bug = MakeBug(480, 600);
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.phase);
        bug->walkPhase = c.phase;
        bug->speed = c.speed;
        const float y = Body(bug)->y;
        Step();
        EXPECT_NEAR(bug->walkPhase, c.phaseAfter, 1e-5f);
        EXPECT_EQ(Body(bug)->frame, c.frame);
        EXPECT_FLOAT_EQ(Body(bug)->y, y - c.speed);
        EXPECT_EQ(bug->speed, 0);  // no race: standing still afterwards
    }
}

}  // namespace

// Which stones can stop a bug changes within one update: a line-up puts stones out and takes
// them in as it goes, and a bug that dies takes its stone along. A bug tested later in the
// same update sees each of those changes. The older bug is tested last (newest first), so it
// stands where the newer one's stone is or will be.
TEST_F(RaceTest, StoneTestSeesTheStonesPutOutAndTakenInEarlierInTheSameUpdate) {
    enum class Owner { Newer, Older };
    struct Case {
        const char* what;
        bool holdW;
        bool newerDies;
        Owner owner;
        bool outBefore;
        bool stopped;
    };
    const Case cases[] = {
        {"its own stone, out before the update", true, false, Owner::Older, true, true},
        {"a stone the line-up put out a moment before", true, false, Owner::Newer, false, true},
        {"a stone the line-up took in a moment before", false, false, Owner::Newer, true, false},
        {"the stone of a bug that died a moment before", true, true, Owner::Newer, true, false},
        {"no stone out at all", false, false, Owner::Newer, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_.RemoveAll();
        world_.AddCursor(0.0f, 0.0f);
        ZBUGDATA* older = MakeBug(200, 500);
        ZBUGDATA* newer = MakeBug(600, 500);
        older->life = 1000.0f;
        newer->life = c.newerDies ? 0.5f : 1000.0f;
        older->speed = 3.0f;
        // The newer bug, first in line, is lined up at x 64 with its stone 100 above the start
        // line at 896; the older bug waits right there.
        Body(older)->SetX(64);
        Body(older)->SetY(796);
        DROM_OBJECT* stone = Stone(c.owner == Owner::Older ? older : newer);
        stone->SetX(64);
        stone->SetY(796);
        stone->visible = c.outBefore;
        stone->active = c.outBefore;
        if (c.holdW) {
            Hold(kKeyW);
        } else {
            Release(kKeyW);
        }
        world_.raceState = ZBUG::kRaceRequested;

        Step();
        // Stopped by a stone, or slowed by one step of friction.
        EXPECT_FLOAT_EQ(older->speed, c.stopped ? 0.0f : 2.9f);
    }
    Release(kKeyW);
}
