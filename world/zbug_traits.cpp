// The rules that turn a bug's genes into its power, mass, stamina, speed, colour, size and life.
#include "world/zbug.h"

#include <cstdint>

#include "engine/color_rgba.h"
#include "scene/drom_object.h"
#include "world/zbug_data.h"

namespace {

// Bodies are drawn at this fraction of the graphic's size per unit of mass (0.25 to 1.0).
constexpr float kScalePerMass = 0.05f;

float ColourChannel(const ZBUGDATA* record, std::string_view gene) {
    return ZBUG::Trait(record, gene) / 255.0f;
}

}  // namespace

float ZBUG::Trait(const ZBUGDATA* record, std::string_view geneName) {
    if (record == nullptr) {
        return 0.0f;
    }
    // A 32-bit gene may hold any pattern; it counts as unsigned, like every gene value.
    const auto raw = static_cast<std::uint32_t>(record->genome.GeneValue(geneName));
    const auto v = static_cast<float>(raw);
    // The gene is found whatever its letter case, but a rule applies only to the exact name.
    if (geneName == "power") {
        return v + 1.0f;
    }
    if (geneName == "mass") {
        return v + 5.0f;
    }
    if (geneName == "stamina") {
        return v + 1.0f;
    }
    if (geneName == "regeneration") {
        return v * 0.01f + 0.01f;
    }
    if (geneName == "speed") {
        return v * 0.25f + 3.0f;
    }
    if (geneName == "red" || geneName == "green" || geneName == "blue") {
        return v * 64.0f + 48.0f;
    }
    if (geneName == "life") {
        return v * 10000.0f + 5000.0f;
    }
    return v;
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
    body->scale = Trait(record, "mass") * kScalePerMass;
}
