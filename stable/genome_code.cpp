#include "stable/genome_code.h"

#include <algorithm>
#include <cctype>

#include "core/utf8_text.h"
#include "genetics/zema_data.h"

namespace {

constexpr std::uint32_t kRadix = 31;

// The lowest `width` bits set; none for a width of 0 or less, all for 32 or more.
std::uint32_t LowBits(int width) {
    if (width <= 0) {
        return 0;
    }
    return width >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << width) - 1u;
}
constexpr std::size_t kDataLength = GenomeCode::kLength - 1;
// 4 * 8 = 32 = 1 (mod 31): multiplying by 4 divides by the check character's weight.
constexpr std::uint32_t kInverseOfCheckWeight = 4;

// The digit of a character, or -1 for one outside the alphabet. Lower case reads as upper case.
int DigitOf(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t at = GenomeCode::kAlphabet.find(upper);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The character that completes the weighted sum of the data digits to a multiple of 31.
std::uint32_t CheckDigit(const std::uint32_t (&digits)[kDataLength]) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kDataLength; ++i) {
        sum += static_cast<std::uint32_t>(i + 1) * digits[i];
    }
    return ((kRadix - sum % kRadix) % kRadix) * kInverseOfCheckWeight % kRadix;
}

// How a character outside the alphabet is named in a reason: printable ones quoted, the rest
// by their byte value, so a pasted control character cannot reach the screen or the log.
std::string Describe(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F) {
        return std::string("'") + c + "'";
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
}

}  // namespace

const std::array<int, GenomeCode::kGeneCount>& GenomeCode::GeneWidths() {
    // power, mass, stamina, regeneration, speed, red, green, blue, life.
    static constexpr std::array<int, kGeneCount> kWidths = {5, 4, 5, 4, 4, 2, 2, 2, 5};
    return kWidths;
}

std::string GenomeCode::FromBits(std::uint64_t bits) {
    bits &= kGenomeLimit - 1;
    std::uint32_t digits[kDataLength];
    for (std::size_t i = kDataLength; i-- > 0;) {
        digits[i] = static_cast<std::uint32_t>(bits % kRadix);
        bits /= kRadix;
    }
    std::string code(kLength, ' ');
    for (std::size_t i = 0; i < kDataLength; ++i) {
        code[i] = kAlphabet[digits[i]];
    }
    code[kDataLength] = kAlphabet[CheckDigit(digits)];
    return code;
}

std::uint64_t GenomeCode::BitsOf(const ZEMA_DATA& genome) {
    // Gene by gene rather than bit by bit (a load reads 10,000 genomes): bit p of gene g, for
    // p below its width, is global bit start + p.
    std::uint64_t bits = 0;
    int start = 0;
    for (int gene = 0; gene < genome.GeneCount() && start < kGenomeBits; ++gene) {
        const int width = genome.GeneWidth(gene);
        const auto value = static_cast<std::uint32_t>(genome.GeneValueAt(gene));
        bits |= static_cast<std::uint64_t>(value & LowBits(width)) << start;
        start += width;
    }
    return bits & (kGenomeLimit - 1);
}

bool GenomeCode::Parse(std::string_view text, std::uint64_t& bits, std::string& reason) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        reason = "is empty";
        return false;
    }
    if (text.size() > 4 * 12 || Utf8Text::Length(text) != kLength) {
        // A long paste is not counted out: the reason stays one short line. Characters are
        // counted as characters: a Greek Beta is one, not two.
        const std::size_t characters = text.size() > 4 * 12 ? text.size() : Utf8Text::Length(text);
        reason = characters > 12 ? std::string("is too long for a code")
                                 : "has " + std::to_string(characters) +
                                       (characters == 1 ? " character" : " characters") +
                                       ", a code has " + std::to_string(kLength);
        return false;
    }
    std::uint32_t digits[kDataLength];
    std::uint32_t check = 0;
    for (std::size_t i = 0; i < kLength; ++i) {
        const int digit = DigitOf(text[i]);
        if (digit < 0) {
            reason = "has " + Describe(text[i]) + ", which no code holds";
            return false;
        }
        if (i < kDataLength) {
            digits[i] = static_cast<std::uint32_t>(digit);
        } else {
            check = static_cast<std::uint32_t>(digit);
        }
    }
    if (CheckDigit(digits) != check) {
        reason = "fails its check: a character is wrong or two are swapped";
        return false;
    }
    std::uint64_t value = 0;
    for (std::uint32_t digit : digits) {
        value = value * kRadix + digit;
    }
    if (value >= kGenomeLimit) {
        reason = "is beyond every genome";
        return false;
    }
    bits = value;
    return true;
}

std::array<std::int32_t, GenomeCode::kGeneCount> GenomeCode::GeneValues(std::uint64_t bits) {
    std::array<std::int32_t, kGeneCount> values{};
    int shift = 0;
    for (int i = 0; i < kGeneCount; ++i) {
        const int width = GeneWidths()[i];
        values[i] = static_cast<std::int32_t>((bits >> shift) & ((std::uint64_t{1} << width) - 1));
        shift += width;
    }
    return values;
}

bool GenomeCode::BitsFromGenes(const std::array<std::int32_t, kGeneCount>& genes,
                               std::uint64_t& bits) {
    std::uint64_t value = 0;
    int shift = 0;
    for (int i = 0; i < kGeneCount; ++i) {
        const int width = GeneWidths()[i];
        if (genes[i] < 0 || genes[i] >= (1 << width)) {
            return false;
        }
        value |= static_cast<std::uint64_t>(genes[i]) << shift;
        shift += width;
    }
    bits = value;
    return true;
}

void GenomeCode::WriteBits(std::uint64_t bits, ZEMA_DATA& genome) {
    // Gene by gene: each gene's bits inside the 33 are replaced, the rest of its value kept.
    int start = 0;
    for (int gene = 0; gene < genome.GeneCount() && start < kGenomeBits; ++gene) {
        const int width = genome.GeneWidth(gene);
        const std::uint32_t mask = LowBits(std::min(width, kGenomeBits - start));
        const auto kept = static_cast<std::uint32_t>(genome.GeneValueAt(gene)) & ~mask;
        const auto given = static_cast<std::uint32_t>(bits >> start) & mask;
        genome.SetGeneValueAt(gene, static_cast<std::int32_t>(kept | given));
        start += width;
    }
}
