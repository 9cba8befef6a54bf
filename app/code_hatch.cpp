/*
 * Turns a genome code's text into a bug on the field. The text is parsed and room is checked
 * before anything changes, so a refusal leaves the field as it was and ends in false.
 */
#include "app/code_hatch.h"

#include <cstddef>
#include <cstdint>

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "stable/bug_identity.h"
#include "stable/bug_registry.h"
#include "stable/genome_code.h"
#include "stable/population_restore.h"

bool HatchFromCodeText(GameHub& hub, const std::string& text, float x, float y) {
    std::uint64_t bits = 0;
    std::string reason;
    if (!GenomeCode::Parse(text, bits, reason)) {
        hub.ShowNotice("Not a code: the text " + reason);
        return false;
    }
    if (!hub.RoomForOneMore("Not hatched")) {
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(bugWorld.bugCount);
    // The keeper is told before the hatching, so the count leaves out the new bug: "1 bug" or "12
    // bugs".
    hub.Keeper().BeforeHatch(std::to_string(count) + (count == 1 ? " bug" : " bugs"));
    const LiveBug bug = HatchBug(bugWorld, bits, x, y);
    // Born at the game frame of the hatching, on the game's one clock, as a bred child is.
    hub.HatchedFromCode(bug);
    // Without a registered body there is no name to give, and the plainer notice is shown.
    const BugIdentity* identity = bug.body != nullptr ? hub.Registry().FindBody(bug.body) : nullptr;
    hub.ShowNotice(identity != nullptr ? "Hatched " + identity->name + " from its code"
                                       : std::string("Hatched a bug from its code"));
    return true;
}
