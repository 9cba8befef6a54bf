// The rules that turn a bug's genes into its power, mass, stamina, speed, colour, size and life.
#include "world/zbug.h"

#include <cstdint>

#include "core/color_rgba.h"
#include "genetics/bug_genes.h"
#include "scene/drom_object.h"
#include "world/zbug_data.h"

namespace {

// Bodies are drawn at this fraction of the graphic's size per unit of mass (0.25 to 1.0).
constexpr double kScalePerMass = 0.05;

// A trait's arithmetic is done exactly and rounded to a float once, so 0.05 is the float
// nearest 0.05 rather than the float product of two already rounded floats.
float RoundOnce(double exact) {
    return static_cast<float>(exact);
}

// Where each bug gene stands, for the rule of each trait.
constexpr int kPower = BugGeneIndex("power");
constexpr int kMass = BugGeneIndex("mass");
constexpr int kStamina = BugGeneIndex("stamina");
constexpr int kRegeneration = BugGeneIndex("regeneration");
constexpr int kSpeed = BugGeneIndex("speed");
constexpr int kRed = BugGeneIndex("red");
constexpr int kGreen = BugGeneIndex("green");
constexpr int kBlue = BugGeneIndex("blue");
constexpr int kLife = BugGeneIndex("life");

float ColourChannel(const ZBUGDATA* record, std::string_view gene) {
    return ZBUG::Trait(record, gene) / 255.0f;
}

}  // namespace

float ZBUG::Trait(const ZBUGDATA* record, std::string_view geneName) {
    if (record == nullptr) {
        return 0.0f;
    }
    // A 32-bit gene may hold any pattern; it counts as unsigned, like every gene value.
    // Every bug's genome has the bug genes in their registered places: one name is compared
    // there rather than the schema searched.
    const int index = BugGeneIndex(geneName);
    const auto raw = static_cast<std::uint32_t>(record->genome.GeneValue(geneName, index));
    // The gene value becomes a float first (exact for every gene narrower than 25 bits).
    const double v = static_cast<float>(raw);
    // The gene is found whatever its letter case, but a rule applies only to the exact name,
    // which is what the index of a bug gene stands for.
    if (index == kPower || index == kStamina) {
        return RoundOnce(v + 1.0);
    }
    if (index == kMass) {
        return RoundOnce(v + 5.0);
    }
    if (index == kRegeneration) {
        return RoundOnce(v * 0.01 + 0.01);
    }
    if (index == kSpeed) {
        return RoundOnce(v * 0.25 + 3.0);
    }
    if (index == kRed || index == kGreen || index == kBlue) {
        return RoundOnce(v * 64.0 + 48.0);
    }
    if (index == kLife) {
        return RoundOnce(v * 10000.0 + 5000.0);
    }
    return RoundOnce(v);
}

void ZBUG::ApplyTraits(DROM_OBJECT* body, ZBUGDATA* record) {
    if (record == nullptr) {
        return;
    }
    record->stamina = Trait(record, "stamina");
    record->life = Trait(record, "life");
    if (body == nullptr) {
        return;
    }
    const ColorRGBA colour(ColourChannel(record, "red"), ColourChannel(record, "green"),
                           ColourChannel(record, "blue"), 1.0f);
    body->tinted = true;
    body->tint = colour.ToARGB();
    body->scale = RoundOnce(static_cast<double>(Trait(record, "mass")) * kScalePerMass);
}
