/*
 * Measures the living bugs of a world in a single pass over its records. Each record that passes
 * the checks for a living bug has its traits converted to display units and added to running sums
 * and maxima, and the sums become means at the end. Without a scene or a living bug there is no
 * sample at all, rather than one full of zeros.
 */
#include "stable/population_sampler.h"

#include <algorithm>

#include "scene/drom.h"
#include "scene/drom_object.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// The name of a bug's record and body; other records (the mouse probe) are not bugs.
constexpr std::string_view kBugName = "zbugbug";
// Frames of game time per second.
constexpr double kFramesPerSecond = 50.0;

}  // namespace

double StatTraitValue(const ZBUGDATA& record, StatTrait trait) {
    switch (trait) {
        case StatTrait::Acceleration:
            return static_cast<double>(ZBUG::Trait(&record, "power") /
                                       ZBUG::Trait(&record, "mass") * 0.1f);
        case StatTrait::MaxSpeed:
            // The trait is in pixels per frame, so 3 becomes 150 px/s.
            return static_cast<double>(ZBUG::Trait(&record, "speed")) * kFramesPerSecond;
        case StatTrait::Stamina:
            return static_cast<double>(ZBUG::Trait(&record, "stamina"));
        case StatTrait::Regeneration:
            return static_cast<double>(ZBUG::Trait(&record, "regeneration")) * kFramesPerSecond;
        case StatTrait::LifeSpan:
            // Life is counted in frames, so this one divides where the rates multiply: 3000 frames
            // are 60 s.
            return static_cast<double>(ZBUG::Trait(&record, "life")) / kFramesPerSecond;
    }
    // Reached only by a value outside the enumerators.
    return 0.0;
}

std::optional<PopulationSample> SamplePopulation(const ZBUG& world, long long gameFrame) {
    const DROM* scene = world.context().scene;
    if (scene == nullptr) {
        return std::nullopt;
    }
    PopulationSample sample;
    sample.firstFrame = gameFrame;
    sample.lastFrame = gameFrame;
    sample.frame = static_cast<double>(gameFrame);
    int count = 0;
    for (int i = 0; i < world.RecordCount(); ++i) {
        const ZBUGDATA* record = world.RecordAt(i);
        if (record == nullptr || record->name != kBugName) {
            continue;
        }
        const DROM_OBJECT* body = scene->Lookup(record->body);
        // The body must also point back to this very record; a reference that resolves to another
        // bug's body does not count.
        if (body == nullptr || !body->active || body->userData != record) {
            continue;
        }
        // The first bug sets the maxima instead of being compared with the defaults, so a value
        // below zero would still come out right.
        sample.maxGeneration =
            count == 0 ? record->generation : std::max(sample.maxGeneration, record->generation);
        for (std::size_t t = 0; t < kStatTraitCount; ++t) {
            const double value = StatTraitValue(*record, static_cast<StatTrait>(t));
            PopulationSample::Summary& summary = sample.traits[t];
            // Holds the sum until the loop after the count divides it.
            summary.mean += value;
            summary.max = count == 0 ? value : std::max(summary.max, value);
        }
        ++count;
    }
    // Also keeps the division below from dividing by zero.
    if (count == 0) {
        return std::nullopt;
    }
    sample.bugs = count;
    for (PopulationSample::Summary& summary : sample.traits) {
        summary.mean /= count;
    }
    return sample;
}
