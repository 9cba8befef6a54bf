#include "core/string_list.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

unsigned char FoldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

TStringList::TStringList(bool sorted, bool caseSensitive)
    : sorted_(sorted), caseSensitive_(caseSensitive) {}

int TStringList::Compare(std::string_view a, std::string_view b) const {
    if (caseSensitive_) {
        // Byte order, bytes taken unsigned, as the loop below gives it, only faster.
        const int order = a.compare(b);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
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
    return a.size() < b.size() ? -1 : 1;
}

std::size_t TStringList::BlockOf(int index) const {
    const std::size_t last = cursor_;
    if (last < blocks_.size() && index >= starts_[last]) {
        if (index < starts_[last] + static_cast<int>(blocks_[last].size())) {
            return last;
        }
        // Every index from this block's end on lies beyond it, so the next block holds the
        // index when it is short of that block's end.
        const std::size_t next = last + 1;
        if (next < blocks_.size() &&
            index < starts_[next] + static_cast<int>(blocks_[next].size())) {
            cursor_ = next;
            return next;
        }
    } else if (last > 0 && last <= blocks_.size() && index >= starts_[last - 1]) {
        cursor_ = last - 1;
        return last - 1;
    }
    // Blocks are never empty, so starts rise strictly and the last start not above the index
    // is its block's.
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), index);
    cursor_ = static_cast<std::size_t>(std::distance(starts_.begin(), it)) - 1;
    return cursor_;
}

const TStringList::Entry& TStringList::At(int index) const {
    const std::size_t block = BlockOf(index);
    return blocks_[block][static_cast<std::size_t>(index - starts_[block])];
}

TStringList::Entry& TStringList::At(int index) {
    const std::size_t block = BlockOf(index);
    return blocks_[block][static_cast<std::size_t>(index - starts_[block])];
}

TStringList::Walk TStringList::WalkFrom(int index) const {
    if (index < 0) {
        index = 0;
    }
    if (index >= count_) {
        return Walk(this, blocks_.size(), 0, count_);
    }
    const std::size_t block = BlockOf(index);
    return Walk(this, block, static_cast<std::size_t>(index - starts_[block]), index);
}

int TStringList::IndexAt(std::size_t block, std::size_t offset) const {
    if (block >= blocks_.size()) {
        return count_;
    }
    return starts_[block] + static_cast<int>(offset);
}

void TStringList::RenumberFrom(std::size_t block) {
    starts_.resize(blocks_.size());
    for (std::size_t b = block; b < blocks_.size(); ++b) {
        starts_[b] = b == 0 ? 0 : starts_[b - 1] + static_cast<int>(blocks_[b - 1].size());
    }
}

int TStringList::LowerBound(std::string_view text) const {
    if (!sorted_) {
        return 0;
    }
    // The first block whose last text is not less than the text holds the bound: every text
    // before that block is less.
    const auto block = std::partition_point(blocks_.begin(), blocks_.end(), [&](const Block& b) {
        return Compare(b.back().text, text) < 0;
    });
    if (block == blocks_.end()) {
        return count_;
    }
    const auto entry = std::partition_point(
        block->begin(), block->end(), [&](const Entry& e) { return Compare(e.text, text) < 0; });
    return IndexAt(static_cast<std::size_t>(block - blocks_.begin()),
                   static_cast<std::size_t>(entry - block->begin()));
}

int TStringList::UpperBound(std::string_view text) const {
    if (!sorted_) {
        return 0;
    }
    const auto block = std::partition_point(blocks_.begin(), blocks_.end(), [&](const Block& b) {
        return Compare(b.back().text, text) <= 0;
    });
    if (block == blocks_.end()) {
        return count_;
    }
    const auto entry = std::partition_point(
        block->begin(), block->end(), [&](const Entry& e) { return Compare(e.text, text) <= 0; });
    return IndexAt(static_cast<std::size_t>(block - blocks_.begin()),
                   static_cast<std::size_t>(entry - block->begin()));
}

TStringList::Block TStringList::NewBlock() {
    if (spare_.empty()) {
        return Block{};
    }
    Block block = std::move(spare_.back());
    spare_.pop_back();
    return block;
}

void TStringList::Retire(std::size_t block) {
    blocks_[block].clear();
    spare_.push_back(std::move(blocks_[block]));
    blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(block));
}

void TStringList::Insert(int index, Entry entry) {
    if (blocks_.empty()) {
        blocks_.push_back(NewBlock());
        starts_.assign(1, 0);
    }
    // The end of the list belongs to the last block.
    std::size_t block = index == count_ ? blocks_.size() - 1 : BlockOf(index);
    if (index == count_ && blocks_[block].size() >= kBlockMax) {
        // Appending to a full last block opens a new one, so a list built in order fills
        // its blocks.
        blocks_.push_back(NewBlock());
        starts_.push_back(count_);
        ++block;
    } else if (blocks_[block].size() >= kBlockMax) {
        // A full block first gives its second half to a new block after it, so no block ever
        // grows beyond its size.
        Block tail = NewBlock();
        Block& full = blocks_[block];
        const auto half = static_cast<std::ptrdiff_t>(full.size() / 2);
        tail.insert(tail.end(), std::make_move_iterator(full.begin() + half),
                    std::make_move_iterator(full.end()));
        full.erase(full.begin() + half, full.end());
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
        RenumberFrom(block + 1);
        if (index > starts_[block + 1]) {
            ++block;
        }
    }
    Block& entries = blocks_[block];
    entries.insert(entries.begin() + (index - starts_[block]), std::move(entry));
    ++count_;
    cursor_ = block;
    for (std::size_t b = block + 1; b < starts_.size(); ++b) {
        ++starts_[b];
    }
}

int TStringList::Add(std::string_view text, void* value) {
    const int index = sorted_ ? LowerBound(text) : count_;
    Insert(index, Entry{std::string(text), value});
    return index;
}

int TStringList::IndexOf(std::string_view text) const {
    if (sorted_) {
        const int index = LowerBound(text);
        return (index < count_ && Compare(Text(index), text) == 0) ? index : -1;
    }
    int index = 0;
    for (const Block& block : blocks_) {
        for (const Entry& entry : block) {
            if (Compare(entry.text, text) == 0) {
                return index;
            }
            ++index;
        }
    }
    return -1;
}

int TStringList::IndexOfValue(const void* value) const {
    int index = 0;
    for (const Block& block : blocks_) {
        for (const Entry& entry : block) {
            if (entry.value == value) {
                return index;
            }
            ++index;
        }
    }
    return -1;
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= count_) {
        return;
    }
    std::size_t block = BlockOf(index);
    Block& entries = blocks_[block];
    entries.erase(entries.begin() + (index - starts_[block]));
    --count_;
    if (entries.empty()) {
        Retire(block);
    } else if (block + 1 < blocks_.size() &&
               entries.size() + blocks_[block + 1].size() <= kBlockMax / 2) {
        // Two thin neighbours become one, so deletes never leave a trail of tiny blocks.
        Block& next = blocks_[block + 1];
        entries.insert(entries.end(), std::make_move_iterator(next.begin()),
                       std::make_move_iterator(next.end()));
        Retire(block + 1);
    } else if (block > 0 && entries.size() + blocks_[block - 1].size() <= kBlockMax / 2) {
        Block& previous = blocks_[block - 1];
        previous.insert(previous.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
        Retire(block);
        --block;
    } else {
        for (std::size_t b = block + 1; b < starts_.size(); ++b) {
            --starts_[b];
        }
        return;
    }
    RenumberFrom(block);
}

void TStringList::Clear() {
    // The blocks are kept for the entries to come: a list refilled every frame, as a query's
    // results are, then needs no memory of its own.
    while (!blocks_.empty()) {
        Retire(blocks_.size() - 1);
    }
    starts_.clear();
    count_ = 0;
    cursor_ = 0;
}
