#include "ui/goals_overlay.h"

#include <cstdint>
#include <cstdio>

#include "gfx/hge_font.h"
#include "stable/best_race_times.h"
#include "stable/breeder_goals.h"
#include "stable/player_profile.h"
#include "ui/key_table.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"

namespace {

constexpr float kRowGap = 3.0f;
constexpr float kSectionGap = 12.0f;
constexpr float kSwatch = 26.0f;
constexpr int kBookColumns = 8;
// A goal reached, and one still open.
constexpr std::uint32_t kDone = 0xFF7FD87F;
constexpr std::uint32_t kOpen = 0xFFC0C0C0;
// An empty place in the colour book.
constexpr std::uint32_t kEmptySlot = 0xFF3A4A4A;
constexpr std::uint32_t kMedalColours[] = {0xFFC0C0C0, 0xFFD08A4A, 0xFFD8D8E0, 0xFFFFD700};

const char* KindTitle(int kind) {
    return kind == 0 ? "Race (R)" : kind == 1 ? "Endurance (E)" : "Rolling stone (W)";
}

}  // namespace

int GoalsOverlay::ToggleKey() const {
    return KeyTable::KeyOf(KeyAction::Goals);
}

unsigned GoalsOverlay::ColourTint(int index) {
    const auto channel = [](int value) { return static_cast<unsigned>(value * 64 + 48); };
    return 0xFF000000u | (channel((index >> 4) & 3) << 16) | (channel((index >> 2) & 3) << 8) |
           channel(index & 3);
}

void GoalsOverlay::Draw(PanelPainter& painter) {
    const float pad = PanelStyle::kPadding;
    painter.Panel(kLeft, kTop, kRight - kLeft, kBottom - kTop);
    const float left = kLeft + pad * 2.0f;
    const float middle = (kLeft + kRight) * 0.5f + pad;
    float y = kTop + pad;
    painter.Heading(left, y, TEXT_LEFT, "Goals");
    y += painter.HeadingHeight() + kSectionGap;

    // Medals and classes, one row per race kind.
    const float line = painter.TextHeight() + kRowGap;
    painter.Text(PanelStyle::kHeading, left, y, TEXT_LEFT, "Best medal (fastest possible)");
    painter.Text(PanelStyle::kHeading, middle, y, TEXT_LEFT, "Race classes won");
    y += line;
    for (int kind = 0; kind < kRaceKindCount; ++kind) {
        const Medal medal = profile_->medals[kind];
        const double best = static_cast<double>(kBestRaceTimes[kind].frames) / 50.0;
        painter.Text(kMedalColours[static_cast<int>(medal)], left, y, TEXT_LEFT, "%s: %s (%.2f s)",
                     KindTitle(kind), medal == Medal::None ? "no medal yet" : MedalTitle(medal),
                     best);
        painter.Text(kOpen, middle, y, TEXT_LEFT, "%s: %d of %d", KindTitle(kind),
                     profile_->classesWon[kind], PlayerProfile::kClassesPerKind);
        y += line;
    }
    y += kSectionGap;

    // The goals, in two columns.
    painter.Text(PanelStyle::kHeading, left, y, TEXT_LEFT, "Breeder's goals");
    y += line;
    const auto goals = BreederGoals::All();
    const int half = static_cast<int>((goals.size() + 1) / 2);
    const float goalsTop = y;
    for (int i = 0; i < static_cast<int>(goals.size()); ++i) {
        const BreederGoal& goal = goals[static_cast<std::size_t>(i)];
        const bool done = profile_->goals.count(goal.id) > 0;
        const float x = i < half ? left : middle;
        const float rowY = goalsTop + static_cast<float>(i < half ? i : i - half) * line;
        const int have = done ? goal.need : BreederGoals::Progress(goal, *facts_);
        painter.Text(done ? kDone : kOpen, x, rowY, TEXT_LEFT, "%s %s  %d/%d", done ? "+" : "-",
                     goal.title, have, goal.need);
    }
    y = goalsTop + static_cast<float>(half) * line + kSectionGap;

    // The colour book: 8 by 8, red and green across the rows, blue along them.
    painter.Text(PanelStyle::kHeading, left, y, TEXT_LEFT, "Colour book: %d of %d",
                 profile_->ColoursFound(), PlayerProfile::kColours);
    y += line + kRowGap;
    const float cell = kSwatch + 4.0f;
    for (int index = 0; index < PlayerProfile::kColours; ++index) {
        const float x = left + static_cast<float>(index % kBookColumns) * cell;
        const float rowY = y + static_cast<float>(index / kBookColumns) * cell;
        if (profile_->colours[static_cast<std::size_t>(index)].found) {
            painter.Bug(x + kSwatch * 0.5f, rowY + kSwatch * 0.5f, ColourTint(index), kSwatch);
        } else {
            painter.Bug(x + kSwatch * 0.5f, rowY + kSwatch * 0.5f, kEmptySlot, kSwatch * 0.6f);
        }
    }
    // Beside the book: the first bug of each colour found, as many as fit.
    const float listLeft = left + static_cast<float>(kBookColumns) * cell + pad * 2.0f;
    float listY = y;
    const float listBottom = kBottom - pad - line;
    for (int index = 0; index < PlayerProfile::kColours && listY < listBottom; ++index) {
        const ColourEntry& entry = profile_->colours[static_cast<std::size_t>(index)];
        if (!entry.found) {
            continue;
        }
        painter.Bug(listLeft + 8.0f, listY + line * 0.5f, ColourTint(index), 16.0f);
        if (entry.time >= 0.0) {
            painter.Text(kOpen, listLeft + 22.0f, listY, TEXT_LEFT, "%s, gen %d, %.2f s",
                         entry.bug.c_str(), entry.generation, entry.time);
        } else {
            painter.Text(kOpen, listLeft + 22.0f, listY, TEXT_LEFT, "%s, gen %d", entry.bug.c_str(),
                         entry.generation);
        }
        listY += line;
    }
}
