// find_best_times OUTPUT.cpp: searches every racing genome with the race model (see
// BestTimeSearch) and writes the best time of each race kind, with a genome that runs it, as
// the source of the medals' table.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "genetics/bug_genes.h"
#include "genetics/zema_genom.h"
#include "stable/best_time_search.h"
#include "stable/genome_code.h"

// Exits with 0 when the table is written, 1 when the file cannot be written and 2 on a wrong
// argument count.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: find_best_times OUTPUT.cpp\n";
        return 2;
    }
    ZEMA_GENOM schema("ZemaBugs");
    // The genes must be registered before the search is given the schema.
    RegisterBugGenes(schema);
    const RaceModel model;
    const auto best = SearchBestTimes(model, schema);

    // The whole text is built in memory, and the output file is opened only after the search is
    // done, so an existing table stays intact until then.
    std::string text =
        "// Written by tools/find_best_times: the fastest time of each race kind that any genome\n"
        "// can run, by the race model's search over every power, mass, stamina, regeneration\n"
        "// and speed. Run the tool again when a race rule changes.\n"
        "#include \"stable/best_race_times.h\"\n\n"
        "const std::array<BestRaceTime, kRaceKindCount> kBestRaceTimes{{\n";
    // kind is both the index into best and the RaceKind value. Any index above 1 is written as
    // Stone, so the name chain must grow with kRaceKindCount.
    for (int kind = 0; kind < kRaceKindCount; ++kind) {
        char line[160];
        // The genome is padded to nine hex digits, so 0x1A is written as 0x00000001Aull. The casts
        // match the argument types to the format.
        std::snprintf(line, sizeof line, "    {RaceKind::%s, %d, 0x%09llXull},  // %s\n",
                      kind == 0   ? "Plain"
                      : kind == 1 ? "Endurance"
                                  : "Stone",
                      static_cast<int>(best[kind].frames),
                      static_cast<unsigned long long>(best[kind].genome),
                      GenomeCode::FromBits(best[kind].genome).c_str());
        text += line;
        std::cout << RaceKindName(static_cast<RaceKind>(kind)) << ": " << best[kind].frames
                  << " frames, " << GenomeCode::FromBits(best[kind].genome) << "\n";
    }
    text += "}};\n";
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so the test below catches a failed write as well as a
    // failed open.
    out.close();
    if (!out) {
        std::cerr << "find_best_times: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
