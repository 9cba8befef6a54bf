// BreedingEvent: one breeding as the world update performed it, with what the genome
// operations drew, handed to whoever watches the world.
#pragma once

class ZBUGDATA;

struct BreedingEvent {
    // The new bug, its genome bred and its traits applied.
    ZBUGDATA* child = nullptr;
    // The bug dropped onto: it passes on the top `cut` bits ("life" first).
    const ZBUGDATA* target = nullptr;
    // The dragged bug: it passes on the rest ("power" first).
    const ZBUGDATA* dragged = nullptr;
    // Number of top bits taken from the target, 0 to the genome's bit count.
    int cut = 0;
    // Global index of the flipped bit (0 is the lowest bit of "power"), or -1 when the drawn
    // mutation point fell below bit 0 and nothing flipped.
    int mutatedBit = -1;
};
