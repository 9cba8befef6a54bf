#include "stable/code_report.h"

#include <cstdio>

#include "core/random_source.h"
#include "genetics/bug_genes.h"
#include "genetics/zema_genom.h"
#include "stable/genome_code.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

std::string GenomeCodeReport(std::uint64_t bits) {
    // A record of our own, so the traits come from the world's own rules; its genome's random
    // start is overwritten at once and draws from a source of its own, not from the game's.
    ZEMA_GENOM schema("ZemaBugs");
    RegisterBugGenes(schema);
    UniformRandomSource scratch;
    ZBUGDATA record("zbugbug");
    record.genome.InitRandom(&schema, scratch);
    GenomeCode::WriteBits(bits, record.genome);

    std::string text = "Code " + GenomeCode::FromBits(bits) + "\n";
    text += "gene          value  trait\n";
    char line[96];
    for (int i = 0; i < schema.GeneCount(); ++i) {
        const std::string& gene = schema.GeneName(i);
        const float trait = ZBUG::Trait(&record, gene);
        std::snprintf(line, sizeof line, "%-12s  %5d  %g", gene.c_str(),
                      record.genome.GeneValueAt(i), static_cast<double>(trait));
        text += line;
        if (gene == "life") {
            // Life is counted in frames of 1/50 s.
            std::snprintf(line, sizeof line, " frames (%g s)", static_cast<double>(trait) / 50.0);
            text += line;
        }
        text += '\n';
    }
    return text;
}
