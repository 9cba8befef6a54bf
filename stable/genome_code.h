// GenomeCode: a bug's 33-bit genome as a short text that players can read out and paste.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class ZEMA_DATA;

// A code is seven characters holding the genome in base 31, most significant first, and one
// check character. The alphabet leaves out 0, O, 1, I and L, so nothing can be misread; letter
// case does not matter. The check makes the weighted sum of all eight characters (weights 1 to
// 8) a multiple of 31: as 31 is prime and the weights differ, any one wrong character and any
// two characters swapped change the sum, so the code is refused.
class GenomeCode {
  public:
    static constexpr int kGenomeBits = 33;
    static constexpr std::uint64_t kGenomeLimit = std::uint64_t{1} << kGenomeBits;
    static constexpr int kGeneCount = 9;
    static constexpr std::size_t kLength = 8;
    static constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

    // The code of a genome given as its global bits (bit k is genome bit k); bits above the
    // 33rd are ignored.
    static std::string FromBits(std::uint64_t bits);
    // The genome's 33 bits read through GetBit, so it works for any genome of the bug schema.
    static std::uint64_t BitsOf(const ZEMA_DATA& genome);
    static std::string FromGenome(const ZEMA_DATA& genome) { return FromBits(BitsOf(genome)); }

    // Reads a code, ignoring surrounding blanks and letter case. On failure returns false and
    // puts a short reason in `reason` ("has 7 characters, a code has 8", ...); `bits` is then
    // left as it was.
    static bool Parse(std::string_view text, std::uint64_t& bits, std::string& reason);

    // The nine gene values ("power" first) that the bits hold, in the bug schema's layout.
    static std::array<std::int32_t, kGeneCount> GeneValues(std::uint64_t bits);
    // The bits of nine gene values; false when a value does not fit its gene's width.
    static bool BitsFromGenes(const std::array<std::int32_t, kGeneCount>& genes,
                              std::uint64_t& bits);
    // The width of each gene in the bug schema, in the order of GeneValues.
    static const std::array<int, kGeneCount>& GeneWidths();
    // Writes the bits into a genome that already holds the bug schema (all 33 bits).
    static void WriteBits(std::uint64_t bits, ZEMA_DATA& genome);
};
