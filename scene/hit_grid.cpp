/*
 * Keeps a changing set of objects and narrows a hit test to those filed near the probe. Add and
 * Update work out an object's cell, hash it to a bucket and link its entry into that bucket's
 * chain, or into the loose chain when no cell suits it. A second hash table leads from an object's
 * address to its entry. Near lists the loose chain, then walks the cells around the probe, or
 * takes every entry when no bound applies or that is cheaper. Entries keep the position from
 * filing time, so a moved or rescaled object must pass through Update before the next search.
 */
#include "scene/hit_grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "scene/drom_graphics.h"
#include "scene/drom_object.h"
#include "scene/hit_reach.h"

namespace {

constexpr int kEmptySlot = -1;
constexpr int kRemovedSlot = -2;
constexpr std::size_t kFewestBuckets = 64;
constexpr std::size_t kFewestSlots = 64;
// Cell numbers stay far inside 64 bits: objects farther out are filed loose.
constexpr double kFarthestCell = 1.0e12;
// An object whose circles reach over more cells than this is filed loose: filed in a cell, it
// would widen every probe's search.
constexpr double kLargestReachInCells = 4.0;

// Both tables need such sizes because they wrap an index with a mask of size - 1. For n = 132 the
// result is 256; for 0 it is 1.
std::size_t PowerOfTwoAtLeast(std::size_t n) {
    std::size_t size = 1;
    while (size < n) {
        size *= 2;
    }
    return size;
}

// Callers keep only the low bits of the result, and a multiplication carries bits only upward, so
// the high half is folded down before and after it.
std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
}

bool WithinCells(double cell) {
    return cell >= -kFarthestCell && cell <= kFarthestCell;
}

}  // namespace

HitGrid::HitGrid(float cellSize) : cellSize_(cellSize), oneCell_(false) {
    SetCellSize(cellSize);
}

// Cell numbers already filed were computed with the old size and would mean other places under the
// new one, hence the Clear.
void HitGrid::SetCellSize(float cellSize) {
    cellSize_ = cellSize;
    oneCell_ = !(std::isfinite(cellSize) && cellSize > 0.0f);
    Clear();
}

// Entries go, but both tables keep their size and are reset to empty markers. This is also the one
// place where maxReach_ shrinks.
void HitGrid::Clear() {
    entries_.clear();
    std::fill(buckets_.begin(), buckets_.end(), -1);
    std::fill(slots_.begin(), slots_.end(), kEmptySlot);
    slotsTaken_ = 0;
    looseHead_ = -1;
    count_ = 0;
    filedInCells_ = 0;
    maxReach_ = 0.0;
    near_.clear();
}

void HitGrid::Add(DROM_OBJECT* object) {
    if (object == nullptr) {
        return;
    }
    if (Find(object) >= 0) {
        Update(object);
        return;
    }
    // Must run before the new entry is filed: it makes sure both tables exist, since the slot and
    // bucket masks are meaningless for an empty table.
    Reserve();
    const int entry = static_cast<int>(entries_.size());
    entries_.push_back(Entry{object});
    std::size_t slot = SlotOf(object);
    // Slots of removed objects are passed over, not reused, so slotsTaken_ grows with each new
    // object until the next Reslot or Clear.
    while (slots_[slot] != kEmptySlot) {
        slot = (slot + 1) & (slots_.size() - 1);
    }
    slots_[slot] = entry;
    ++slotsTaken_;
    ++count_;
    File(entry);
}

void HitGrid::Update(DROM_OBJECT* object) {
    const int entry = Find(object);
    if (entry < 0) {
        return;
    }
    // Unlinking comes first because it finds the old chain through the entry's bucket, which File
    // overwrites. It also takes back the old filedInCells_ count.
    Unlink(entry);
    File(entry);
}

void HitGrid::Remove(const DROM_OBJECT* object) {
    if (object == nullptr || slots_.empty()) {
        return;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = SlotOf(object); slots_[slot] != kEmptySlot; slot = (slot + 1) & mask) {
        const int entry = slots_[slot];
        if (entry >= 0 && entries_[static_cast<std::size_t>(entry)].object == object) {
            // Marking the slot empty would end later searches here and hide objects that were
            // placed further along the same run.
            slots_[slot] = kRemovedSlot;
            Unlink(entry);
            // The entry stays in the array as a null, since chains and slots refer to entries by
            // index and erasing it would shift those behind it.
            entries_[static_cast<std::size_t>(entry)].object = nullptr;
            --count_;
            return;
        }
    }
}

std::span<DROM_OBJECT* const> HitGrid::Near(const DROM_OBJECT& probe) {
    near_.clear();
    // No probe is near more objects than are filed: the list grows only with the filing.
    near_.reserve(static_cast<std::size_t>(count_));
    for (int e = looseHead_; e >= 0; e = entries_[static_cast<std::size_t>(e)].next) {
        near_.push_back(entries_[static_cast<std::size_t>(e)].object);
    }
    // Past this point at least one object sits in a cell, so the bucket table is not empty and
    // BucketOf can be used.
    if (filedInCells_ == 0) {
        return near_;
    }
    // A probe without circles is compared by boxes, which the reach does not bound.
    if (probe.graphic == nullptr || probe.graphic->circles.Empty()) {
        ListAllFiled();
        return near_;
    }
    const double probeX = probe.x;
    const double probeY = probe.y;
    const double reach = HitReach::OfObject(probe);
    if (!std::isfinite(probeX) || !std::isfinite(probeY) || !std::isfinite(reach)) {
        ListAllFiled();
        return near_;
    }
    // The search allows for the largest reach filed, as the objects' own reaches are not known
    // yet. With a probe at (100, 50), both reaches 15 and cells of 32, near is about 30.005,
    // giving columns 2 to 4 and rows 0 to 2: nine cells.
    const double near = HitReach::NearDistance(probe.x, probe.y, reach, maxReach_);
    const double size = cellSize_;
    const double lowX = std::floor((probeX - near) / size);
    const double highX = std::floor((probeX + near) / size);
    const double lowY = std::floor((probeY - near) / size);
    const double highY = std::floor((probeY + near) / size);
    const double cells = (highX - lowX + 1.0) * (highY - lowY + 1.0);
    // Far off, or reaching over more cells than there are objects: looking at every object is
    // cheaper and says the same.
    if (!WithinCells(lowX) || !WithinCells(highX) || !WithinCells(lowY) || !WithinCells(highY) ||
        !(cells <= 2.0 * static_cast<double>(filedInCells_) + 64.0)) {
        ListAllFiled();
        return near_;
    }
    // These casts wait for the range check above, because converting a double that does not fit
    // the integer type is undefined.
    const auto firstX = static_cast<std::int64_t>(lowX);
    const auto lastX = static_cast<std::int64_t>(highX);
    const auto lastY = static_cast<std::int64_t>(highY);
    for (auto cellY = static_cast<std::int64_t>(lowY); cellY <= lastY; ++cellY) {
        for (std::int64_t cellX = firstX; cellX <= lastX; ++cellX) {
            for (int e = buckets_[BucketOf(cellX, cellY)]; e >= 0;
                 e = entries_[static_cast<std::size_t>(e)].next) {
                const Entry& entry = entries_[static_cast<std::size_t>(e)];
                // A bucket holds several cells; each object is listed from its own cell only.
                if (entry.cellX != cellX || entry.cellY != cellY) {
                    continue;
                }
                // Cells at the rim stick out beyond the search square, so the filed position is
                // compared too, without reading the object itself.
                if (std::fabs(static_cast<double>(entry.x) - probeX) <= near &&
                    std::fabs(static_cast<double>(entry.y) - probeY) <= near) {
                    near_.push_back(entry.object);
                }
            }
        }
    }
    return near_;
}

// Expects an entry that is in no chain: a new one or one just unlinked. Objects without circles go
// loose because the hit test compares them by boxes, which a circle reach says nothing about.
void HitGrid::File(int entry) {
    Entry& filed = entries_[static_cast<std::size_t>(entry)];
    const DROM_OBJECT& object = *filed.object;
    if (oneCell_ || object.graphic == nullptr || object.graphic->circles.Empty()) {
        Link(entry, kLoose);
        return;
    }
    const double reach = HitReach::OfObject(object);
    const double size = cellSize_;
    const double cellX = std::floor(static_cast<double>(object.x) / size);
    const double cellY = std::floor(static_cast<double>(object.y) / size);
    // NaN fails every one of these comparisons.
    if (!(reach <= kLargestReachInCells * size) || !WithinCells(cellX) || !WithinCells(cellY)) {
        Link(entry, kLoose);
        return;
    }
    filed.x = object.x;
    filed.y = object.y;
    filed.cellX = static_cast<std::int64_t>(cellX);
    filed.cellY = static_cast<std::int64_t>(cellY);
    // Removing or refiling an object does not lower this value. It stays an upper bound, so a
    // stale one widens searches but loses no object.
    maxReach_ = std::max(maxReach_, reach);
    ++filedInCells_;
    Link(entry, BucketOf(filed.cellX, filed.cellY));
}

// New entries go in at the head, which needs no walk. The count of objects in cells is left to the
// caller, so Rebucket can link again without counting twice.
void HitGrid::Link(int entry, std::uint32_t bucket) {
    Entry& filed = entries_[static_cast<std::size_t>(entry)];
    int& head = bucket == kLoose ? looseHead_ : buckets_[bucket];
    filed.bucket = bucket;
    filed.previous = -1;
    filed.next = head;
    if (head >= 0) {
        entries_[static_cast<std::size_t>(head)].previous = entry;
    }
    head = entry;
}

void HitGrid::Unlink(int entry) {
    Entry& filed = entries_[static_cast<std::size_t>(entry)];
    // No previous neighbour means the entry is the head of its chain, so the head index itself has
    // to move on.
    if (filed.previous >= 0) {
        entries_[static_cast<std::size_t>(filed.previous)].next = filed.next;
    } else if (filed.bucket == kLoose) {
        looseHead_ = filed.next;
    } else {
        buckets_[filed.bucket] = filed.next;
    }
    if (filed.next >= 0) {
        entries_[static_cast<std::size_t>(filed.next)].previous = filed.previous;
    }
    if (filed.bucket != kLoose) {
        --filedInCells_;
    }
    filed.bucket = kLoose;
    filed.previous = -1;
    filed.next = -1;
}

// Negative cell numbers wrap to large unsigned values, which is well defined. Different cells may
// share a bucket, so a reader of the chain must compare cell numbers.
std::uint32_t HitGrid::BucketOf(std::int64_t cellX, std::int64_t cellY) const {
    const std::uint64_t h = Mix(static_cast<std::uint64_t>(cellX) * 0x9E3779B97F4A7C15ull ^
                                static_cast<std::uint64_t>(cellY) * 0xC2B2AE3D27D4EB4Full);
    return static_cast<std::uint32_t>(h & (buckets_.size() - 1));
}

int HitGrid::Find(const DROM_OBJECT* object) const {
    if (object == nullptr || slots_.empty()) {
        return -1;
    }
    const std::size_t mask = slots_.size() - 1;
    // The loop ends because Reserve keeps at least half of the slots empty. Removed slots are
    // negative and are stepped over.
    for (std::size_t slot = SlotOf(object); slots_[slot] != kEmptySlot; slot = (slot + 1) & mask) {
        const int entry = slots_[slot];
        if (entry >= 0 && entries_[static_cast<std::size_t>(entry)].object == object) {
            return entry;
        }
    }
    return -1;
}

std::size_t HitGrid::SlotOf(const DROM_OBJECT* object) const {
    const auto address = reinterpret_cast<std::uintptr_t>(object);
    return static_cast<std::size_t>(
               Mix(static_cast<std::uint64_t>(address) * 0x9E3779B97F4A7C15ull)) &
           (slots_.size() - 1);
}

// With 32 slots taken of 64, one more would pass half, so 32 live objects lead to 4 * 33 = 132,
// rounded up to 256 slots. Buckets are measured against all entries, removed ones included.
void HitGrid::Reserve() {
    const std::size_t entries = entries_.size() + 1;
    // The table stays at most half full, counting the slots of removed objects.
    if ((slotsTaken_ + 1) * 2 > slots_.size()) {
        Reslot(
            std::max(kFewestSlots, PowerOfTwoAtLeast(4 * (static_cast<std::size_t>(count_) + 1))));
    }
    if (entries > buckets_.size()) {
        Rebucket(std::max(kFewestBuckets, PowerOfTwoAtLeast(2 * entries)));
    }
}

// Old neighbour links are simply overwritten, as each chain is built anew. The loose chain depends
// on no bucket count and is left alone.
void HitGrid::Rebucket(std::size_t buckets) {
    buckets_.assign(buckets, -1);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        Entry& entry = entries_[e];
        if (entry.object != nullptr && entry.bucket != kLoose) {
            Link(static_cast<int>(e), BucketOf(entry.cellX, entry.cellY));
        }
    }
}

// Removed objects are not carried over, so rebuilding also clears out their slots, and the new
// table need not be larger than the old.
void HitGrid::Reslot(std::size_t slots) {
    slots_.assign(slots, kEmptySlot);
    slotsTaken_ = 0;
    const std::size_t mask = slots - 1;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        if (const DROM_OBJECT* object = entries_[e].object) {
            std::size_t slot = SlotOf(object);
            while (slots_[slot] != kEmptySlot) {
                slot = (slot + 1) & mask;
            }
            slots_[slot] = static_cast<int>(e);
            ++slotsTaken_;
        }
    }
}

// Reads the entry array rather than the chains, so each object appears once whatever bucket it
// shares.
void HitGrid::ListAllFiled() {
    for (const Entry& entry : entries_) {
        if (entry.object != nullptr && entry.bucket != kLoose) {
            near_.push_back(entry.object);
        }
    }
}
