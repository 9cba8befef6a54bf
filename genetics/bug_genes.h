// The nine genes every bug carries, registered in the order that fixes their bit layout.
#pragma once

#include <string_view>

class ZEMA_GENOM;

// Adds "power" 5, "mass" 4, "stamina" 5, "regeneration" 4, "speed" 4, "red" 2, "green" 2,
// "blue" 2 and "life" 5 bits, in this order: 33 bits in all.
void RegisterBugGenes(ZEMA_GENOM& schema);
// Where a gene of that exact name stands in a schema made by RegisterBugGenes; -1 for any
// other name.
int BugGeneIndex(std::string_view geneName);
