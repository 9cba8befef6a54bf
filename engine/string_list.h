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
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }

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

    const std::string& Text(int index) const { return entries_[static_cast<std::size_t>(index)].text; }
    void* Value(int index) const { return entries_[static_cast<std::size_t>(index)].value; }
    void SetValue(int index, void* value) { entries_[static_cast<std::size_t>(index)].value = value; }

    // Deletes the entry at index; out-of-range indices are ignored. Values are not owned.
    void Delete(int index);
    void Clear() { entries_.clear(); }

    // Three-way comparison of two texts under this list's letter-case rule (bytes unsigned).
    int Compare(std::string_view a, std::string_view b) const;

private:
    std::vector<Entry> entries_;
    bool sorted_;
    bool caseSensitive_;
};
