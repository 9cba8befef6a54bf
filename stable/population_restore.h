// The world's bugs read into saved bugs, and saved bugs put back into the world in place of
// every bug it had.
#pragma once

#include <cstdint>
#include <vector>

#include "stable/population_snapshot.h"

class DROM_OBJECT;
class ZBUG;
class ZBUGDATA;

// One living bug as the world holds it.
struct LiveBug {
    DROM_OBJECT* body = nullptr;
    ZBUGDATA* record = nullptr;
};

// The bugs with a body and a record, in the order the world updates them.
std::vector<LiveBug> LiveBugs(ZBUG& world);

// The world's part of a saved bug: genome, position, life, stamina, walking phase and
// generation. Ids, names, records and lineage are the caller's.
SavedBug SavedBugOf(const LiveBug& bug);

// Removes every bug (bodies, records and stones; the mouse probe stays), ends any race and
// forgets the hovered and dragged bug, then hatches the saved bugs in their order with their
// genomes, positions, life, stamina, walking phase and generation, and links each to its
// parents' bodies where those live. Nothing is drawn from the game's random sources. Returns
// the new bugs in the order of `bugs`; a bug the scene had no room for has a record only.
std::vector<LiveBug> RestoreBugs(ZBUG& world, const std::vector<SavedBug>& bugs);

// A new bug of the given genome at (x, y), hatched as a new population's bugs are: generation
// 1, no parents, its traits applied (full stamina and life, tint and size). Nothing is drawn
// from the game's random sources; its walking phase starts at 0.
LiveBug HatchBug(ZBUG& world, std::uint64_t genomeBits, float x, float y);

// The tint a bug of this genome is drawn in (ARGB), as its traits give it: for the family tree's
// picture of an ancestor that has no body any more.
std::uint32_t TintOfGenome(const ZBUG& world, std::uint64_t genomeBits);
