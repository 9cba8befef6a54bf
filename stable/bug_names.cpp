#include "stable/bug_names.h"

#include <array>
#include <string_view>

namespace {

// SplitMix64: a well-mixed number from any seed, so neighbouring ids sound different.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

constexpr std::array<std::string_view, 22> kOnsets = {
    "b", "d", "f", "g",  "k",  "l",  "m",  "n",  "p",  "r",  "s",
    "t", "v", "z", "br", "dr", "kr", "tr", "st", "sh", "gl", "pl",
};
constexpr std::array<std::string_view, 8> kVowels = {"a", "e", "i", "o", "u", "a", "o", "ei"};
constexpr std::array<std::string_view, 6> kCodas = {"n", "r", "k", "l", "s", "m"};

// Takes a choice of n from the number and moves on to the next choice.
std::size_t Take(std::uint64_t& bits, std::size_t n) {
    const std::size_t choice = static_cast<std::size_t>(bits % n);
    bits /= n;
    return choice;
}

}  // namespace

namespace BugNames {

std::string BaseName(std::uint32_t id, std::uint64_t genomeBits) {
    std::uint64_t bits = Mix(Mix(id) ^ genomeBits);
    // Two syllables mostly, three now and then; a closing consonant on some.
    const std::size_t syllables = Take(bits, 4) == 0 ? 3 : 2;
    std::string name;
    for (std::size_t i = 0; i < syllables; ++i) {
        name += kOnsets[Take(bits, kOnsets.size())];
        name += kVowels[Take(bits, kVowels.size())];
    }
    if (Take(bits, 3) == 0) {
        name += kCodas[Take(bits, kCodas.size())];
    }
    // Each syllable has 2 to 4 letters and a coda 1: 4 to 13, trimmed to 10 letters.
    if (name.size() > 10) {
        name.resize(10);
    }
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::string Numbered(const std::string& base, int n) {
    if (n <= 1) {
        return base;
    }
    return base + "-" + std::to_string(n);
}

}  // namespace BugNames
