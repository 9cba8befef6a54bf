// ZEMA_GENOM: a gene schema, the ordered list of named genes with their bit widths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/string_list.h"

class ZEMA_GENOM {
  public:
    static constexpr int kMaxGeneWidth = 32;

    explicit ZEMA_GENOM(std::string_view name = {});
    ~ZEMA_GENOM() = default;

    // A schema is copied only on purpose, through CopyFrom.
    ZEMA_GENOM(const ZEMA_GENOM&) = delete;
    ZEMA_GENOM& operator=(const ZEMA_GENOM&) = delete;

    // Appends a gene and returns its index. The width is clamped to 0..32 (negative becomes 1).
    // A name that already exists, in any letter case, returns the existing index and changes
    // nothing. Returns -1 only when the total bit count would no longer fit in 32 bits.
    std::int32_t AddGene(int width, std::string_view geneName);
    // Removes every gene; the name stays.
    void Clear();
    // Takes over name, total bits and genes of another schema, replacing what this one held.
    void CopyFrom(const ZEMA_GENOM& other);

    const std::string& name() const { return name_; }
    std::int32_t totalBits() const { return totalBits_; }
    // One entry per gene in registration order, the width stored as the entry's value.
    const TStringList& genes() const { return genes_; }

    int GeneCount() const { return genes_.Count(); }
    // Empty text for an index outside the list.
    const std::string& GeneName(int index) const;
    // 0 for an index outside the list.
    int GeneWidthAt(int index) const;
    // Letter case ignored; -1 when there is no such gene.
    int IndexOf(std::string_view geneName) const;
    // Whether the gene at this index has exactly this name: a cheap check of a likely place
    // before a search.
    bool NamedAt(int index, std::string_view geneName) const {
        return index >= 0 && static_cast<std::size_t>(index) < names_.size() &&
               names_[static_cast<std::size_t>(index)] == geneName;
    }

  private:
    std::string name_;
    std::int32_t totalBits_ = 0;
    TStringList genes_;
    // The genes' widths again, by index: every bit lookup of a genome walks them.
    std::vector<int> widths_;
    // The genes' names again, by index: a name given exactly as registered, as every trait
    // asks for it, is found without folding letter case.
    std::vector<std::string> names_;
};
