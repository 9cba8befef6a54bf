/*
 * Rebuilds the registry, the race records and the lineage book from a loaded snapshot. The
 * registry has to be filled first, because the lineage book then takes in only the bugs the
 * registry holds as alive, under the names it holds. Restored and saved bugs are matched by their
 * position in the two lists, so both must be in the same order. The remembered dead go straight
 * from the snapshot into the book.
 */
#include "stable/population_adoption.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "stable/bug_registry.h"
#include "stable/genome_code.h"
#include "stable/lineage_book.h"
#include "stable/race_records.h"
#include "world/zbug_data.h"

namespace {

// The book's record of a saved lineage; a cut or mutation the file did not keep is -1.
LineageRecord LineageRecordOf(std::uint64_t id, const SavedLineage& lineage) {
    LineageRecord record;
    record.id = static_cast<LineageId>(id);
    record.hatched = lineage.hatched;
    record.birthFrame = lineage.birthFrame;
    // Without saved parents both ids keep the record's default of 0, which stands for no bug.
    if (lineage.parents) {
        record.parentA = static_cast<LineageId>((*lineage.parents)[0]);
        record.parentB = static_cast<LineageId>((*lineage.parents)[1]);
    }
    record.cut = lineage.cut.value_or(-1);
    record.mutatedBit = lineage.mutatedBit.value_or(-1);
    return record;
}

}  // namespace

void AdoptPopulation(const PopulationSnapshot& snapshot, const std::vector<LiveBug>& restored,
                     const ZBUG& world, BugRegistry& registry, LineageBook& book,
                     RaceRecords& records, bool fromFile) {
    registry.Clear();
    for (std::size_t i = 0; i < restored.size(); ++i) {
        const SavedBug& saved = snapshot.bugs[i];
        const auto id = static_cast<std::uint32_t>(saved.id);
        // A saved bug that has no body in the world, or that the registry refuses, gets no
        // identity and no results, and the lineage loop below passes it over too.
        if (restored[i].body == nullptr || !registry.Adopt(restored[i].body, *restored[i].record,
                                                           id, saved.name, saved.customName)) {
            continue;
        }
        BugIdentity* identity = registry.Find(id);
        identity->bornFrame = saved.lineage.birthFrame;
        if (saved.lineage.parents) {
            identity->parentA = static_cast<std::uint32_t>((*saved.lineage.parents)[0]);
            identity->parentB = static_cast<std::uint32_t>((*saved.lineage.parents)[1]);
        }
        BugResults& results = identity->results;
        results.races = static_cast<std::int32_t>(saved.records.races);
        results.wins = static_cast<std::int32_t>(saved.records.wins);
        results.podiums = static_cast<std::int32_t>(saved.records.podiums);
        // Values the file left empty become marks: -1 for no best time and 0 for no last place,
        // since real places count from 1.
        results.bestTime = saved.records.bestTime.value_or(-1.0);
        results.lastPlace = static_cast<std::int32_t>(saved.records.lastPlace.value_or(0));
    }
    // The highest id among the adopted bugs would not be enough: a dead ancestor may hold a higher
    // one, and a new bug given that id would be mistaken for it.
    registry.ReserveIds(static_cast<std::uint32_t>(snapshot.nextId));
    records.Clear();
    const std::pair<RaceKind, const std::optional<SavedBestRace>*> kinds[] = {
        {RaceKind::Plain, &snapshot.plainRecord},
        {RaceKind::Endurance, &snapshot.enduranceRecord},
        {RaceKind::Stone, &snapshot.stoneRecord}};
    for (const auto& [kind, best] : kinds) {
        // `best` points to an optional, so the first star reaches the optional and tests it. A
        // kind without a saved record stays as Clear left it.
        if (*best) {
            records.Offer(kind, (*best)->time, static_cast<std::uint32_t>((*best)->id),
                          (*best)->name, (*best)->generation);
        }
    }
    // The lineage book: the living bugs that came back, then their remembered dead ancestors.
    book.Clear();
    for (std::size_t i = 0; i < restored.size(); ++i) {
        const SavedBug& saved = snapshot.bugs[i];
        // Looked up again by id, because a body alone does not show that the registry took the
        // bug.
        const BugIdentity* identity = registry.Find(static_cast<std::uint32_t>(saved.id));
        if (restored[i].body == nullptr || identity == nullptr || !identity->alive) {
            continue;
        }
        LineageRecord record = LineageRecordOf(saved.id, saved.lineage);
        record.alive = true;
        record.origin = fromFile ? LineageOrigin::File : saved.lineage.origin;
        record.generation = saved.generation;
        record.genomeBits = saved.genome;
        record.genomeBitCount = restored[i].record->genome.totalBits();
        record.tint = restored[i].body->tint;
        record.name = identity->name;
        book.Add(record);
    }
    for (const SavedAncestor& ancestor : snapshot.ancestors) {
        LineageRecord record = LineageRecordOf(ancestor.id, ancestor.lineage);
        record.alive = false;
        record.origin = fromFile ? LineageOrigin::File : ancestor.lineage.origin;
        record.generation = ancestor.generation;
        record.genomeBits = ancestor.genome;
        record.genomeBitCount = GenomeCode::kGenomeBits;
        // A dead bug has no body to copy the tint from, so it is worked out from the saved genome.
        record.tint = TintOfGenome(world, ancestor.genome);
        record.name = ancestor.name;
        book.Add(record);
    }
}
