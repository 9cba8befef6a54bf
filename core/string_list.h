// TStringList: an ordered list of texts, each carrying one pointer-sized value. The scenes,
// the gene schema, the graphics registry and the population all keep their entries in one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TStringList {
  public:
    struct Entry {
        std::string text;
        void* value = nullptr;
    };

    // A sorted list keeps its entries in text order; caseSensitive decides how texts compare.
    // Duplicates are always accepted.
    explicit TStringList(bool sorted = false, bool caseSensitive = true);

    bool Sorted() const { return sorted_; }
    bool CaseSensitive() const { return caseSensitive_; }
    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    // Adds an entry and returns its index. Unsorted: appended at the end. Sorted: inserted at
    // the first position whose text is not less than the new text, so among equal texts the
    // newest entry comes first.
    int Add(std::string_view text, void* value);
    // Unsorted: the first entry with an equal text. Sorted: the lower bound of the text, if
    // that entry's text is equal. -1 when there is none.
    int IndexOf(std::string_view text) const;
    // The first entry (from the front) whose value is the given pointer, or -1.
    int IndexOfValue(const void* value) const;
    // Sorted lists: the first position whose text is not less than the given text (Count() when
    // every text is less). Unsorted lists have no order; they answer 0.
    int LowerBound(std::string_view text) const;
    // Sorted lists: the first position whose text is greater than the given text, so the
    // entries equal to it stand from LowerBound up to here. Unsorted lists answer 0.
    int UpperBound(std::string_view text) const;

    // Entries by index, 0 <= index < Count(). Walking the list forwards or backwards costs a
    // constant time per step; a jump costs a search over the list's blocks.
    const std::string& Text(int index) const { return At(index).text; }
    void* Value(int index) const { return At(index).value; }
    void SetValue(int index, void* value) { At(index).value = value; }

    // A walk forwards over the entries, for the loops that visit many of them in a row.
    class Walk {
      public:
        // True once the walk has passed the last entry.
        bool Done() const { return block_ >= list_->blocks_.size(); }
        // The entry reached; only while not Done().
        const Entry& operator*() const { return list_->blocks_[block_][offset_]; }
        const Entry* operator->() const { return &**this; }
        int Index() const { return index_; }
        void Next() {
            ++index_;
            if (++offset_ == list_->blocks_[block_].size()) {
                ++block_;
                offset_ = 0;
            }
        }

      private:
        friend class TStringList;
        Walk(const TStringList* list, std::size_t block, std::size_t offset, int index)
            : list_(list), block_(block), offset_(offset), index_(index) {}
        const TStringList* list_;
        std::size_t block_;
        std::size_t offset_;
        int index_;
    };
    // A walk from the entry at index (the first for a negative one) to the end; Done() at once
    // from Count() on. The list must not change while a walk is used.
    Walk WalkFrom(int index) const;

    // Deletes the entry at index; out-of-range indices are ignored. Values are not owned.
    void Delete(int index);
    void Clear();

    // Three-way comparison of two texts under this list's letter-case rule (bytes unsigned).
    int Compare(std::string_view a, std::string_view b) const;

  private:
    // The entries, in order, live in blocks of at most kBlockMax, none of them empty, so an
    // insert or a delete moves the entries of one block and renumbers the blocks after it,
    // however long the list: a crowd of thousands is built and cleared in linear time.
    static constexpr std::size_t kBlockMax = 128;
    using Block = std::vector<Entry>;

    // The block holding the entry at index. It starts from the block found last, so a walk
    // through the list finds each block at once.
    std::size_t BlockOf(int index) const;
    const Entry& At(int index) const;
    Entry& At(int index);
    // The index of the entry at that place in that block.
    int IndexAt(std::size_t block, std::size_t offset) const;
    void Insert(int index, Entry entry);
    // A block to fill, taken from the spare ones when there are any.
    Block NewBlock();
    // Takes an empty or emptied block out of the list and keeps its memory as a spare.
    void Retire(std::size_t block);
    // Recomputes where every block from this one on starts.
    void RenumberFrom(std::size_t block);

    std::vector<Block> blocks_;
    // Index of each block's first entry.
    std::vector<int> starts_;
    // Emptied blocks, kept with their memory.
    std::vector<Block> spare_;
    int count_ = 0;
    // The block found last. Reading the list moves it, so a list must not be read from two
    // threads at once (the game reads every list from its one thread).
    mutable std::size_t cursor_ = 0;
    bool sorted_;
    bool caseSensitive_;
};
