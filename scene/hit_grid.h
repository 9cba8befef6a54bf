// HitGrid: scene objects filed by position under the square cells of a uniform grid, so that a
// hit test can look at the few objects near its probe instead of at all of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class DROM_OBJECT;

class HitGrid {
  public:
    static constexpr float kDefaultCellSize = 32.0f;

    // cellSize: the side of a cell in pixels. A size that is not a positive finite number files
    // every object in one place, so that every object filed is near every probe.
    explicit HitGrid(float cellSize = kDefaultCellSize);

    // Changes the cells; forgets every object filed.
    void SetCellSize(float cellSize);
    float CellSize() const { return cellSize_; }

    // Forgets every object. The memory stays for the next filling, so a grid filled and cleared
    // every frame allocates only when it holds more than ever before.
    void Clear();
    // Files the object at its place, or files it again when it is filed already. Null is
    // ignored.
    void Add(DROM_OBJECT* object);
    // Files the object again after its place, scale or graphic changed. Objects not filed are
    // ignored.
    void Update(DROM_OBJECT* object);
    // Forgets the object; objects not filed are ignored. An object must leave the grid before
    // it is destroyed.
    void Remove(const DROM_OBJECT* object);

    bool Contains(const DROM_OBJECT* object) const { return Find(object) >= 0; }
    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    // Every object filed that the probe might hit by the scene's hit test (whose shortcut says
    // it is not plainly too far away), and maybe a few more; each once, in no set order. The
    // list lives until the next call on this grid.
    std::span<DROM_OBJECT* const> Near(const DROM_OBJECT& probe);

  private:
    // Where an entry is filed when no cell can hold it: objects without circles (their boxes
    // decide), objects at broken or far-off places, and objects reaching over many cells. These
    // are near every probe.
    static constexpr std::uint32_t kLoose = 0xFFFFFFFFu;

    struct Entry {
        // Null once removed.
        DROM_OBJECT* object = nullptr;
        // The place it was filed at, kept here so that a search reads no object far off.
        float x = 0.0f;
        float y = 0.0f;
        std::int64_t cellX = 0;
        std::int64_t cellY = 0;
        // The bucket whose chain holds the entry, or kLoose.
        std::uint32_t bucket = kLoose;
        // Neighbours in that chain, -1 at its ends.
        int previous = -1;
        int next = -1;
    };

    // Works out where the entry belongs and links it into that chain.
    void File(int entry);
    void Unlink(int entry);
    void Link(int entry, std::uint32_t bucket);
    std::uint32_t BucketOf(std::int64_t cellX, std::int64_t cellY) const;
    // The entry index of a filed object, or -1.
    int Find(const DROM_OBJECT* object) const;
    std::size_t SlotOf(const DROM_OBJECT* object) const;
    // Makes room for one more object in the lookup table and, when the cells are crowded, in
    // the buckets.
    void Reserve();
    void Rebucket(std::size_t buckets);
    void Reslot(std::size_t slots);
    // Every object in cells, after the loose ones already listed.
    void ListAllFiled();

    float cellSize_;
    bool oneCell_;
    std::vector<Entry> entries_;
    // First entry of each bucket's chain, -1 when empty; a power of two of them.
    std::vector<int> buckets_;
    int looseHead_ = -1;
    // Open-addressing table from object to entry: -1 empty, -2 a removed object's slot.
    std::vector<int> slots_;
    std::size_t slotsTaken_ = 0;
    int count_ = 0;
    int filedInCells_ = 0;
    // The largest reach of any object filed in a cell since the last Clear.
    double maxReach_ = 0.0;
    std::vector<DROM_OBJECT*> near_;
};
