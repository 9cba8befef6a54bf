// GenomeBits: a genome's bits packed into one number, global bit k in bit k.
#pragma once

#include <cstdint>

class ZEMA_DATA;

// Genomes of up to 64 bits pack whole; bits beyond 63 are left out.
std::uint64_t GenomeBits(const ZEMA_DATA& genome);
