// The rules that turn genes into a bug's traits, colour and size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/world/world_fixture.h"

namespace {

using TraitsTest = WorldFixture;

// Expected results for one end of the gene range. maxGenes is handed to MakeBug and picks the
// genome whose traits the other fields describe.
struct Extremes {
    bool maxGenes;
    float power, mass, stamina, regeneration, speed, life;
    std::uint32_t tint;
    float scale;
};

TEST_F(TraitsTest, GenesAtTheirLimitsGiveTheTraitRange) {
    // The upper row follows from the top gene values: power 31 + 1 = 32, mass 15 + 5 = 20, speed 3
    // + 15 x 0.25 = 6.75 and life 31 x 10000 + 5000 = 315000. Each colour gene at 3 gives 3 x 64 +
    // 48 = 240, the F0 bytes of the tint.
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
        // The record's own stamina and life must start full, although the test itself has not
        // called ApplyTraits.
        EXPECT_FLOAT_EQ(record->stamina, c.stamina);
        EXPECT_FLOAT_EQ(record->life, c.life);
        const DROM_OBJECT* body = Body(record);
        EXPECT_TRUE(body->tinted);
        EXPECT_EQ(body->tint, c.tint);
        EXPECT_FLOAT_EQ(body->scale, c.scale);
    }
}

// The float nearest to hundredths / 100: strtof rounds a decimal text once, correctly, so it
// is the exact result rounded to a float, independent of how the game does its arithmetic.
float NearestFloatToHundredths(int hundredths) {
    // The tenths and hundredths digits are written separately so that a leading zero survives: 675
    // becomes "6.75" and 1 becomes "0.01", not "0.1". The input must not be negative, or the
    // remainders would put minus signs among the digits.
    const std::string text = std::to_string(hundredths / 100) + "." +
                             std::to_string(hundredths % 100 / 10) +
                             std::to_string(hundredths % 10);
    return std::strtof(text.c_str(), nullptr);
}

TEST_F(TraitsTest, EveryRuleAtEveryGeneValueIsTheExactResultRoundedOnce) {
    // One gene's rule: values is how many gene values to try, from 0 up, and hundredths works in
    // whole numbers so that the expected result carries no rounding of its own.
    struct Rule {
        const char* gene;
        int values;
        // The exact trait in hundredths for a gene value.
        int (*hundredths)(int v);
    };
    // The largest result, life at gene 31, is 31,500,000 hundredths, which still fits an int.
    const Rule rules[] = {
        {"power", 32, [](int v) { return (v + 1) * 100; }},
        {"mass", 16, [](int v) { return (v + 5) * 100; }},
        {"stamina", 32, [](int v) { return (v + 1) * 100; }},
        {"regeneration", 16, [](int v) { return v + 1; }},
        {"speed", 16, [](int v) { return v * 25 + 300; }},
        {"red", 4, [](int v) { return (v * 64 + 48) * 100; }},
        {"green", 4, [](int v) { return (v * 64 + 48) * 100; }},
        {"blue", 4, [](int v) { return (v * 64 + 48) * 100; }},
        {"life", 32, [](int v) { return (v * 10000 + 5000) * 100; }},
    };
    // One record serves all the rules, so the genes already tried stay at their highest values
    // while later ones run. A trait that leaned on another gene would therefore fail.
    ZBUGDATA* record = MakeBug(300, 300, false);
    for (const Rule& rule : rules) {
        for (int v = 0; v < rule.values; ++v) {
            SetGene(record, rule.gene, static_cast<std::uint32_t>(v));
            // EXPECT_EQ asks for the very same float. EXPECT_FLOAT_EQ would accept a neighbour a
            // few steps away and so hide a second rounding.
            EXPECT_EQ(ZBUG::Trait(record, rule.gene), NearestFloatToHundredths(rule.hundredths(v)))
                << rule.gene << " = " << v;
        }
    }
}

TEST_F(TraitsTest, BodyScaleIsMassTimesAFiftiethRoundedOnce) {
    ZBUGDATA* record = MakeBug(300, 300, false);
    for (int v = 0; v < 16; ++v) {
        SetGene(record, "mass", static_cast<std::uint32_t>(v));
        // ApplyTraits has to run after each gene change, before the body's scale is read. The
        // expected scale runs from 25 hundredths at gene 0 to 100 at gene 15.
        ZBUG::ApplyTraits(Body(record), record);
        // (v + 5) x 0.05: mass genes 4, 8 and 13 give exactly the floats of 0.45, 0.65, 0.9.
        EXPECT_EQ(Body(record)->scale, NearestFloatToHundredths((v + 5) * 5)) << "mass gene " << v;
    }
}

TEST_F(TraitsTest, EachColourGeneSetsItsOwnChannel) {
    ZBUGDATA* record = MakeBug(300, 300, false);
    // Three different gene values make swapped channels visible: red 3 gives 240 (F0), green 0
    // gives 48 (30) and blue 1 gives 112 (70), below a top byte of FF.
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
    // With gene 9 the raw value and the rule's 9 + 5 = 14 differ, so the result tells which path a
    // name took.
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
    // A null record yields 0 even for a name that has a rule.
    EXPECT_FLOAT_EQ(ZBUG::Trait(nullptr, "mass"), 0.0f);
}

TEST_F(TraitsTest, ApplyTraitsNeedsARecordButNotABody) {
    ZBUGDATA* record = MakeBug(300, 300, true);
    DROM_OBJECT* body = Body(record);
    // Neither value is one this genome produces (its tint is 0xFFF0F0F0 and its scale 1), so any
    // write to the body would show.
    body->tint = 0x12345678u;
    body->scale = 3.0f;
    ZBUG::ApplyTraits(body, nullptr);
    EXPECT_EQ(body->tint, 0x12345678u);
    EXPECT_FLOAT_EQ(body->scale, 3.0f);

    // Both are lowered first, so the full values below can only come from the call that has no
    // body.
    record->stamina = 0.5f;
    record->life = 2.0f;
    ZBUG::ApplyTraits(nullptr, record);
    EXPECT_FLOAT_EQ(record->stamina, 32.0f);
    EXPECT_FLOAT_EQ(record->life, 315000.0f);
    // The record's body keeps its marker colour: with a null body, ApplyTraits does not go and
    // find one through the record.
    EXPECT_EQ(body->tint, 0x12345678u);
}

TEST_F(TraitsTest, RuleNamesOnAnEmptyGenomeApplyTheirRuleToZero) {
    ZBUGDATA record("zbugbug");
    EXPECT_FLOAT_EQ(ZBUG::Trait(&record, "power"), 1.0f);  // the rule applied to 0
    EXPECT_FLOAT_EQ(ZBUG::Trait(&record, "life"), 5000.0f);
    // "Mass" matches no rule exactly and finds no gene here, so it gives plain 0, where "mass"
    // would give 0 + 5.
    EXPECT_FLOAT_EQ(ZBUG::Trait(&record, "Mass"), 0.0f);
}

}  // namespace
