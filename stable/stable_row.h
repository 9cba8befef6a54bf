// StableRow: what the stable shows of one living bug.
#pragma once

#include <cstdint>
#include <string>

#include "stable/lineage_record.h"
#include "world/race_model.h"

struct StableRow {
    LineageId id = 0;
    // Names are short, so the string keeps them inline and copying a row allocates nothing.
    std::string name;
    std::uint32_t tint = 0xFFFFFFFF;
    // The genome the traits below were read from; they are read again only when it changes.
    std::uint64_t genomeBits = 0;
    std::int32_t generation = 1;
    // Life left in frames.
    float life = 0.0f;
    float power = 0.0f;
    float mass = 0.0f;
    // Maximum speed.
    float speed = 0.0f;
    // Maximum stamina.
    float stamina = 0.0f;
    float regeneration = 0.0f;
    std::int32_t wins = 0;
    std::int32_t races = 0;
    // Best winning time in seconds; negative when the bug has never won.
    float bestTime = -1.0f;
    // The genome's expected race times in frames and what holds it back; unknown (every time
    // kNever) when the stable has no expected times to read.
    ExpectedTimes expected;
    bool expectedKnown = false;
};
