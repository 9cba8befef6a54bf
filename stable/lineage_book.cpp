/*
 * Keeps records in a map by id and prunes by mark and sweep: deaths set a flag, and the next Prune
 * marks what living bugs reach through their parent ids, then erases the rest. Pointers from Find
 * to an erased record end there.
 */
#include "stable/lineage_book.h"

void LineageBook::Add(const LineageRecord& record) {
    if (record.id == 0) {
        return;
    }
    Entry& entry = entries_[record.id];
    entry.record = record;
    // A record added already dead must set the flag here, as MarkDead passes over it.
    if (!record.alive) {
        deathsSincePrune_ = true;
    }
}

const LineageRecord* LineageBook::Find(LineageId id) const {
    const auto found = entries_.find(id);
    return found != entries_.end() ? &found->second.record : nullptr;
}

LineageRecord* LineageBook::Find(LineageId id) {
    const auto found = entries_.find(id);
    return found != entries_.end() ? &found->second.record : nullptr;
}

void LineageBook::MarkDead(LineageId id) {
    if (LineageRecord* record = Find(id); record != nullptr && record->alive) {
        record->alive = false;
        deathsSincePrune_ = true;
    }
}

void LineageBook::Keep(LineageId id, int depth) {
    const auto found = entries_.find(id);
    if (found == entries_.end()) {
        return;
    }
    // An entry already marked is still walked: first met at depth 3 it stops there, but met again
    // at depth 1 its own parents must be kept too.
    found->second.keep = true;
    // The living bug is depth 0, so depth 3 is marked but its parents are not followed.
    if (depth == kGenerationsKept) {
        return;
    }
    const LineageRecord& record = found->second.record;
    if (record.parentA != 0) {
        Keep(record.parentA, depth + 1);
    }
    if (record.parentB != 0) {
        Keep(record.parentB, depth + 1);
    }
}

void LineageBook::Prune() {
    if (!deathsSincePrune_) {
        return;
    }
    deathsSincePrune_ = false;
    for (auto& [id, entry] : entries_) {
        entry.keep = false;
    }
    // Marks are all cleared before this pass, so none from an earlier prune keeps a record.
    for (const auto& [id, entry] : entries_) {
        if (entry.record.alive) {
            Keep(id, 0);
        }
    }
    std::erase_if(entries_, [](const auto& item) { return !item.second.keep; });
}

void LineageBook::Clear() {
    entries_.clear();
    deathsSincePrune_ = false;
}

LineageBook::Tree LineageBook::TreeOf(LineageId id) const {
    Tree tree{};
    // Place p's parents are at 2p + 2 and 2p + 3; the bug itself stands at "place -1".
    const LineageRecord* self = Find(id);
    if (self == nullptr) {
        return tree;
    }
    tree[0] = self->parentA;
    tree[1] = self->parentB;
    // Children come before their parents in the array, so one forward pass fills it; the last
    // place expanded is 5, which fills 12 and 13.
    for (int place = 0; 2 * place + 3 < kTreePlaces; ++place) {
        const LineageRecord* record = tree[static_cast<std::size_t>(place)] != 0
                                          ? Find(tree[static_cast<std::size_t>(place)])
                                          : nullptr;
        if (record != nullptr) {
            tree[static_cast<std::size_t>(2 * place + 2)] = record->parentA;
            tree[static_cast<std::size_t>(2 * place + 3)] = record->parentB;
        }
    }
    return tree;
}
