// ZEMA_DATA: one bug's genome, a private copy of the gene schema and one value per gene.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "genetics/zema_genom.h"

class UniformRandomSource;

class ZEMA_DATA {
  public:
    ZEMA_DATA();
    ~ZEMA_DATA();

    // Genomes are never copied: a child's genome is built by Crossover.
    ZEMA_DATA(const ZEMA_DATA&) = delete;
    ZEMA_DATA& operator=(const ZEMA_DATA&) = delete;

    // Drops all values and genes; the schema copy keeps its name.
    void Reset();
    // Copies the source schema and draws a random value for each gene. A null or empty source
    // leaves the genome empty.
    void InitRandom(const ZEMA_GENOM* source, UniformRandomSource& random);

    // Width 1..31: uniform 0..2^width-1. Width 32: any 32-bit pattern (low 31 bits, then the
    // sign bit, from two draws). Any other width: 0.
    static std::int32_t RandomGeneValue(int width, UniformRandomSource& random);

    const ZEMA_GENOM& schema() const { return schema_; }
    int GeneCount() const { return schema_.GeneCount(); }
    std::int32_t totalBits() const { return schema_.totalBits(); }

    // Letter case ignored; -1 when the gene is not in this genome.
    int GeneIndex(std::string_view geneName) const;
    // 0 for an index outside the gene list.
    int GeneWidth(int index) const;
    // 0 for an index outside the gene list.
    std::int32_t GeneValueAt(int index) const;
    // 0 for a name that is not in this genome.
    std::int32_t GeneValue(std::string_view geneName) const;
    // The same, looking first at `likelyIndex`, where the gene usually stands: one name
    // compared instead of a walk through the schema.
    std::int32_t GeneValue(std::string_view geneName, int likelyIndex) const {
        return schema_.NamedAt(likelyIndex, geneName) ? GeneValueAt(likelyIndex)
                                                      : GeneValue(geneName);
    }
    // Sets a gene's whole value (every bit pattern of its width and above, as SetBit would leave
    // it); an index outside the gene list is ignored.
    void SetGeneValueAt(int index, std::int32_t value);

    // Global bit k of the genome, counting from the lowest bit of the first gene. False outside
    // 0..totalBits-1.
    bool GetBit(int k) const;
    // Sets global bit k; indices outside 0..totalBits-1 are ignored.
    void SetBit(int k, bool bit);

    // One-point crossover: the top `cut` bits come from first, the rest from second. The child
    // is built on the smaller of the two schemas (first on a tie). A negative cut draws one from
    // 0..n. Returns the cut used, or -1 (nothing done) when any genome is null. The child may be
    // one of the parents.
    static int Crossover(ZEMA_DATA* child, const ZEMA_DATA* first, const ZEMA_DATA* second, int cut,
                         UniformRandomSource& random);
    // Flips global bit n-1-point; point n changes nothing. A negative point draws one from 0..n.
    // Returns the point used, or -1 when the genome is null.
    static int Mutate(ZEMA_DATA* genome, int point, UniformRandomSource& random);

  private:
    // Finds the gene holding global bit k and the bit's position inside its value; false when
    // k is outside the genome.
    bool Locate(int k, int& gene, int& bit) const;

    ZEMA_GENOM schema_;
    std::vector<std::int32_t> values_;
};
