// BitOrigin: which parent a bug's genome bit came from, as its breeding's cut decided.
#pragma once

#include "stable/lineage_record.h"

enum class BitOrigin {
    // A hatched bug's bits were drawn at random.
    kDrawn,
    // The bug the dragged parent was dropped onto: the top `cut` bits.
    kParentA,
    // The dragged parent: the bits below the cut.
    kParentB,
};

// The origin of global bit k of the bug's genome (0 is the lowest bit of "power"). The
// mutation flips a bit without changing where it came from.
BitOrigin OriginOfBit(const LineageRecord& record, int k);
