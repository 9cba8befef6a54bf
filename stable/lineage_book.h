// LineageBook: the lineage records of the living bugs and of their dead ancestors up to
// great-grandparents; older dead records are dropped so memory stays flat.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "stable/lineage_record.h"

class LineageBook {
  public:
    // How many generations back a living bug keeps its dead ancestors' records.
    static constexpr int kGenerationsKept = 3;
    // Tree places: 0 parentA, 1 parentB; 2..5 the grandparents (parentA's A and B, then
    // parentB's A and B); 6..13 the great-grandparents in the same order.
    static constexpr int kTreePlaces = 14;
    using Tree = std::array<LineageId, kTreePlaces>;

    // Adds or replaces the record of record.id; id 0 is ignored.
    void Add(const LineageRecord& record);
    // Null when the id has no record (never known, or pruned).
    const LineageRecord* Find(LineageId id) const;
    LineageRecord* Find(LineageId id);
    // The bug died: its record stays only while a living bug needs it. Unknown ids are
    // ignored.
    void MarkDead(LineageId id);
    // Drops every dead record that is no living bug's parent, grandparent or
    // great-grandparent. Cheap when nothing died since the last call.
    void Prune();
    void Clear();
    std::size_t Count() const { return entries_.size(); }

    // The ancestors of id by place; 0 where unknown. A place is known when the record one
    // generation down names it, whether or not its own record is still kept.
    Tree TreeOf(LineageId id) const;

  private:
    struct Entry {
        LineageRecord record;
        // Scratch mark of the last prune.
        bool keep = false;
    };
    void Keep(LineageId id, int depth);

    std::unordered_map<LineageId, Entry> entries_;
    bool deathsSincePrune_ = false;
};
