// BugIdentity: what the stable keeps about one bug for the whole session: its permanent id and
// name, where it came from, its race record, and its body while it lives.
#pragma once

#include <cstdint>
#include <string>

#include "scene/scene_ref.h"
#include "stable/bug_results.h"

struct BugIdentity {
    // 1, 2, 3, ... in the order the bugs were hatched or bred; never reused in a session.
    std::uint32_t id = 0;
    // Distinct among the living bugs at the time it was given.
    std::string name;
    // The player chose the name (F2 in the inspector); otherwise its id and genome made it.
    bool customName = false;
    std::int32_t generation = 1;
    // The genome at birth, bit k of the genome as bit k of the number.
    std::uint64_t genomeBits = 0;
    // The ids of the bug it was bred on and of the dragged parent; 0 for a hatched bug.
    std::uint32_t parentA = 0;
    std::uint32_t parentB = 0;
    // The frame of its birth, counted by the engine.
    long long bornFrame = 0;
    BugResults results;
    // Its body while it lives; the stable forgets the body when it dies.
    SceneRef body;
    bool alive = false;
    // A rival stable's bug, on the field for one class race: it sets no record, breeds with
    // none of the player's bugs and is never saved.
    bool rival = false;
};
