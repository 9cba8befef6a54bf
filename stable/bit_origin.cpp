/*
 * Compares a bit with the cut: with 33 bits and a cut of 10, bits 23 to 32 are parent A's.
 */
#include "stable/bit_origin.h"

BitOrigin OriginOfBit(const LineageRecord& record, int k) {
    if (record.hatched || record.cut < 0) {
        return BitOrigin::kDrawn;
    }
    return k >= record.genomeBitCount - record.cut ? BitOrigin::kParentA : BitOrigin::kParentB;
}
