/*
 * Draws the goals panel from the player's profile and the goal facts, and turns keys and clicks
 * into a request to race a class. Draw lays the sections out downwards along a running y, and on
 * the way records the panel's placement and the rectangle of each class's cell. Update reads both
 * back to find the class under a click, so a click is matched against the last drawing. The
 * request waits in choice_ until TakeChoice hands it over; a newer one made before that replaces
 * it.
 */
#include "ui/goals_overlay.h"

#include <cstdint>
#include <cstdio>

#include "engine/hge.h"
#include "gfx/hge_font.h"
#include "stable/best_race_times.h"
#include "stable/breeder_goals.h"
#include "stable/player_profile.h"
#include "ui/class_emblem.h"
#include "ui/interface_scale.h"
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
// A class not yet open, and the race kind the number keys race.
constexpr std::uint32_t kLocked = 0xFF7A8A8A;
constexpr std::uint32_t kChosenKind = 0xFFFFFFFF;
// The classes' rows: the kind's title, then four cells of an emblem and the stable's name.
constexpr float kClassTitleWidth = 150.0f;
// The title and four cells take 150 + 4 * 185 = 890 units of the panel's 928, so widening either
// soon runs past the right edge.
constexpr float kClassCellWidth = 185.0f;
constexpr float kClassRow = 22.0f;
// Indexed by the number of a Medal, so the order here must follow that enum, with no medal first.
constexpr std::uint32_t kMedalColours[] = {0xFFC0C0C0, 0xFFD08A4A, 0xFFD8D8E0, 0xFFFFD700};

const char* KindTitle(int kind) {
    return kind == 0 ? "Race (R)" : kind == 1 ? "Endurance (E)" : "Rolling stone (W)";
}

}  // namespace

int GoalsOverlay::ToggleKey() const {
    return KeyTable::KeyOf(KeyAction::Goals);
}

void GoalsOverlay::Update() {
    if (engine_ == nullptr) {
        return;
    }
    const KeyBinding& pick = KeyTable::Of(KeyAction::PickClass);
    int kind = static_cast<int>(kind_);
    if (engine_->Input_KeyDown(pick.key)) {
        // Adding the count less one steps back without going below 0: with three kinds, 0 becomes
        // 2.
        kind = (kind + kRaceKindCount - 1) % kRaceKindCount;
    }
    if (engine_->Input_KeyDown(pick.otherKey)) {
        kind = (kind + 1) % kRaceKindCount;
    }
    kind_ = static_cast<RaceKind>(kind);
    // The number keys from the binding's own: 1 to 4.
    const int first = KeyTable::KeyOf(KeyAction::RaceClass);
    // Counts on the codes of the four number keys following one another. The kind was updated just
    // above, so a change of kind in the same frame already applies to the number pressed.
    for (int rank = 1; rank <= RaceClass::kPerKind; ++rank) {
        if (engine_->Input_KeyDown(first + rank - 1)) {
            choice_ = RaceClasses::Find(kind_, rank);
        }
    }
    if (engine_->Input_KeyDown(HGE_KEY_LBUTTON)) {
        float x = 0.0f;
        float y = 0.0f;
        engine_->Input_GetMousePos(&x, &y);
        // The mouse comes in screen pixels, while the cells are kept in the panel's own units, so
        // the position is converted before they are compared.
        x = place_.LayoutX(x);
        y = place_.LayoutY(y);
        for (const RaceClass& raceClass : RaceClasses::All()) {
            const auto& cell = cells_[static_cast<std::size_t>(raceClass.Index())];
            // The first test passes over cells not drawn yet, which are still all zeros. Right and
            // bottom edges are left out because rows touch: a click on the shared line belongs to
            // the lower row alone.
            if (cell[2] > cell[0] && x >= cell[0] && x < cell[2] && y >= cell[1] && y < cell[3]) {
                // The click also moves the chosen kind, so the mark in the list and the number
                // keys follow it.
                kind_ = raceClass.kind;
                choice_ = &raceClass;
            }
        }
    }
}

// Empties the request as it is read, so one click or key press starts at most one race. An empty
// result means that nothing was asked.
std::optional<const RaceClass*> GoalsOverlay::TakeChoice() {
    const std::optional<const RaceClass*> choice = choice_;
    choice_.reset();
    return choice;
}

// The index packs two bits per channel, red highest: 27 is red 1, green 2, blue 3, which gives
// 112, 176 and 240, or 0xFF70B0F0.
unsigned GoalsOverlay::ColourTint(int index) {
    const auto channel = [](int value) { return static_cast<unsigned>(value * 64 + 48); };
    return 0xFF000000u | (channel((index >> 4) & 3) << 16) | (channel((index >> 2) & 3) << 8) |
           channel(index & 3);
}

void GoalsOverlay::Draw(PanelPainter& painter) {
    // The panel already fills the playfield at 100 %: drawn larger it would run off the screen,
    // so it keeps that size at every interface scale and gives the scale back when done.
    struct NormalSize {
        PanelPainter& painter;
        int percent;
        // Runs however Draw is left, so the panels drawn afterwards get back the scale read before
        // it was changed below.
        ~NormalSize() { painter.SetScale(percent); }
    } normal{painter, painter.ScalePercent()};
    painter.SetScale(InterfaceScale::kNormal);
    const float pad = PanelStyle::kPadding;
    // Taken after the scale is set, so that Update converts clicks with the placement this drawing
    // uses.
    place_ = painter.Place();
    painter.Panel(kLeft, kTop, kRight - kLeft, kBottom - kTop);
    const float left = kLeft + pad * 2.0f;
    const float middle = (kLeft + kRight) * 0.5f + pad;
    float y = kTop + pad;
    painter.Heading(left, y, TEXT_LEFT, "Goals");
    y += painter.HeadingHeight() + kSectionGap;

    // Medals, one row per race kind.
    const float line = painter.TextHeight() + kRowGap;
    painter.Text(PanelStyle::kHeading, left, y, TEXT_LEFT, "Best medal (fastest possible)");
    y += line;
    for (int kind = 0; kind < kRaceKindCount; ++kind) {
        const Medal medal = profile_->medals[kind];
        // Race times are kept in frames, 50 to the second: 129 frames read as 2.58 s.
        const double best = static_cast<double>(kBestRaceTimes[kind].frames) / 50.0;
        painter.Text(kMedalColours[static_cast<int>(medal)], left, y, TEXT_LEFT, "%s: %s (%.2f s)",
                     KindTitle(kind), medal == Medal::None ? "no medal yet" : MedalTitle(medal),
                     best);
        y += line;
    }
    y += kSectionGap;

    // The race classes: each kind's four rival stables, won ones with their emblem filled.
    const KeyBinding& pick = KeyTable::Of(KeyAction::PickClass);
    const KeyBinding& race = KeyTable::Of(KeyAction::RaceClass);
    painter.Text(PanelStyle::kHeading, left, y, TEXT_LEFT, "Race classes against rival stables");
    painter.Small(PanelStyle::kBody, kRight - pad * 2.0f, y + 2.0f, TEXT_RIGHT,
                  "click a class, or %s to choose the race and %s to race", pick.label, race.label);
    y += line + kRowGap;
    for (int kind = 0; kind < kRaceKindCount; ++kind) {
        const bool chosen = kind == static_cast<int>(kind_);
        painter.Text(chosen ? kChosenKind : kOpen, left, y + (kClassRow - line) * 0.5f, TEXT_LEFT,
                     "%s%s", chosen ? "> " : "", KindTitle(kind));
        for (int rank = 1; rank <= RaceClass::kPerKind; ++rank) {
            const RaceClass& raceClass = *RaceClasses::Find(static_cast<RaceKind>(kind), rank);
            // Wins are kept as one number per kind, the highest rank won: with 2, the emblems of
            // ranks 1 and 2 are filled and 3 and 4 are outlines.
            const bool won = rank <= profile_->classesWon[kind];
            const bool open = RaceClasses::Open(raceClass, profile_->classesWon);
            const float x =
                left + kClassTitleWidth + static_cast<float>(rank - 1) * kClassCellWidth;
            const float top = y + (kClassRow - ClassEmblem::kSize) * 0.5f;
            ClassEmblem::Draw(painter, x, top, ClassEmblem::kSize, rank, won);
            painter.Text(won    ? kDone
                         : open ? PanelStyle::kHeading
                                : kLocked,
                         x + ClassEmblem::kSize + 6.0f, y + (kClassRow - line) * 0.5f, TEXT_LEFT,
                         "%s", raceClass.stable);
            // The clickable cell covers the emblem and the name, and ends 4 units short of the
            // next one, so a click in the gap picks nothing.
            cells_[static_cast<std::size_t>(raceClass.Index())] = {x, y, x + kClassCellWidth - 4.0f,
                                                                   y + kClassRow};
        }
        y += kClassRow;
    }
    y += kSectionGap;

    // The goals, in two columns.
    painter.Text(PanelStyle::kHeading, left, y, TEXT_LEFT, "Breeder's goals");
    y += line;
    const auto goals = BreederGoals::All();
    // Rounded up, so the left column takes the odd goal: 7 goals make 4 and 3. The left column is
    // therefore never the shorter one, and the height of the section can be reckoned from it.
    const int half = static_cast<int>((goals.size() + 1) / 2);
    const float goalsTop = y;
    for (int i = 0; i < static_cast<int>(goals.size()); ++i) {
        const BreederGoal& goal = goals[static_cast<std::size_t>(i)];
        const bool done = profile_->goals.count(goal.id) > 0;
        const float x = i < half ? left : middle;
        const float rowY = goalsTop + static_cast<float>(i < half ? i : i - half) * line;
        // A goal once reached shows its full count, such as 5/5, whatever the facts say now; an
        // open one asks for its present progress.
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
        // Eight places to a row: index 27 stands in row 3, column 3, both counted from 0.
        const float x = left + static_cast<float>(index % kBookColumns) * cell;
        const float rowY = y + static_cast<float>(index / kBookColumns) * cell;
        if (profile_->colours[static_cast<std::size_t>(index)].found) {
            painter.Bug(x + kSwatch * 0.5f, rowY + kSwatch * 0.5f, ColourTint(index), kSwatch);
        } else {
            // An empty place is drawn smaller as well as grey, so it isn't taken for a dark tint
            // that was found.
            painter.Bug(x + kSwatch * 0.5f, rowY + kSwatch * 0.5f, kEmptySlot, kSwatch * 0.6f);
        }
    }
    // Beside the book: the first bug of each colour found, as many as fit.
    const float listLeft = left + static_cast<float>(kBookColumns) * cell + pad * 2.0f;
    float listY = y;
    // Leaves room for one whole line above the padding, so the last entry started still ends
    // inside the panel. Colours beyond that are left out of the list but still show in the book.
    const float listBottom = kBottom - pad - line;
    for (int index = 0; index < PlayerProfile::kColours && listY < listBottom; ++index) {
        const ColourEntry& entry = profile_->colours[static_cast<std::size_t>(index)];
        if (!entry.found) {
            continue;
        }
        painter.Bug(listLeft + 8.0f, listY + line * 0.5f, ColourTint(index), 16.0f);
        // A negative time stands for a bug with no time to show, so its entry ends after the
        // generation.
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
