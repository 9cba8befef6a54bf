// Genome codes: every genome comes back from its code, and a misread or mistyped code is refused.
#include "stable/genome_code.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "core/random_source.h"
#include "genetics/bug_genes.h"
#include "genetics/zema_data.h"
#include "genetics/zema_genom.h"

namespace {

// Checks the way from a 33-bit genome to its eight-character code and back, and what the parser
// refuses. EdgeGenomes supplies the corner values and generators with fixed seeds add sampled
// ones. Wrong texts are mostly made from good codes by replacing, swapping, cutting or
// lengthening, and output variables start at marker values to show that a refusal leaves them
// alone. The last test ties the bit layout to the registered bug schema, so a gene moved or
// resized on one side only shows up there.
constexpr std::uint64_t kAllOnes = GenomeCode::kGenomeLimit - 1;

// The genomes at the corners of the range: nothing set, everything set, each single bit, and
// every gene at its maximum with the rest clear.
std::vector<std::uint64_t> EdgeGenomes() {
    // The two striped patterns complete each other: 0x0AAAAAAAA sets the odd bits 1 to 31 and
    // 0x155555555 the even bits 0 to 32, together all 33.
    std::vector<std::uint64_t> edges = {0, kAllOnes, 0x0AAAAAAAAull, 0x155555555ull};
    for (int k = 0; k < GenomeCode::kGenomeBits; ++k) {
        edges.push_back(std::uint64_t{1} << k);
        edges.push_back(kAllOnes ^ (std::uint64_t{1} << k));
    }
    int shift = 0;
    for (int width : GenomeCode::GeneWidths()) {
        // Genes are packed from bit 0 upwards in the order of GeneWidths. The first, 5 bits wide,
        // gives 31 at shift 0, and the second gene then starts at bit 5.
        edges.push_back(((std::uint64_t{1} << width) - 1) << shift);
        shift += width;
    }
    return edges;
}

TEST(GenomeCodeTest, EdgeGenomesAndAMillionSampledOnesComeBackFromTheirCodes) {
    std::vector<std::uint64_t> genomes = EdgeGenomes();
    RandomGenerator random(20261214);
    for (int i = 0; i < 1'000'000; ++i) {
        // The mask keeps the low 33 bits, since a larger value is no genome and could not come
        // back from a code.
        genomes.push_back(random.Next64() & kAllOnes);
    }
    for (std::uint64_t bits : genomes) {
        const std::string code = GenomeCode::FromBits(bits);
        ASSERT_EQ(code.size(), GenomeCode::kLength);
        // All 64 bits set is no genome, so a Parse that returned true without writing its result
        // would fail the comparison below.
        std::uint64_t back = ~std::uint64_t{0};
        std::string reason;
        ASSERT_TRUE(GenomeCode::Parse(code, back, reason)) << code << ": " << reason;
        ASSERT_EQ(back, bits) << code;
        std::uint64_t fromGenes = 0;
        ASSERT_TRUE(GenomeCode::BitsFromGenes(GenomeCode::GeneValues(bits), fromGenes));
        ASSERT_EQ(fromGenes, bits);
    }
}

TEST(GenomeCodeTest, AlphabetHoldsNoCharacterThatCanBeMisread) {
    for (char c : std::string("0O1IL")) {
        EXPECT_EQ(GenomeCode::kAlphabet.find(c), std::string_view::npos) << c;
    }
    // Ten digits and 26 letters less the five above leave 31. That this is a prime is what lets
    // the check sum modulo 31 notice every single wrong or swapped character.
    EXPECT_EQ(GenomeCode::kAlphabet.size(), 31u);
}

TEST(GenomeCodeTest, LetterCaseAndSurroundingBlanksDoNotMatter) {
    const std::uint64_t bits = 0x123456789ull;
    const std::string code = GenomeCode::FromBits(bits);
    std::string lower = code;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Blanks are dropped only at the ends; a space inside a code is refused, as the table of bad
    // texts further down shows.
    for (const std::string& text : {lower, " " + code + "\n", "\t" + lower + "\r\n"}) {
        std::uint64_t back = 0;
        std::string reason;
        EXPECT_TRUE(GenomeCode::Parse(text, back, reason)) << text << ": " << reason;
        EXPECT_EQ(back, bits);
    }
}

// Every code of a sample, with every single character replaced by each other character of the
// alphabet, and with every two differing characters swapped, is refused.
TEST(GenomeCodeTest, EverySingleWrongOrSwappedCharacterIsRefused) {
    RandomGenerator random(77);
    std::vector<std::uint64_t> sample = EdgeGenomes();
    for (int i = 0; i < 3000; ++i) {
        sample.push_back(random.Next64() & kAllOnes);
    }
    for (std::uint64_t bits : sample) {
        const std::string code = GenomeCode::FromBits(bits);
        for (std::size_t at = 0; at < code.size(); ++at) {
            for (char c : GenomeCode::kAlphabet) {
                // Putting the same character back would give the good code again, which must
                // parse.
                if (c == code[at]) {
                    continue;
                }
                std::string wrong = code;
                wrong[at] = c;
                std::uint64_t out = 12345;
                std::string reason;
                // The character at position at counts at + 1 times in the sum. A wrong one shifts
                // the sum by a weight of 1 to 8 times a difference of 1 to 30, which is never a
                // multiple of 31.
                ASSERT_FALSE(GenomeCode::Parse(wrong, out, reason)) << code << " -> " << wrong;
                ASSERT_EQ(out, 12345u) << "a refused code leaves the result alone";
                ASSERT_FALSE(reason.empty());
            }
            // Every pair is tried, not just neighbours. A swap shifts the sum by the distance, 1
            // to 7, times the difference of the two digits, again never a multiple of 31.
            for (std::size_t other = at + 1; other < code.size(); ++other) {
                if (code[at] == code[other]) {
                    continue;
                }
                std::string swapped = code;
                std::swap(swapped[at], swapped[other]);
                std::uint64_t out = 0;
                std::string reason;
                ASSERT_FALSE(GenomeCode::Parse(swapped, out, reason)) << code << " -> " << swapped;
            }
        }
    }
}

// A code whose check passes but whose value lies beyond the 33 bits: all data digits at the
// top, completed with the check character that makes the sum a multiple of 31.
std::string CodeBeyondEveryGenome() {
    // Seven digits of 30 stand for 31^7 - 1 = 27,512,614,110, well above the last genome, 2^33 - 1
    // = 8,589,934,591.
    std::string code(GenomeCode::kLength - 1, GenomeCode::kAlphabet.back());
    int sum = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        sum += static_cast<int>(i + 1) * 30;
    }
    for (std::size_t check = 0; check < GenomeCode::kAlphabet.size(); ++check) {
        // The weights 1 to 7 add up to 28, so sum is 840. Check digit 19 adds 8 * 19 = 152 and
        // gives 992 = 32 * 31. Some digit always fits, because 8 and 31 share no factor.
        if ((sum + 8 * static_cast<int>(check)) % 31 == 0) {
            return code + GenomeCode::kAlphabet[check];
        }
    }
    return {};
}

TEST(GenomeCodeTest, TextsThatAreNotCodesAreRefusedWithTheirReason) {
    const std::string good = GenomeCode::FromBits(0x1F00FF00Full);
    struct Case {
        std::string text;
        std::string reason;
    };
    // The reasons are compared word for word, so they also fix the order of the checks: the length
    // is judged before the characters. Six good characters and a two-byte letter are refused as 7
    // characters, while seven and the same letter pass the length check and fail on byte 0xCE.
    const Case cases[] = {
        {"", "is empty"},
        {"   \n", "is empty"},
        {good.substr(0, 7), "has 7 characters, a code has 8"},
        {good + "2", "has 9 characters, a code has 8"},
        {std::string(5000, 'A'), "is too long for a code"},
        {"0" + good.substr(1), "has '0', which no code holds"},
        {"O" + good.substr(1), "has 'O', which no code holds"},
        {good.substr(0, 3) + "1" + good.substr(4), "has '1', which no code holds"},
        {good.substr(0, 3) + "i" + good.substr(4), "has 'i', which no code holds"},
        {good.substr(0, 3) + "L" + good.substr(4), "has 'L', which no code holds"},
        {good.substr(0, 3) + "\x1b" + good.substr(4), "has byte 0x1B, which no code holds"},
        {good.substr(0, 3) + "\xC3" + good.substr(4), "has byte 0xC3, which no code holds"},
        {good.substr(0, 3) + " " + good.substr(4), "has byte 0x20, which no code holds"},
        {CodeBeyondEveryGenome(), "is beyond every genome"},
        // Characters are counted as characters, not bytes.
        {good.substr(0, 6) + "\xCE\x92", "has 7 characters, a code has 8"},
        {good.substr(0, 7) + "\xCE\x92", "has byte 0xCE, which no code holds"},
        {good.substr(0, 4) + "\xE2\x80\x8B" + good.substr(4), "has 9 characters, a code has 8"},
        {std::string(13, '\xFF'), "is too long for a code"},
    };
    for (const Case& c : cases) {
        std::uint64_t bits = 99;
        std::string reason;
        EXPECT_FALSE(GenomeCode::Parse(c.text, bits, reason)) << c.text;
        EXPECT_EQ(reason, c.reason) << c.text;
        EXPECT_EQ(bits, 99u);
    }
}

TEST(GenomeCodeTest, GenesOutsideTheirWidthHaveNoBits) {
    std::array<std::int32_t, GenomeCode::kGeneCount> genes{};
    std::uint64_t bits = 7;
    genes[0] = 32;  // power holds 5 bits
    EXPECT_FALSE(GenomeCode::BitsFromGenes(genes, bits));
    // Power goes back into range so that the second refusal can only come from the negative last
    // gene.
    genes[0] = 0;
    genes[8] = -1;
    EXPECT_FALSE(GenomeCode::BitsFromGenes(genes, bits));
    EXPECT_EQ(bits, 7u);
}

// The code's layout is the schema's: each gene value read from the code equals the value the
// genome itself reports, and bits written back give the same genome.
TEST(GenomeCodeTest, FollowsTheBugSchemaLayout) {
    ZEMA_GENOM schema("ZemaBugs");
    RegisterBugGenes(schema);
    UniformRandomSource random(5);
    for (int round = 0; round < 200; ++round) {
        ZEMA_DATA genome;
        genome.InitRandom(&schema, random);
        const std::uint64_t bits = GenomeCode::BitsOf(genome);
        const auto values = GenomeCode::GeneValues(bits);
        for (int i = 0; i < GenomeCode::kGeneCount; ++i) {
            ASSERT_EQ(values[i], genome.GeneValueAt(i)) << schema.GeneName(i);
        }
        ZEMA_DATA copy;
        // The copy starts with random genes of its own, so the match below has to come from
        // WriteBits.
        copy.InitRandom(&schema, random);
        GenomeCode::WriteBits(bits, copy);
        for (int i = 0; i < GenomeCode::kGeneCount; ++i) {
            ASSERT_EQ(copy.GeneValueAt(i), genome.GeneValueAt(i));
        }
    }
}

}  // namespace
