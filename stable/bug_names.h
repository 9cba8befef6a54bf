// BugNames: the pronounceable names that bugs are given, made from their id and genome.
#pragma once

#include <cstdint>
#include <string>

namespace BugNames {

// A capitalised name of 3 to 10 letters, alternating consonant sounds and vowels; the same
// id and genome always give the same name.
std::string BaseName(std::uint32_t id, std::uint64_t genomeBits);

// The name with its n-th suffix: "Tavo" for 1, "Tavo-2" for 2, and so on.
std::string Numbered(const std::string& base, int n);

}  // namespace BugNames
