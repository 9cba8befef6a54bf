/*
 * Keeps one best entry per race kind, indexed by the kind's enum value, and replaces it only when
 * a strictly faster time is offered.
 */
#include "stable/race_records.h"

const char* RaceKindName(RaceKind kind) {
    switch (kind) {
        case RaceKind::Endurance:
            return "endurance";
        case RaceKind::Stone:
            return "stone";
        case RaceKind::Plain:
            break;
    }
    return "plain";
}

bool RaceRecords::Offer(RaceKind kind, double time, std::uint32_t id, const std::string& name,
                        std::int32_t generation) {
    RaceRecord& best = best_[static_cast<std::size_t>(kind)];
    // Equal times keep the older record: it was there first.
    if (best.set && !(time < best.time)) {
        return false;
    }
    // The fields are overwritten together, so the entry keeps the name and generation passed with
    // this time.
    best.set = true;
    best.time = time;
    best.id = id;
    best.name = name;
    best.generation = generation;
    return true;
}
