// LineageRecord: where one bug came from: its parents, the frame it was born in, and where its
// breeding's crossover cut fell and which bit its mutation flipped.
#pragma once

#include <cstdint>
#include <string>

// A bug's permanent id; 0 stands for "no bug".
using LineageId = std::uint32_t;

// Where a bug without parents came from.
enum class LineageOrigin : std::uint8_t {
    Random,  // a new population's, every bit drawn at random
    Code,    // hatched from a genome code
    File,    // loaded from a population file that did not know its parents
};

// Plain data, copied freely and written to and read from the population file as it is.
struct LineageRecord {
    LineageId id = 0;
    // The bug the dragged parent was dropped onto (it gave the top `cut` bits) and the dragged
    // parent (it gave the rest); both 0 for a hatched bug.
    LineageId parentA = 0;
    LineageId parentB = 0;
    // The game frame in which the bug was hatched or bred.
    std::int64_t birthFrame = 0;
    // Number of top bits taken from parentA, 0 to genomeBitCount; -1 for a hatched bug.
    std::int32_t cut = -1;
    // Global bit index (0 is the lowest bit of "power") that the mutation flipped; -1 for a
    // hatched bug and for a breeding whose mutation flipped nothing.
    std::int32_t mutatedBit = -1;
    // A bug of a new population, drawn at random rather than bred.
    bool hatched = true;
    // For a hatched bug: how it came.
    LineageOrigin origin = LineageOrigin::Random;
    // Cleared when the bug dies; a dead bug's record stays while it is a close ancestor.
    bool alive = true;
    std::int32_t generation = 1;
    // The genome at birth, global bit k in bit k (the mutation already applied).
    std::uint64_t genomeBits = 0;
    std::int32_t genomeBitCount = 0;
    // The bug's colour (ARGB) from its genes, for its picture in a family tree.
    std::uint32_t tint = 0xFFFFFFFF;
    // The bug's name, kept so that a dead ancestor can still be named.
    std::string name;
};
