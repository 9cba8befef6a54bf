// A sampling of a world: only living bugs count, each trait in its display unit.
#include <gtest/gtest.h>

#include "stable/population_sampler.h"
#include "tests/world/world_fixture.h"

namespace {

using PopulationSamplerTest = WorldFixture;

TEST_F(PopulationSamplerTest, AWorldWithoutBugsGivesNoSample) {
    EXPECT_FALSE(SamplePopulation(world_, 50).has_value());
}

// All genes 0 and all genes at their maxima, plus one bug whose body has left the scene.
TEST_F(PopulationSamplerTest, MeansAndMaximaOverTheLivingBugsInDisplayUnits) {
    ZBUGDATA* low = MakeBug(200, 300, false);
    ZBUGDATA* high = MakeBug(400, 300, true);
    high->generation = 6;
    low->generation = 2;
    ZBUGDATA* gone = MakeBug(600, 300, true);
    gone->generation = 40;
    scene_.RemoveObject(Body(gone));

    const auto sample = SamplePopulation(world_, 150);
    ASSERT_TRUE(sample.has_value());
    EXPECT_EQ(sample->firstFrame, 150);
    EXPECT_EQ(sample->lastFrame, 150);
    EXPECT_DOUBLE_EQ(sample->frame, 150.0);
    EXPECT_EQ(sample->samplings, 1);
    EXPECT_DOUBLE_EQ(sample->bugs, 2.0);
    EXPECT_EQ(sample->maxGeneration, 6);

    struct Expected {
        StatTrait trait;
        double low;   // all genes 0
        double high;  // all genes at maximum
    };
    const Expected table[] = {
        {StatTrait::Acceleration, 1.0 / 5.0 * 0.1, 32.0 / 20.0 * 0.1},  // px/frame^2
        {StatTrait::MaxSpeed, 3.0 * 50, 6.75 * 50},                     // px/s
        {StatTrait::Stamina, 1.0, 32.0},                                // points
        {StatTrait::Regeneration, 0.01 * 50, 0.16 * 50},                // points/s
        {StatTrait::LifeSpan, 5000.0 / 50, 315000.0 / 50},              // s
    };
    for (const Expected& e : table) {
        const auto index = static_cast<std::size_t>(e.trait);
        SCOPED_TRACE(StatTraitAt(index).column);
        EXPECT_NEAR(StatTraitValue(*low, e.trait), e.low, 1e-5 * e.high);
        EXPECT_NEAR(sample->traits[index].mean, (e.low + e.high) / 2, 1e-5 * e.high);
        EXPECT_NEAR(sample->traits[index].max, e.high, 1e-5 * e.high);
    }
}

}  // namespace
