/*
 * Walks the five race genes in nested loops, runs each remaining genome through the race model and
 * keeps the fastest time per race kind. One record is reused throughout: a loop writes its gene
 * into it, and the traits are then read back from it. Two lower bounds on the race time, one per
 * speed and one per power and mass, cut off inner loops that could not improve a result. The bests
 * found so far feed those cuts, so the loops start with the genes that favour quick races.
 */
#include "stable/best_time_search.h"

#include <algorithm>

#include "core/random_source.h"
#include "stable/genome_code.h"
#include "world/zbug_data.h"

namespace {

constexpr int kLongestLife = 31;

// A kNever result is dropped, and kNever is tested by itself so that it is not compared as a time.
// The comparison is strict: after a best of 130 frames, another 130 leaves the earlier genome in
// place.
void Offer(BestTime& best, std::int32_t frames, std::uint64_t genome) {
    if (frames != ExpectedTimes::kNever &&
        (best.frames == ExpectedTimes::kNever || frames < best.frames)) {
        best.frames = frames;
        best.genome = genome;
    }
}

}  // namespace

std::array<BestTime, kRaceKindCount> SearchBestTimes(const RaceModel& model,
                                                     const ZEMA_GENOM& schema,
                                                     const GeneRanges& ranges) {
    std::array<BestTime, kRaceKindCount> best{};
    ZBUGDATA record("zbugbug");
    UniformRandomSource unused(1);
    // The draw gives the record its genes from the schema. The loop below sets them to 0, so the
    // seed has no influence and genes outside the search stay at 0.
    record.genome.InitRandom(&schema, unused);
    for (int gene = 0; gene < record.genome.GeneCount(); ++gene) {
        record.genome.SetGeneValueAt(gene, 0);
    }
    // The genome's own indices: its schema keeps the genes by name.
    const int powerGene = record.genome.GeneIndex("power");
    const int massGene = record.genome.GeneIndex("mass");
    const int staminaGene = record.genome.GeneIndex("stamina");
    const int regenerationGene = record.genome.GeneIndex("regeneration");
    const int speedGene = record.genome.GeneIndex("speed");
    record.genome.SetGeneValueAt(record.genome.GeneIndex("life"), kLongestLife);
    const float course = model.Geometry().startLineY - model.Geometry().finishLineY;

    // Fastest genes first, so a good time is found early and slow speeds are passed over.
    for (int speed = ranges.speed[1]; speed >= ranges.speed[0]; --speed) {
        record.genome.SetGeneValueAt(speedGene, speed);
        const float topSpeed = RacerTraits::Of(record).speed;
        // No race is shorter than the course run at top speed from the line on.
        const auto fewest = static_cast<std::int32_t>(course / topSpeed) - 1;
        // A kind without a time yet forbids skipping, and the bound must exceed even the slowest
        // best. With bests of 130, 124 and 316, a bound of 317 skips this speed while 316 is still
        // tried.
        if (std::all_of(best.begin(), best.end(), [&](const BestTime& kind) {
                return kind.frames != ExpectedTimes::kNever && fewest > kind.frames;
            })) {
            continue;
        }
        for (int power = ranges.power[1]; power >= ranges.power[0]; --power) {
            record.genome.SetGeneValueAt(powerGene, power);
            for (int mass = ranges.mass[0]; mass <= ranges.mass[1]; ++mass) {
                record.genome.SetGeneValueAt(massGene, mass);
                // A bug never runs faster than its start or the speed at which friction eats
                // all its acceleration (30 times it), nor than its top speed: too slow a bound
                // for every kind passes over every stamina and regeneration.
                const RacerTraits pace = RacerTraits::Of(record);
                // For a power of 2 and a mass of 4 this gives 0.5 * 0.1 * 30 = 1.5, raised to
                // 1.5015. The small excess and the frame taken off below keep rounding from
                // skipping a genome that could still win.
                const float cruise =
                    std::min(topSpeed, pace.power / pace.mass * 0.1f * 30.0f * 1.001f);
                const auto least = static_cast<std::int32_t>(course / cruise) - 1;
                if (std::all_of(best.begin(), best.end(), [&](const BestTime& kind) {
                        return kind.frames != ExpectedTimes::kNever && least > kind.frames;
                    })) {
                    continue;
                }
                for (int stamina = ranges.stamina[1]; stamina >= ranges.stamina[0]; --stamina) {
                    record.genome.SetGeneValueAt(staminaGene, stamina);
                    for (int regeneration = ranges.regeneration[1];
                         regeneration >= ranges.regeneration[0]; --regeneration) {
                        record.genome.SetGeneValueAt(regenerationGene, regeneration);
                        const RacerTraits traits = RacerTraits::Of(record);
                        const std::uint64_t genome = GenomeCode::BitsOf(record.genome);
                        auto& plain = best[static_cast<int>(RaceKind::Plain)];
                        auto& endurance = best[static_cast<int>(RaceKind::Endurance)];
                        auto& stone = best[static_cast<int>(RaceKind::Stone)];
                        // One series serves two kinds: its first race counts as a plain race.
                        // Times of 130, 126 and 124 offer 130 to plain and 124 to endurance.
                        const std::array<std::int32_t, 3> series = model.Endurance(traits);
                        Offer(plain, series[0], genome);
                        for (const std::int32_t frames : series) {
                            Offer(endurance, frames, genome);
                        }
                        // The best stone time so far is handed to the model as its stop, with
                        // kNoStop in its place while no genome has finished.
                        Offer(stone,
                              model.Stone(traits, stone.frames == ExpectedTimes::kNever
                                                      ? RaceModel::kNoStop
                                                      : stone.frames),
                              genome);
                    }
                }
            }
        }
    }
    // A kind that no tried genome finished still holds kNever and genome 0.
    return best;
}
