/*
 * Looks up a genome's times by its bits and runs the race model only on a miss. The times hold for
 * one geometry, so a change of geometry replaces the model and empties the table together.
 */
#include "stable/expected_performance.h"

#include "stable/genome_code.h"
#include "world/zbug_data.h"

namespace {

bool SameCircle(const CirclePlace& a, const CirclePlace& b) {
    return a.cosine == b.cosine && a.sine == b.sine && a.distance == b.distance &&
           a.radius == b.radius;
}

bool SameGeometry(const RaceGeometry& a, const RaceGeometry& b) {
    return a.screenWidth == b.screenWidth && a.startLineY == b.startLineY &&
           a.finishLineY == b.finishLineY && SameCircle(a.bug, b.bug) &&
           SameCircle(a.stone, b.stone);
}

}  // namespace

void ExpectedPerformance::SetGeometry(const RaceGeometry& geometry) {
    // Setting an equal geometry again keeps the times already worked out.
    if (SameGeometry(geometry, geometry_)) {
        return;
    }
    geometry_ = geometry;
    model_ = RaceModel(geometry);
    times_.clear();
}

const ExpectedTimes& ExpectedPerformance::Of(const ZBUGDATA& record) {
    const std::uint64_t bits = GenomeCode::BitsOf(record.genome);
    if (const auto found = times_.find(bits); found != times_.end()) {
        return found->second;
    }
    // Only a genome not yet in the table gets here; clearing ends references returned earlier.
    if (times_.size() >= kMaxGenomes) {
        times_.clear();
    }
    return times_.emplace(bits, model_.Run(RacerTraits::Of(record))).first->second;
}
