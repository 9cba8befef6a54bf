// The stone test of the world update files the stones out by place and tests each bug only
// against the stones near it. That must never change a frame: a seeded crowd raced with
// stones, breeding, deaths, deletions and odd scales must give the same frames, bit for bit,
// as the plain test of every bug against every stone out, whatever the cells. And the stones
// that move, come out, go in or die during an update must be found where they are by the bugs
// tested after.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "tests/world/world_fixture.h"

namespace {

constexpr int kKeyW = 'W';
// Files every stone out together: each bug is tested against all of them.
constexpr float kAllTogether = 0.0f;
// The crowd's run: races with line-ups first, then stones scattered.
constexpr int kScatteredFrom = 240;
constexpr int kFrames = 400;

class StoneGridTest : public WorldFixture {
  protected:
    // Everything a frame leaves behind that the stone test can reach: the race, and every
    // record with its body and stone, as bit patterns so that a last bit of difference shows.
    std::vector<std::uint32_t> Dump() const {
        std::vector<std::uint32_t> out;
        const auto put = [&out](float value) {
            out.push_back(std::bit_cast<std::uint32_t>(value));
        };
        out.push_back(static_cast<std::uint32_t>(world_.raceState));
        out.push_back(static_cast<std::uint32_t>(world_.bugCount));
        out.push_back(static_cast<std::uint32_t>(world_.RecordCount()));
        for (int i = 0; i < world_.RecordCount(); ++i) {
            const ZBUGDATA* record = world_.RecordAt(i);
            for (float value : {record->life, record->speed, record->stoneSpeed, record->stamina,
                                record->walkPhase}) {
                put(value);
            }
            out.push_back(static_cast<std::uint32_t>(record->generation));
            for (const DROM_OBJECT* object : {Body(record), Stone(record)}) {
                if (object == nullptr) {
                    out.push_back(0xDEADu);
                    continue;
                }
                put(object->x);
                put(object->y);
                put(object->scale);
                out.push_back(static_cast<std::uint32_t>(object->frame));
                out.push_back(object->active ? 1u : 0u);
            }
        }
        return out;
    }

    // A body's place, for the mouse.
    DROM_OBJECT* BodyAt(std::size_t pick) const {
        const int count = world_.RecordCount();
        for (int k = 0; k < count; ++k) {
            const ZBUGDATA* record = world_.RecordAt(static_cast<int>(
                (pick + static_cast<std::size_t>(k)) % static_cast<std::size_t>(count)));
            if (DROM_OBJECT* body = Body(record); body != nullptr && record->name == "zbugbug") {
                return body;
            }
        }
        return nullptr;
    }

    ZBUGDATA* BugAt(std::size_t pick) const {
        DROM_OBJECT* body = BodyAt(pick);
        return body != nullptr ? static_cast<ZBUGDATA*>(body->userData) : nullptr;
    }

    // A crowd of 200 raced with stones for 400 frames: line-ups with and without W, then
    // stones scattered and rolling among bugs standing apart; bugs that die on the way, drops that
    // breed, deletions with the right button, bodies grown huge or shrunk to a dot, stones sent
    // rolling far above the playfield and stones put on top of each other. Every frame's dump, in
    // order. The script draws only from its own seed, so two runs see the same input.
    std::vector<std::vector<std::uint32_t>> Race(float cellSize, int* kicks) {
        scene_.RemoveAllObjects();
        world_.RemoveAll();
        placement_.Seed(12345);
        genes_.Seed(67890);
        for (int key :
             {static_cast<int>(HGE_KEY_LBUTTON), static_cast<int>(HGE_KEY_RBUTTON), kKeyW}) {
            Release(key);
        }
        world_.SetStoneCellSize(cellSize);
        world_.AddCursor(0.0f, 0.0f);
        world_.spawnPopulation(200);
        std::mt19937 script(2024);
        for (int i = 0; i < world_.RecordCount(); ++i) {
            world_.RecordAt(i)->life = static_cast<float>(40 + script() % 600);
        }

        std::vector<std::vector<std::uint32_t>> frames;
        float mouseX = kAway;
        float mouseY = kAway;
        *kicks = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            const int phase = frame % 80;
            if (frame >= kScatteredFrom && (frame - kScatteredFrom) % 16 == 0) {
                // Stones scattered over the field and sent rolling, often across several
                // cells in a frame, among bugs standing apart: a bug tested after another's
                // stone has rolled meets it where it is now, or no longer meets it.
                for (int i = 0; i < world_.RecordCount(); ++i) {
                    ZBUGDATA* bug = world_.RecordAt(i);
                    DROM_OBJECT* stone = Stone(bug);
                    DROM_OBJECT* body = Body(bug);
                    if (stone == nullptr || body == nullptr || bug->name != "zbugbug") {
                        continue;
                    }
                    if (frame == kScatteredFrom) {
                        body->SetX(static_cast<float>(script() % 960));
                        body->SetY(static_cast<float>(200 + script() % 760));
                    }
                    stone->SetX(static_cast<float>(script() % 960));
                    stone->SetY(static_cast<float>(script() % 960));
                    stone->active = script() % 4 != 0;
                    bug->stoneSpeed = static_cast<float>(script() % 400) / 10.0f;
                }
                world_.raceState = ZBUG::kRaceRunning;
            } else if (frame < kScatteredFrom && phase == 0) {
                // A race every 80 frames, the third one without stones.
                world_.raceState = ZBUG::kRaceRequested;
                if (frame == 160) {
                    Release(kKeyW);
                } else {
                    Hold(kKeyW);
                }
            } else if (phase == 1) {
                Release(kKeyW);
            }
            // Breeding: hover a bug, pick it up, carry it onto another and let go.
            if (phase == 30 || phase == 31) {
                DROM_OBJECT* body = BodyAt(7 * static_cast<std::size_t>(frame / 80));
                mouseX = body != nullptr ? body->x : kAway;
                mouseY = body != nullptr ? body->y : kAway;
                if (phase == 31) {
                    Hold(HGE_KEY_LBUTTON);
                }
            } else if (phase == 32) {
                DROM_OBJECT* body = BodyAt(7 * static_cast<std::size_t>(frame / 80) + 50);
                mouseX = body != nullptr ? body->x : kAway;
                mouseY = body != nullptr ? body->y : kAway;
            } else if (phase == 33) {
                Release(HGE_KEY_LBUTTON);
            } else if (phase == 50) {
                // Hover one and delete it with the right button.
                DROM_OBJECT* body = BodyAt(11 * static_cast<std::size_t>(frame / 80) + 3);
                mouseX = body != nullptr ? body->x : kAway;
                mouseY = body != nullptr ? body->y : kAway;
            } else if (phase == 51) {
                Hold(HGE_KEY_RBUTTON);
            } else if (phase == 52) {
                Release(HGE_KEY_RBUTTON);
                mouseX = kAway;
                mouseY = kAway;
            }
            // Odd sizes and places between frames.
            const std::size_t pick = script();
            const auto what = static_cast<std::uint32_t>(script() % 20);
            if (ZBUGDATA* bug = BugAt(pick); bug != nullptr && what < 8) {
                static constexpr float kScales[] = {0.001f, 0.05f, 0.3f, 3.0f, 25.0f, 1.0f};
                if (what < 3) {
                    Body(bug)->scale = kScales[script() % 6];
                } else if (what == 3) {
                    // Sent rolling far above the playfield, across many cells in one frame.
                    bug->stoneSpeed = 300.0f;
                } else if (what == 4) {
                    Stone(bug)->SetY(-1.0e7f);
                } else if (ZBUGDATA* other = BugAt(script()); other != nullptr && what < 7) {
                    // On top of another bug's stone.
                    Stone(bug)->SetX(Stone(other)->x);
                    Stone(bug)->SetY(Stone(other)->y);
                }
            }

            std::vector<float> stoneSpeeds;
            for (int i = 0; i < world_.RecordCount(); ++i) {
                stoneSpeeds.push_back(world_.RecordAt(i)->stoneSpeed);
            }
            const int recordsBefore = world_.RecordCount();
            Step(mouseX, mouseY);
            if (world_.RecordCount() == recordsBefore) {
                for (int i = 0; i < recordsBefore; ++i) {
                    if (world_.RecordAt(i)->stoneSpeed > stoneSpeeds[static_cast<std::size_t>(i)]) {
                        ++*kicks;
                    }
                }
            }
            frames.push_back(Dump());
        }
        world_.SetStoneCellSize(HitGrid::kDefaultCellSize);
        return frames;
    }
};

TEST_F(StoneGridTest, ACrowdRacesFrameForFrameAsWithThePlainTest) {
    int plainKicks = 0;
    const auto plain = Race(kAllTogether, &plainKicks);
    // Bugs really ran into stones, many times over.
    EXPECT_GT(plainKicks, 300);
    // The game's cells; cells smaller than a stone, which every rolling stone leaves each
    // frame; cells larger than the crowd's line-up spacing by far.
    for (float cellSize : {HitGrid::kDefaultCellSize, 3.0f, 7.5f, 300.0f}) {
        SCOPED_TRACE(cellSize);
        int kicks = 0;
        const auto filed = Race(cellSize, &kicks);
        ASSERT_EQ(filed.size(), plain.size());
        for (std::size_t frame = 0; frame < plain.size(); ++frame) {
            ASSERT_TRUE(filed[frame] == plain[frame]) << "first different at frame " << frame;
        }
        EXPECT_EQ(kicks, plainKicks);
    }
}

// Within one update, an older bug (tested last) meets a newer bug's stone that has just
// rolled, or a stone placed where no grid would look for it.
TEST_F(StoneGridTest, LaterBugsFindTheStonesWhereTheyAreNow) {
    struct Case {
        const char* what;
        // The newer bug's stone and how fast it rolls in this update.
        float stoneX;
        float stoneY;
        float stoneSpeed;
        // The older bug, tested after the stone has rolled.
        float bodyX;
        float bodyY;
        float bodyScale;
        int stonesPiled;
        bool hit;
    };
    // The stone's circle lies 2 below its place, radius 8; a body's circle, radius 15 x scale,
    // lies on its place.
    const Case cases[] = {
        {"rolled into the next cell up, onto the bug", 200, 290, 11, 200, 260, 1, 0, true},
        {"rolled out of the bug's cell, away from it", 200, 290, 30, 200, 300, 1, 0, false},
        {"rolled across many cells at once", 200, 900, 700, 200, 190, 1, 0, true},
        {"far above the playfield", 200, -1.0e7f, 5, 210, -1.0e7f, 1, 0, true},
        {"far above the playfield, just out of reach", 200, -1.0e7f, 5, 240, -1.0e7f, 1, 0, false},
        {"farther out than any cell is numbered", 200, -1.0e14f, 5, 200, -1.0e14f, 1, 0, true},
        {"a huge bug reaching a stone 500 away", 700, 300, 0, 200, 300, 34, 0, true},
        {"a huge bug just short of it", 700, 300, 0, 200, 300, 32, 0, false},
        {"a tiny bug on the stone's circle", 200, 300, 0, 200, 302, 0.001f, 0, true},
        {"a tiny bug beside it", 200, 300, 0, 209, 302, 0.001f, 0, false},
        {"forty stones on one spot", 200, 300, 0, 200, 320, 1, 40, true},
        {"forty stones on one spot, out of reach", 200, 300, 0, 200, 326, 1, 40, false},
    };
    for (const Case& c : cases) {
        for (float cellSize : {HitGrid::kDefaultCellSize, kAllTogether}) {
            SCOPED_TRACE(testing::Message() << c.what << ", cells of " << cellSize);
            scene_.RemoveAllObjects();
            world_.RemoveAll();
            world_.SetStoneCellSize(cellSize);
            ZBUGDATA* older = MakeBug(800, 600);
            for (int i = 0; i < c.stonesPiled; ++i) {
                ZBUGDATA* piler = MakeBug(900, 600 - 30.0f * static_cast<float>(i));
                Stone(piler)->SetX(c.stoneX);
                Stone(piler)->SetY(c.stoneY);
                Stone(piler)->active = true;
            }
            ZBUGDATA* newer = MakeBug(800, 800);
            DROM_OBJECT* stone = Stone(newer);
            stone->SetX(c.stoneX);
            stone->SetY(c.stoneY);
            stone->active = true;
            newer->stoneSpeed = c.stoneSpeed;
            Body(older)->SetX(c.bodyX);
            Body(older)->SetY(c.bodyY);
            Body(older)->scale = c.bodyScale;
            world_.raceState = ZBUG::kRaceRunning;

            Step();
            // Only a stone gives a bug's own stone a kick.
            EXPECT_EQ(older->stoneSpeed > 0.0f, c.hit);
        }
    }
    world_.SetStoneCellSize(HitGrid::kDefaultCellSize);
}

}  // namespace
