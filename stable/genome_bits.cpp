/*
 * Tests the genome's bits one by one: bits 0 and 3 alone give 9.
 */
#include "stable/genome_bits.h"

#include "genetics/zema_data.h"

std::uint64_t GenomeBits(const ZEMA_DATA& genome) {
    std::uint64_t bits = 0;
    const int count = genome.totalBits() < 64 ? genome.totalBits() : 64;
    for (int k = 0; k < count; ++k) {
        if (genome.GetBit(k)) {
            // The 64-bit one keeps shifts past 31 defined.
            bits |= std::uint64_t{1} << k;
        }
    }
    return bits;
}
