// The text that `zemabugs --code CODE` prints: a genome's nine gene values and the traits they
// give.
#pragma once

#include <cstdint>
#include <string>

// One line per gene, "power" first: its name, its value and its trait (the life trait also in
// seconds), under a heading line naming the code.
std::string GenomeCodeReport(std::uint64_t bits);
