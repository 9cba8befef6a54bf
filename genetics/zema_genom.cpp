#include "genetics/zema_genom.h"

#include <cstdint>
#include <limits>

namespace {

// Gene widths ride in the name list's pointer-sized value slot.
void* WidthToValue(int width) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(width));
}

}  // namespace

ZEMA_GENOM::ZEMA_GENOM(std::string_view name)
    : name_(name), genes_(/*sorted=*/false, /*caseSensitive=*/false) {
    Clear();
}

std::int32_t ZEMA_GENOM::AddGene(int width, std::string_view geneName) {
    if (width < 0) {
        width = 1;
    } else if (width > kMaxGeneWidth) {
        width = kMaxGeneWidth;
    }
    const int existing = genes_.IndexOf(geneName);
    if (existing >= 0) {
        return existing;
    }
    // Global bit indices are 32-bit; a schema that outgrew them could not be addressed.
    if (totalBits_ > std::numeric_limits<std::int32_t>::max() - width) {
        return -1;
    }
    totalBits_ += width;
    widths_.push_back(width);
    names_.emplace_back(geneName);
    return genes_.Add(geneName, WidthToValue(width));
}

void ZEMA_GENOM::Clear() {
    genes_.Clear();
    widths_.clear();
    names_.clear();
    totalBits_ = 0;
}

void ZEMA_GENOM::CopyFrom(const ZEMA_GENOM& other) {
    if (&other == this) {
        return;
    }
    name_ = other.name_;
    totalBits_ = other.totalBits_;
    genes_.Clear();
    for (int i = 0; i < other.genes_.Count(); ++i) {
        genes_.Add(other.genes_.Text(i), other.genes_.Value(i));
    }
    widths_ = other.widths_;
    names_ = other.names_;
}

const std::string& ZEMA_GENOM::GeneName(int index) const {
    static const std::string kNone;
    if (index < 0 || index >= genes_.Count()) {
        return kNone;
    }
    return genes_.Text(index);
}

int ZEMA_GENOM::GeneWidthAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= widths_.size()) {
        return 0;
    }
    return widths_[static_cast<std::size_t>(index)];
}

int ZEMA_GENOM::IndexOf(std::string_view geneName) const {
    // No two genes differ in letter case alone (AddGene refuses them), so an exact match is
    // the one gene of that name in any case.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == geneName) {
            return static_cast<int>(i);
        }
    }
    return genes_.IndexOf(geneName);
}
