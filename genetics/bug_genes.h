// The nine genes every bug carries, registered in the order that fixes their bit layout.
#pragma once

#include <string_view>

class ZEMA_GENOM;

// Adds "power" 5, "mass" 4, "stamina" 5, "regeneration" 4, "speed" 4, "red" 2, "green" 2,
// "blue" 2 and "life" 5 bits, in this order: 33 bits in all.
void RegisterBugGenes(ZEMA_GENOM& schema);
// The bug genes' names in registration order: a gene's place is its index.
inline constexpr std::string_view kBugGeneNames[] = {
    "power", "mass", "stamina", "regeneration", "speed", "red", "green", "blue", "life"};

// Where a gene of that exact name stands in a schema made by RegisterBugGenes; -1 for any
// other name. Every bar and race step asks, so the length and first letter are looked at
// before one name is compared.
constexpr int BugGeneIndex(std::string_view geneName) {
    int index = 0;
    for (const std::string_view name : kBugGeneNames) {
        if (name.size() == geneName.size() && name.front() == geneName.front() &&
            name == geneName) {
            return index;
        }
        ++index;
    }
    return -1;
}
