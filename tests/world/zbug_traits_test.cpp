// The rules that turn genes into a bug's traits, colour and size.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/world/world_fixture.h"

namespace {

using TraitsTest = WorldFixture;

struct Extremes {
    bool maxGenes;
    float power, mass, stamina, regeneration, speed, life;
    std::uint32_t tint;
    float scale;
};

TEST_F(TraitsTest, GenesAtTheirLimitsGiveTheTraitRange) {
    const Extremes cases[] = {
        {false, 1, 5, 1, 0.01f, 3, 5000, 0xFF303030u, 0.25f},
        {true, 32, 20, 32, 0.16f, 6.75f, 315000, 0xFFF0F0F0u, 1.0f},
    };
    for (const Extremes& c : cases) {
        SCOPED_TRACE(c.maxGenes ? "all genes at maximum" : "all genes 0");
        ZBUGDATA* record = MakeBug(300, 300, c.maxGenes);
        EXPECT_FLOAT_EQ(ZBUG::Trait(record, "power"), c.power);
        EXPECT_FLOAT_EQ(ZBUG::Trait(record, "mass"), c.mass);
        EXPECT_FLOAT_EQ(ZBUG::Trait(record, "stamina"), c.stamina);
        EXPECT_FLOAT_EQ(ZBUG::Trait(record, "regeneration"), c.regeneration);
        EXPECT_FLOAT_EQ(ZBUG::Trait(record, "speed"), c.speed);
        EXPECT_FLOAT_EQ(ZBUG::Trait(record, "life"), c.life);
        EXPECT_FLOAT_EQ(record->stamina, c.stamina);
        EXPECT_FLOAT_EQ(record->life, c.life);
        const DROM_OBJECT* body = Body(record);
        EXPECT_TRUE(body->tinted);
        EXPECT_EQ(body->tint, c.tint);
        EXPECT_FLOAT_EQ(body->scale, c.scale);
    }
}

TEST_F(TraitsTest, EachColourGeneSetsItsOwnChannel) {
    ZBUGDATA* record = MakeBug(300, 300, false);
    SetGene(record, "red", 3);
    SetGene(record, "green", 0);
    SetGene(record, "blue", 1);
    ZBUG::ApplyTraits(Body(record), record);
    EXPECT_EQ(Body(record)->tint, 0xFFF03070u);
    EXPECT_FLOAT_EQ(ZBUG::Trait(record, "green"), 48.0f);
    EXPECT_FLOAT_EQ(ZBUG::Trait(record, "blue"), 112.0f);
}

TEST_F(TraitsTest, NamesWithoutARuleOrGene) {
    ZBUGDATA* record = MakeBug(300, 300, false);
    SetGene(record, "mass", 9);
    struct Case {
        const char* name;
        float expected;
    };
    // A gene found whatever its case but named without an exact rule gives its raw value.
    const Case cases[] = {
        {"Mass", 9.0f}, {"MASS", 9.0f}, {"mass", 14.0f}, {"wings", 0.0f}, {"", 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ZBUG::Trait(record, c.name), c.expected) << c.name;
    }
    EXPECT_FLOAT_EQ(ZBUG::Trait(nullptr, "mass"), 0.0f);
}

TEST_F(TraitsTest, ApplyTraitsNeedsARecordButNotABody) {
    ZBUGDATA* record = MakeBug(300, 300, true);
    DROM_OBJECT* body = Body(record);
    body->tint = 0x12345678u;
    body->scale = 3.0f;
    ZBUG::ApplyTraits(body, nullptr);
    EXPECT_EQ(body->tint, 0x12345678u);
    EXPECT_FLOAT_EQ(body->scale, 3.0f);

    record->stamina = 0.5f;
    record->life = 2.0f;
    ZBUG::ApplyTraits(nullptr, record);
    EXPECT_FLOAT_EQ(record->stamina, 32.0f);
    EXPECT_FLOAT_EQ(record->life, 315000.0f);
    EXPECT_EQ(body->tint, 0x12345678u);
}

TEST_F(TraitsTest, RuleNamesOnAnEmptyGenomeApplyTheirRuleToZero) {
    ZBUGDATA record("zbugbug");
    EXPECT_FLOAT_EQ(ZBUG::Trait(&record, "power"), 1.0f);  // the rule applied to 0
    EXPECT_FLOAT_EQ(ZBUG::Trait(&record, "life"), 5000.0f);
    EXPECT_FLOAT_EQ(ZBUG::Trait(&record, "Mass"), 0.0f);
}

}  // namespace
