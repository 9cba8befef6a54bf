// Expected race times against the real game: a bug alone on the field races the plain race,
// the first three races of an endurance series (E held) and the rolling-stone race, and the
// model's frames equal the frames the race tracker measured, every one.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "scene/drom_object.h"
#include "stable/race_tracker.h"
#include "tests/app/game_fixture.h"
#include "world/race_model.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

struct Genes {
    const char* what;
    // Seed of the game whose first bug is raced; genes below 0 keep the seeded value.
    std::uint64_t seed;
    int power;
    int mass;
    int stamina;
    int regeneration;
    int speed;
};

constexpr Genes kCases[] = {
    {"seeded bug 3 as hatched", 3, -1, -1, -1, -1, -1},
    {"seeded bug 11 as hatched", 11, -1, -1, -1, -1, -1},
    {"seeded bug 29 as hatched", 29, -1, -1, -1, -1, -1},
    // Strong and light with little stamina and slow regeneration: it runs dry, slows and
    // crawls on in spurts.
    {"runs out of stamina", 5, 15, 0, 5, 8, 15},
    // Every gene at its best: at top speed from early on, kicking its stone hardest.
    {"every gene at its best", 7, 31, 0, 31, 15, 15},
    // Heavy and weak: a slow climb, a big body against the stone.
    {"heavy and weak", 9, 8, 15, 31, 15, 0},
};

RaceModel GameModel() {
    return RaceModel(RaceGeometry::FromScene(*mainScene, screenWidth,
                                             static_cast<float>(bugWorld.startLineY),
                                             static_cast<float>(bugWorld.finishLineY)));
}

}  // namespace

class ExpectedRace : public GameTest, public ::testing::WithParamInterface<Genes> {
  protected:
    // A field of one bug with the case's genes, full stamina and life.
    DROM_OBJECT* LoneBug() {
        Start(GetParam().seed);
        StartPlay(1);
        Step();
        DROM_OBJECT* body = Bodies().at(0);
        const Genes& genes = GetParam();
        const std::array<std::pair<const char*, int>, 5> values{
            {{"power", genes.power},
             {"mass", genes.mass},
             {"stamina", genes.stamina},
             {"regeneration", genes.regeneration},
             {"speed", genes.speed}}};
        for (const auto& [gene, value] : values) {
            if (value >= 0) {
                SetGene(body, gene, value);
            }
        }
        SetGene(body, "life", 31);
        Step(20);  // the start's command cooldown
        return body;
    }

    // Holds `key` for `held` frames (or until the first race ends, for 0) and plays until
    // `races` races have ended; the frames of each, as the tracker measured them.
    std::vector<long long> Race(int key, int races, int held) {
        std::vector<long long> frames;
        const std::uint64_t endings = Races().Endings();
        Hold(key);
        for (int step = 0; step < 40000 && Races().Endings() < endings + races; ++step) {
            Step();
            if (held > 0 && step + 1 == held) {
                Release(key);
            }
            if (Races().Endings() > endings + frames.size()) {
                frames.push_back(Races().Last()->endFrame - Races().Last()->startFrame);
                EXPECT_FALSE(Races().Last()->stopped);
            }
        }
        Release(key);
        return frames;
    }
};

TEST_P(ExpectedRace, PlainRaceTakesTheModelsFrames) {
    DROM_OBJECT* body = LoneBug();
    const ExpectedTimes expected = GameModel().Run(RacerTraits::Of(RecordOf(body)));
    const std::vector<long long> frames = Race('R', 1, 2);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Races().Last()->kind, RaceKind::Plain);
    EXPECT_EQ(frames[0], expected.plain);
}

TEST_P(ExpectedRace, FirstThreeEnduranceRacesTakeTheModelsFrames) {
    DROM_OBJECT* body = LoneBug();
    const ExpectedTimes expected = GameModel().Run(RacerTraits::Of(RecordOf(body)));
    const std::vector<long long> frames = Race('E', 3, 0);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(Races().Last()->kind, RaceKind::Endurance);
    EXPECT_EQ(Races().Last()->seriesRace, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[i], expected.endurance[i]) << "race " << i + 1;
    }
}

TEST_P(ExpectedRace, StoneRaceTakesTheModelsFrames) {
    DROM_OBJECT* body = LoneBug();
    const ExpectedTimes expected = GameModel().Run(RacerTraits::Of(RecordOf(body)));
    const std::vector<long long> frames = Race('W', 1, 2);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Races().Last()->kind, RaceKind::Stone);
    EXPECT_EQ(frames[0], expected.stone);
}

INSTANTIATE_TEST_SUITE_P(Bugs, ExpectedRace, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Genes>& param) {
                             std::string name;
                             for (const char c : std::string(param.param.what)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });
