/*
 * Draws class badges, singly or as the stable's row. ShowInStable keeps a pointer to the counts,
 * and DrawInStable reads them afresh at each drawing, so a new win shows without another call.
 */
#include "ui/class_emblem.h"

#include "gfx/hge_font.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"

namespace {

constexpr std::uint32_t kRankColours[] = {0xFFD08A4A, 0xFFD8D8E0, 0xFFFFD700, 0xFF8FE3FF};
// The rank on a won emblem, and the outline of one still to win.
constexpr std::uint32_t kInk = 0xFF182424;
constexpr std::uint32_t kOpenOutline = 0xFF7A8A8A;
constexpr float kStableSize = 12.0f;
constexpr float kStableGap = 6.0f;

const std::array<int, kRaceKindCount>* shownInStable = nullptr;

}  // namespace

namespace ClassEmblem {

// A rank outside 1 to 4 falls back to the outline grey instead of reading past the table.
std::uint32_t RankColour(int rank) {
    return rank >= 1 && rank <= 4 ? kRankColours[rank - 1] : kOpenOutline;
}

const char* KindLetter(RaceKind kind) {
    return kind == RaceKind::Plain ? "R" : kind == RaceKind::Endurance ? "E" : "W";
}

void Draw(PanelPainter& painter, float x, float y, float size, int rank, bool won) {
    const std::uint32_t colour = RankColour(rank);
    if (won) {
        painter.Fill(x, y, size, size, colour);
    }
    painter.Outline(x, y, size, size, won ? colour : kOpenOutline);
    // On a filled badge the digit is dark ink; on an open one it wears the rank's colour, so the
    // rank still shows inside the grey outline.
    painter.Small(won ? kInk : colour, x + size * 0.5f, y + (size - painter.SmallHeight()) * 0.5f,
                  TEXT_CENTRE, "%d", rank);
}

void ShowInStable(const std::array<int, kRaceKindCount>* won) {
    shownInStable = won;
}

void DrawInStable(PanelPainter& painter, float x, float y) {
    if (shownInStable == nullptr) {
        return;
    }
    for (int kind = 0; kind < kRaceKindCount; ++kind) {
        const int won = (*shownInStable)[static_cast<std::size_t>(kind)];
        // A kind without a win is skipped before x moves, so the row closes up with no hole.
        if (won <= 0) {
            continue;
        }
        const char* letter = KindLetter(static_cast<RaceKind>(kind));
        painter.Small(PanelStyle::kBody, x, y + (kStableSize - painter.SmallHeight()) * 0.5f,
                      TEXT_LEFT, "%s", letter);
        x += painter.SmallWidth(letter) + 2.0f;
        Draw(painter, x, y, kStableSize, won, true);
        x += kStableSize + kStableGap;
    }
}

}  // namespace ClassEmblem
