#include "genetics/bug_genes.h"

#include "genetics/zema_genom.h"

void RegisterBugGenes(ZEMA_GENOM& schema) {
    // The order is the bit layout: power sits at the bottom of the genome, life at the top, so
    // a crossover cut hands life over first.
    schema.AddGene(5, "power");
    schema.AddGene(4, "mass");
    schema.AddGene(5, "stamina");
    schema.AddGene(4, "regeneration");
    schema.AddGene(4, "speed");
    schema.AddGene(2, "red");
    schema.AddGene(2, "green");
    schema.AddGene(2, "blue");
    schema.AddGene(5, "life");
}
