// ClassEmblem: the emblem of a race class, a small badge in its rank's colour with the rank in
// it: filled once the class is won, an outline while it is still to win. The stable shows the
// emblem of the highest class won in each race kind beside its title.
#pragma once

#include <array>
#include <cstdint>

#include "stable/race_result.h"

class PanelPainter;

namespace ClassEmblem {

// The side of an emblem in the goals panel, at 100 %.
inline constexpr float kSize = 16.0f;

// The rank's colour (1 to 4): bronze, silver, gold, and the top class's ice blue.
std::uint32_t RankColour(int rank);
// An emblem with its top-left corner at (x, y).
void Draw(PanelPainter& painter, float x, float y, float size, int rank, bool won);
// The letter of a race kind's key on an emblem row: R, E or W.
const char* KindLetter(RaceKind kind);

// The classes won per race kind that the stable's row shows; null shows none. The counts must
// outlive their showing (the goals keep them in the player's profile).
void ShowInStable(const std::array<int, kRaceKindCount>* won);
// The stable's row: for each race kind with a class won, its key's letter and the emblem of
// its highest class won, from (x, y) rightwards. Draws nothing when no class is won.
void DrawInStable(PanelPainter& painter, float x, float y);

}  // namespace ClassEmblem
