/*
 * Keeps one bug's gene values beside its own copy of the schema and treats them as a single run of
 * bits for inheritance. InitRandom sizes the values to the schema; before that reads give 0 or
 * false and writes do nothing. GetBit and SetBit go through Locate, which turns a global bit
 * number into a gene and a place in its value. Crossover and Mutate work only through those two,
 * counting from the top bit down.
 */
#include "genetics/zema_data.h"

#include <utility>

#include "core/random_source.h"

ZEMA_DATA::ZEMA_DATA() {
    Reset();
}

ZEMA_DATA::~ZEMA_DATA() {
    Reset();
}

void ZEMA_DATA::Reset() {
    values_.clear();
    values_.shrink_to_fit();
    schema_.Clear();
}

void ZEMA_DATA::InitRandom(const ZEMA_GENOM* source, UniformRandomSource& random) {
    // Re-initialising from our own schema copy must not wipe the source before it is read.
    ZEMA_GENOM ownCopy;
    if (source == &schema_) {
        ownCopy.CopyFrom(schema_);
        source = &ownCopy;
    }
    Reset();
    if (source == nullptr || source->GeneCount() == 0) {
        return;
    }
    values_.assign(static_cast<std::size_t>(source->GeneCount()), 0);
    schema_.CopyFrom(*source);
    for (int i = 0; i < schema_.GeneCount(); ++i) {
        values_[static_cast<std::size_t>(i)] = RandomGeneValue(schema_.GeneWidthAt(i), random);
    }
}

std::int32_t ZEMA_DATA::RandomGeneValue(int width, UniformRandomSource& random) {
    if (width <= 0 || width > ZEMA_GENOM::kMaxGeneWidth) {
        return 0;
    }
    if (width < 32) {
        // The shift is done in 64 bits so that width 31 does not overflow; width 5 gives 31.
        const std::int64_t high = (std::int64_t{1} << width) - 1;
        return static_cast<std::int32_t>(random.Between(0, high));
    }
    auto pattern = static_cast<std::uint32_t>(random.Between(0, 0x7FFFFFFF));
    if (random.Between(0, 1) == 1) {
        pattern |= 0x80000000u;
    }
    return static_cast<std::int32_t>(pattern);
}

int ZEMA_DATA::GeneIndex(std::string_view geneName) const {
    return schema_.IndexOf(geneName);
}

int ZEMA_DATA::GeneWidth(int index) const {
    return schema_.GeneWidthAt(index);
}

std::int32_t ZEMA_DATA::GeneValueAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) {
        return 0;
    }
    return values_[static_cast<std::size_t>(index)];
}

void ZEMA_DATA::SetGeneValueAt(int index, std::int32_t value) {
    if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) {
        return;
    }
    // Stored unmasked: bits above the gene's width have no global number, so Crossover does not
    // pass them on.
    values_[static_cast<std::size_t>(index)] = value;
}

std::int32_t ZEMA_DATA::GeneValue(std::string_view geneName) const {
    // An unknown name gives index -1, which GeneValueAt turns into 0, so a missing gene reads like
    // one whose value is 0.
    return GeneValueAt(GeneIndex(geneName));
}

bool ZEMA_DATA::Locate(int k, int& gene, int& bit) const {
    if (k < 0 || k >= schema_.totalBits()) {
        return false;
    }
    int start = 0;
    for (int i = 0; i < schema_.GeneCount(); ++i) {
        const int width = schema_.GeneWidthAt(i);
        // With widths 5, 4, 5, bit 7 fails 7 < 5, then passes 2 < 4: gene 1, bit 2. A gene of
        // width 0 is never chosen.
        if (k - start < width) {
            gene = i;
            bit = k - start;
            return static_cast<std::size_t>(i) < values_.size();
        }
        start += width;
    }
    return false;
}

bool ZEMA_DATA::GetBit(int k) const {
    int gene = 0;
    int bit = 0;
    if (!Locate(k, gene, bit)) {
        return false;
    }
    const auto value = static_cast<std::uint32_t>(values_[static_cast<std::size_t>(gene)]);
    return ((value >> bit) & 1u) != 0;
}

void ZEMA_DATA::SetBit(int k, bool bit) {
    int gene = 0;
    int position = 0;
    if (!Locate(k, gene, position)) {
        return;
    }
    // Work on the unsigned pattern so the sign bit of a 32-bit gene is just another bit.
    std::int32_t& slot = values_[static_cast<std::size_t>(gene)];
    auto value = static_cast<std::uint32_t>(slot);
    const std::uint32_t mask = 1u << position;
    value = bit ? (value | mask) : (value & ~mask);
    slot = static_cast<std::int32_t>(value);
}

int ZEMA_DATA::Crossover(ZEMA_DATA* child, const ZEMA_DATA* first, const ZEMA_DATA* second, int cut,
                         UniformRandomSource& random) {
    if (child == nullptr || first == nullptr || second == nullptr) {
        return -1;
    }
    // Build into a scratch genome so that a child which is also a parent is not wiped before
    // its bits have been read.
    ZEMA_DATA result;
    int n = first->totalBits();
    if (second->totalBits() < n) {
        n = second->totalBits();
        result.InitRandom(&second->schema_, random);
    } else {
        // InitRandom supplies the schema and the slots; the loop below overwrites all n random
        // bits. Its draws come before the cut's, so leaving them out would shift the random
        // sequence.
        result.InitRandom(&first->schema_, random);
    }
    if (cut < 0) {
        cut = static_cast<int>(random.Between(0, n));
    }
    for (int i = 0; i < n; ++i) {
        // With n = 33 and cut = 5, bits 32 down to 28 come from first and 27 down to 0 from
        // second. A cut above n takes everything from first.
        const int k = n - 1 - i;
        const ZEMA_DATA* source = i < cut ? first : second;
        result.SetBit(k, source->GetBit(k));
    }
    child->schema_.CopyFrom(result.schema_);
    child->values_ = std::move(result.values_);
    return cut;
}

int ZEMA_DATA::Mutate(ZEMA_DATA* genome, int point, UniformRandomSource& random) {
    if (genome == nullptr) {
        return -1;
    }
    const int n = genome->totalBits();
    if (point < 0) {
        point = static_cast<int>(random.Between(0, n));
    }
    // point n (or beyond) lands below bit 0 and leaves the genome as it was.
    const int k = n - 1 - point;
    // With n = 33, point 0 flips bit 32. For a negative k GetBit gives false and SetBit ignores
    // the write.
    genome->SetBit(k, !genome->GetBit(k));
    return point;
}
