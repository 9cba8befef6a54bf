/*
 * Keeps text and pointer pairs in one vector, either in the order added or sorted by Compare. Add
 * and IndexOf both rely on LowerBound when the list is sorted, so the letter-case rule decides
 * placement and lookup alike. Indices are plain positions: an insertion or deletion shifts those
 * behind it.
 */
#include "engine/string_list.h"

#include <algorithm>

namespace {

// Only ASCII letters fold; other bytes, such as those of accented UTF-8 letters, compare as they
// are.
unsigned char FoldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

TStringList::TStringList(bool sorted, bool caseSensitive)
    : sorted_(sorted), caseSensitive_(caseSensitive) {}

int TStringList::Compare(std::string_view a, std::string_view b) const {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (!caseSensitive_) {
            ca = FoldCase(ca);
            cb = FoldCase(cb);
        }
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    // When one text is a prefix of the other the shorter comes first, so "ab" sorts before "abc".
    return a.size() < b.size() ? -1 : 1;
}

int TStringList::LowerBound(std::string_view text) const {
    if (!sorted_) {
        return 0;
    }
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), text,
        [this](const Entry& entry, std::string_view t) { return Compare(entry.text, t) < 0; });
    return static_cast<int>(it - entries_.begin());
}

int TStringList::Add(std::string_view text, void* value) {
    // With "a", "b", "b" in a sorted list, adding "b" returns 1 and moves both older ones back.
    const int index = sorted_ ? LowerBound(text) : Count();
    entries_.insert(entries_.begin() + index, Entry{std::string(text), value});
    return index;
}

int TStringList::IndexOf(std::string_view text) const {
    if (sorted_) {
        const int index = LowerBound(text);
        return (index < Count() && Compare(Text(index), text) == 0) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i) {
        if (Compare(Text(i), text) == 0) {
            return i;
        }
    }
    return -1;
}

int TStringList::IndexOfValue(const void* value) const {
    for (int i = 0; i < Count(); ++i) {
        if (Value(i) == value) {
            return i;
        }
    }
    return -1;
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    entries_.erase(entries_.begin() + index);
}
