/*
 * Shows one bug at a time in an inspector panel: its name, results, birth card, family tree and
 * expected race times. Update picks the bug from the naming field, the pointer, a pinned ancestor
 * or the selection, then handles clicks; Draw paints whatever Update left in shown_. Both sides
 * share pinned_, the back list and place_, the panel's placement on screen, which Draw stores and
 * the hit tests read. The functions that give a box's position serve drawing and clicking alike,
 * so what is seen and what can be clicked stay together. A bug counts as alive while it has a body
 * in the scene; a dead one is shown from its lineage record alone.
 */
#include "ui/birth_card_panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/hge.h"
#include "gfx/hge_font.h"
#include "scene/drom_object.h"
#include "stable/bit_origin.h"
#include "stable/bug_registry.h"
#include "stable/expected_performance.h"
#include "stable/genome_code.h"
#include "stable/lineage_record.h"
#include "ui/expected_text.h"
#include "ui/key_table.h"
#include "ui/lineage_view.h"
#include "ui/name_field.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"
#include "ui/shapes.h"
#include "ui/unit_text.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

// All positions here are in the panel's own layout units; the painter's placement turns them into
// screen positions, and Covers and Update turn the pointer back the other way.
constexpr float kInnerLeft = BirthCardPanel::kLeft + PanelStyle::kPadding;
constexpr float kLine = 14.0f;
// A living bug can fill five info rows, so they end at 32 + 5 * 14 = 102, just above the birth
// card at 108. A sixth row would run into the card.
constexpr float kInfoTop = BirthCardPanel::kTop + 32.0f;
constexpr float kCardTop = BirthCardPanel::kTop + 108.0f;
constexpr float kFamilyTop = BirthCardPanel::kTop + 166.0f;
// The tree takes eight slots of 24, which is 192, so it ends at 190 + 192 = 382, just above the
// expected times at 386. Changing the slot height moves that end.
constexpr float kTreeTop = BirthCardPanel::kTop + 190.0f;
// Below the tree, the expected race times: a heading with what holds the bug back, then a
// small table.
constexpr float kExpectedTop = BirthCardPanel::kTop + 386.0f;
constexpr float kSlotHeight = 24.0f;
constexpr float kColumnWidth = 132.0f;

// The birth card: one square per bit, genes apart.
constexpr float kBitPitch = 10.0f;
// One less than the pitch, which leaves a gap of 1 between the squares of a gene.
constexpr float kBitSize = 9.0f;
constexpr float kGeneGap = 6.0f;
constexpr std::uint32_t kDrawnBit = 0xFF909090;
constexpr std::uint32_t kEmptyBit = 0xFF202828;
// Also the colour of the stroke through dead bugs in the tree and its legend.
constexpr std::uint32_t kMutated = 0xFFFFFFFF;
constexpr std::uint32_t kCutMarker = 0xFFFFFF00;
constexpr std::uint32_t kTreeLine = 0x80C0C0C0;
// A parent's own tint beside its name; a grey bug when its record is no longer kept.
constexpr std::uint32_t kUnknownTint = 0xFF909090;
constexpr float kSwatch = 9.0f;
constexpr float kSwatchBug = 14.0f;
// Multiplies the panel's present fade instead of replacing it, so dead ancestors stay fainter than
// living ones while the whole panel is faded.
constexpr float kDeadFade = 0.4f;
constexpr float kLegendBug = 12.0f;
// The ancestors clicked that the back arrow remembers; older ones are let go.
constexpr std::size_t kMaxBack = 32;
constexpr const char* kBackText = "< Back";
constexpr float kBackWidth = 56.0f;
// The name's place in the heading, where a click asks to rename the bug.
constexpr float kNameRight = BirthCardPanel::kLeft + BirthCardPanel::kWidth - 80.0f;
constexpr float kNameHeight = 26.0f;

struct GeneLabel {
    std::string_view gene;
    const char* label;
};
// The first text must match the schema's gene name exactly, since LabelOf compares the two; a gene
// without an entry is headed "?". The array's size has to grow with a new entry.
constexpr std::array<GeneLabel, 9> kGeneLabels{{
    {"power", "Pow"},
    {"mass", "Mass"},
    {"stamina", "Stam"},
    {"regeneration", "Regen"},
    {"speed", "Spd"},
    {"red", "R"},
    {"green", "G"},
    {"blue", "B"},
    {"life", "Life"},
}};

const char* LabelOf(std::string_view gene) {
    for (const GeneLabel& label : kGeneLabels) {
        if (label.gene == gene) {
            return label.label;
        }
    }
    return "?";
}

// Left edge of global bit k's square, with a gap after every gene.
float BitLeft(const ZEMA_DATA& genome, int k) {
    int gene = 0;
    int start = 0;
    // The count is tested first, so a k past the last bit ends the walk instead of asking for the
    // width of a gene that does not exist.
    while (gene < genome.GeneCount() && k >= start + genome.GeneWidth(gene)) {
        start += genome.GeneWidth(gene);
        ++gene;
    }
    return kInnerLeft + 4.0f + static_cast<float>(k) * kBitPitch +
           static_cast<float>(gene) * kGeneGap;
}

// The expected times' table: one column per race, the endurance series' first three in order
// under one heading.
constexpr int kExpectedColumns = 5;

// Gives "?" for id 0, for a bug without a record and for a record without a name, so callers can
// print the result unchecked. Otherwise the pointer leads into the record's own string and is good
// only as long as that string is.
const char* NameOf(const LineageBook& book, LineageId id) {
    const LineageRecord* record = id != 0 ? book.Find(id) : nullptr;
    return record != nullptr && !record->name.empty() ? record->name.c_str() : "?";
}

}  // namespace

int BirthCardPanel::ToggleKey() const {
    return KeyTable::KeyOf(KeyAction::Inspector);
}

// Uses the placement stored by the last Draw, so the test follows the panel as it was last
// painted. The left and top edges belong to the panel, the right and bottom ones do not.
bool BirthCardPanel::Covers(float screenX, float screenY) const {
    const float x = place_.LayoutX(screenX);
    const float y = place_.LayoutY(screenY);
    return x >= kLeft && x < kLeft + kWidth && y >= kTop && y < kTop + kHeight;
}

// Lays the tree out in three columns: places 0 and 1 are the parents, 2 to 5 the grandparents, 6
// to 13 the generation before. Each column shares the same height of 192, so its slots are 96, 48
// and 24 high and a box is centred in its slot. Place 3 is the second of level 1: x is one column
// in, y is 48 + (48 - 20) / 2 = 62 below the tree's top.
void BirthCardPanel::PlaceBox(int place, float& x, float& y, float& width, float& height) {
    const int level = place < 2 ? 0 : (place < 6 ? 1 : 2);
    const int first = level == 0 ? 0 : (level == 1 ? 2 : 6);
    const int count = 2 << level;
    // Halving the slot at each level centres a child between its two parents: place 0 has its
    // middle at 48, its parents, places 2 and 3, at 24 and 72.
    const float slot = 8.0f * kSlotHeight / static_cast<float>(count);
    width = kColumnWidth - 6.0f;
    height = 20.0f;
    x = kInnerLeft + static_cast<float>(level) * kColumnWidth;
    y = kTreeTop + static_cast<float>(place - first) * slot + (slot - height) * 0.5f;
}

LineageBook::Tree BirthCardPanel::ShownTree() const {
    return shown_ != 0 ? view_.lineage->TreeOf(shown_) : LineageBook::Tree{};
}

// Starts afresh: the pin has to be cleared before the choice, or an ancestor pinned earlier could
// win over the selection. Passing false lets the choice be made even if the pointer already lies
// on the panel.
void BirthCardPanel::Opened() {
    pinned_ = 0;
    back_.clear();
    ChooseShown(false);
}

// A living bug can always be shown. A dead one can be shown only while it is the pinned one and
// its record still has a name, so callers must set pinned_ before they ask about a dead ancestor.
bool BirthCardPanel::Showable(std::uint32_t id) const {
    if (id == 0) {
        return false;
    }
    if (view_.BodyOf(id) != nullptr) {
        return true;
    }
    const LineageRecord* record = id == pinned_ ? view_.lineage->Find(id) : nullptr;
    return record != nullptr && !record->name.empty();
}

// Decides shown_ for this frame. While the pointer is on the panel the last choice stands, so the
// tree does not change under a click meant for it.
void BirthCardPanel::ChooseShown(bool pointerOnPanel) {
    if (view_.naming != nullptr && view_.naming->Active()) {
        // The bug being named stays on show until its name is kept or dropped.
        shown_ = view_.naming->Id();
    } else if (!pointerOnPanel) {
        const std::uint32_t hovered = view_.HoveredId();
        // The pointer wins over the pin, and the pin over the selection. With bug 7 hovered, 3
        // pinned and 5 selected, 7 is shown; without the hover it is 3, and 5 once 3 can no longer
        // be shown.
        shown_ = hovered != 0 ? hovered : (Showable(pinned_) ? pinned_ : view_.selected);
    }
    // Checked after every route, including the one that keeps the old choice: a bug may have died
    // since the last frame, and then the panel falls back to showing none.
    if (!Showable(shown_)) {
        shown_ = 0;
    }
}

// Steps to the bug last left by a click in the tree and pins it, so it stays when the pointer
// leaves the panel without hovering over another bug. The entry is used up even if that bug can no
// longer be shown.
void BirthCardPanel::Back() {
    if (back_.empty()) {
        return;
    }
    // Pinned before the check below, because Showable accepts a dead bug only when it is the
    // pinned one.
    pinned_ = back_.back();
    back_.pop_back();
    shown_ = pinned_;
    if (!Showable(shown_)) {
        shown_ = 0;
    }
}

void BirthCardPanel::BackBox(float& x, float& y, float& width, float& height) {
    width = kBackWidth;
    height = 16.0f;
    // Beside the "Family" heading, clear of the tree's legend at the right.
    x = kInnerLeft + 90.0f;
    y = kFamilyTop;
}

// Chooses the bug first, since the clicks that follow act on shown_. A click then goes to the
// first match of back arrow, name and tree box, and each of these returns so that one click does
// one thing.
void BirthCardPanel::Update() {
    HGE& engine = *view_.engine;
    float screenX = 0.0f;
    float screenY = 0.0f;
    engine.Input_GetMousePos(&screenX, &screenY);
    const bool onPanel = Covers(screenX, screenY);
    ChooseShown(onPanel);
    const bool typing = view_.naming != nullptr && view_.naming->Active();
    // The key works wherever the pointer is, but not during naming, so a key typed into a name
    // does not also step back.
    if (!typing && engine.Input_KeyDown(KeyTable::KeyOf(KeyAction::InspectorBack))) {
        Back();
    }
    if (!onPanel || !engine.Input_KeyDown(HGE_KEY_LBUTTON)) {
        return;
    }
    // The boxes below are in layout units, so the pointer is converted once here and compared with
    // them directly.
    const float x = place_.LayoutX(screenX);
    const float y = place_.LayoutY(screenY);
    float bx = 0.0f;
    float by = 0.0f;
    float bw = 0.0f;
    float bh = 0.0f;
    BackBox(bx, by, bw, bh);
    if (!typing && !back_.empty() && x >= bx && x < bx + bw && y >= by && y < by + bh) {
        Back();
        return;
    }
    // Only a living bug can be renamed. This code merely leaves the request in the shared view;
    // the naming itself is started elsewhere.
    if (shown_ != 0 && view_.BodyOf(shown_) != nullptr && x >= kInnerLeft && x < kNameRight &&
        y >= kTop && y < kTop + kNameHeight) {
        view_.renameAsked = shown_;
        return;
    }
    // The tree is closed to clicks during naming: ChooseShown would put the named bug back on the
    // next frame, while the pin and the back list would already have changed.
    if (typing) {
        return;
    }
    const LineageBook::Tree tree = ShownTree();
    for (int place = 0; place < LineageBook::kTreePlaces; ++place) {
        float px = 0.0f;
        float py = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        PlaceBox(place, px, py, width, height);
        const LineageId id = tree[static_cast<std::size_t>(place)];
        const LineageRecord* record = id != 0 ? view_.lineage->Find(id) : nullptr;
        // Skips boxes the pointer is not in, and ancestors that are dead with no name on record.
        // That is the same condition Showable puts on a pinned bug, so a click never pins one that
        // would vanish at once.
        if (x < px || x >= px + width || y < py || y >= py + height ||
            (view_.BodyOf(id) == nullptr && (record == nullptr || record->name.empty()))) {
            continue;
        }
        // A living ancestor is selected as well, as it always was.
        if (view_.BodyOf(id) != nullptr) {
            view_.selected = id;
        }
        // Makes room before adding, so the list never holds more than kMaxBack entries and loses
        // the oldest first.
        if (back_.size() == kMaxBack) {
            back_.erase(back_.begin());
        }
        // Remembers the bug on show, whether it came from a hover, the selection or an earlier
        // click. Going from A to B to C leaves A, B in the list, so Back gives B and then A.
        back_.push_back(shown_);
        pinned_ = id;
        shown_ = id;
        return;
    }
}

// Reads a living bug's bits from the registry and falls back to the lineage record for a dead one.
// The result is empty when neither knows the bug.
std::string BirthCardPanel::ShownCode() const {
    if (const BugIdentity* bug =
            view_.BodyOf(shown_) != nullptr ? view_.registry->Find(shown_) : nullptr) {
        return GenomeCode::FromBits(bug->genomeBits);
    }
    const LineageRecord* record = shown_ != 0 ? view_.lineage->Find(shown_) : nullptr;
    return record != nullptr ? GenomeCode::FromBits(record->genomeBits) : std::string();
}

// Writes one line on how the shown bug came to be, cut to the buffer's size if need be. No bug
// shown gives an empty line and has to be tested first, because the lineage is null then too and
// would be taken for a random hatching. A null lineage is caught next, before the later branches
// read from it.
void BirthCardPanel::OriginText(char* out, std::size_t size) const {
    const LineageRecord* lineage = shown_ != 0 ? view_.lineage->Find(shown_) : nullptr;
    if (shown_ == 0) {
        std::snprintf(out, size, "%s", "");
    } else if (lineage == nullptr ||
               (lineage->hatched && lineage->origin == LineageOrigin::Random)) {
        std::snprintf(out, size, "%s", "Hatched: every bit drawn at random");
    } else if (lineage->hatched && lineage->origin == LineageOrigin::Code) {
        std::snprintf(out, size, "Hatched from code %s", ShownCode().c_str());
    } else if (lineage->hatched) {
        std::snprintf(out, size, "%s", "Loaded from a file");
    } else {
        std::snprintf(out, size, "Bred from %s and %s", NameOf(*view_.lineage, lineage->parentA),
                      NameOf(*view_.lineage, lineage->parentB));
    }
}

// Explains an empty tree. The text stays empty as soon as one ancestor is known, which lets
// DrawTree write it where the tree's boxes would be.
void BirthCardPanel::FamilyText(char* out, std::size_t size) const {
    const LineageBook::Tree tree = ShownTree();
    const bool known = std::any_of(tree.begin(), tree.end(), [](LineageId id) { return id != 0; });
    const LineageRecord* lineage = shown_ != 0 ? view_.lineage->Find(shown_) : nullptr;
    if (shown_ == 0 || known) {
        std::snprintf(out, size, "%s", "");
    } else if (lineage != nullptr && !lineage->hatched) {
        std::snprintf(out, size, "%s", "Its parents are no longer remembered");
    } else if (lineage != nullptr && lineage->origin == LineageOrigin::Code) {
        std::snprintf(out, size, "No parents: hatched from code %s", ShownCode().c_str());
    } else if (lineage != nullptr && lineage->origin == LineageOrigin::File) {
        std::snprintf(out, size, "%s", "No parents known: loaded from a file");
    } else {
        std::snprintf(out, size, "%s", "No parents: a bug of a new population");
    }
}

// Paints the shown bug in one of three forms: the full panel for a living bug with a registry
// entry, the short form for a dead one with a record, or a hint when there is nothing to show.
void BirthCardPanel::Draw(PanelPainter& painter) {
    // Docked to the top left corner: larger scales grow right and down from it.
    painter.Anchor(kLeft, kTop);
    // Kept for Covers and Update, which need it to map the pointer; it must be taken after the
    // anchor is set.
    place_ = painter.Place();
    painter.Panel(kLeft, kTop, kWidth, kHeight);
    const DROM_OBJECT* body = view_.BodyOf(shown_);
    const auto* record = body != nullptr ? static_cast<const ZBUGDATA*>(body->userData) : nullptr;
    const BugIdentity* bug = view_.registry->Find(shown_);
    if (record == nullptr || bug == nullptr) {
        // The record is used only when there is no body. A body without its data or registry entry
        // gets the hint below instead of being called dead.
        if (const LineageRecord* remembered =
                shown_ != 0 && body == nullptr ? view_.lineage->Find(shown_) : nullptr) {
            DrawRemembered(painter, *remembered);
            return;
        }
        painter.Heading(kInnerLeft, kTop + PanelStyle::kPadding, TEXT_LEFT, "Inspector");
        painter.Text(PanelStyle::kBody, kInnerLeft, kInfoTop, TEXT_LEFT,
                     "Hover over a bug, or select one in the stable (Tab).");
        return;
    }
    const LineageRecord* lineage = view_.lineage->Find(shown_);

    painter.Bug(kInnerLeft + 8.0f, kTop + 18.0f, body->tint, 18.0f);
    const bool typing =
        view_.naming != nullptr && view_.naming->Active() && view_.naming->Id() == shown_;
    if (typing) {
        // The name as typed so far, with a caret after it; the present name, still whole and
        // about to be replaced, in brackets.
        painter.Heading(kInnerLeft + 22.0f, kTop + PanelStyle::kPadding, TEXT_LEFT,
                        view_.naming->Untouched() ? "[%s]_" : "%s_", view_.naming->Text().c_str());
        painter.Text(PanelStyle::kHighlight, kLeft + kWidth - PanelStyle::kPadding, kTop + 12.0f,
                     TEXT_RIGHT, "%s", "Enter keeps, Escape cancels");
    } else {
        painter.Heading(kInnerLeft + 22.0f, kTop + PanelStyle::kPadding, TEXT_LEFT, "%s",
                        bug->name.c_str());
        painter.Text(PanelStyle::kBody, kLeft + kWidth - PanelStyle::kPadding, kTop + 12.0f,
                     TEXT_RIGHT, "id %u", bug->id);
    }

    const std::uint32_t body_ = PanelStyle::kBody;
    char age[16];
    // An age below zero is shown as zero, should the birth frame lie ahead of the population's
    // clock.
    UnitText::Clock(age, sizeof age,
                    static_cast<double>(std::max(0LL, view_.populationFrame - bug->bornFrame)));
    painter.Text(body_, kInnerLeft, kInfoTop, TEXT_LEFT, "Generation %d, age %s",
                 record->generation, age);
    painter.Text(body_, kInnerLeft, kInfoTop + kLine, TEXT_LEFT, "Code %s, bits %09llX",
                 GenomeCode::FromBits(bug->genomeBits).c_str(),
                 static_cast<unsigned long long>(bug->genomeBits));
    const BugResults& results = bug->results;
    // A negative best time means that there is none. A bug can have raced without one, so the next
    // branch still lists its races but leaves the time out.
    if (results.bestTime >= 0.0) {
        painter.Text(body_, kInnerLeft, kInfoTop + 2.0f * kLine, TEXT_LEFT,
                     "Races %d, wins %d, podiums %d, best %.2f s, last place %d", results.races,
                     results.wins, results.podiums, results.bestTime, results.lastPlace);
    } else if (results.races > 0) {
        painter.Text(body_, kInnerLeft, kInfoTop + 2.0f * kLine, TEXT_LEFT,
                     "Races %d, wins %d, podiums %d, last place %d", results.races, results.wins,
                     results.podiums, results.lastPlace);
    } else {
        painter.Text(body_, kInnerLeft, kInfoTop + 2.0f * kLine, TEXT_LEFT, "No races yet");
    }
    char origin[96];
    OriginText(origin, sizeof origin);
    if (lineage == nullptr || lineage->hatched || lineage->cut < 0) {
        // Hatched, or bred before the game kept where the cut fell (a population saved by an
        // older build).
        painter.Text(body_, kInnerLeft, kInfoTop + 3.0f * kLine, TEXT_LEFT, "%s", origin);
    } else {
        // The cut counts the bits taken from parent A at the top of the genome. With 36 bits and a
        // cut of 10 the row reads "Top 10 bits from" A, "lower 26 from" B.
        const int bits = lineage->genomeBitCount;
        char part[64];
        std::snprintf(part, sizeof part, "Top %d bits from", lineage->cut);
        // The returned x is where this part ended; the second part starts there, so the row closes
        // up whatever the length of the names.
        float x = ParentPart(painter, kInnerLeft, kInfoTop + 3.0f * kLine, PanelStyle::kParentA,
                             part, lineage->parentA);
        std::snprintf(part, sizeof part, ", lower %d from", bits - lineage->cut);
        x = ParentPart(painter, x, kInfoTop + 3.0f * kLine, PanelStyle::kParentB, part,
                       lineage->parentB);
        // A negative bit number means that no bit was flipped. The value shown is read from the
        // bug's genome and so is the one after the flip.
        if (lineage->mutatedBit >= 0) {
            painter.Text(body_, kInnerLeft, kInfoTop + 4.0f * kLine, TEXT_LEFT,
                         "Mutation: bit %d flipped to %d", lineage->mutatedBit,
                         record->genome.GetBit(lineage->mutatedBit) ? 1 : 0);
        } else {
            painter.Text(body_, kInnerLeft, kInfoTop + 4.0f * kLine, TEXT_LEFT,
                         "Mutation: no bit flipped");
        }
    }
    DrawBirthCard(painter, lineage, *record, kCardTop);
    painter.Heading(kInnerLeft, kFamilyTop, TEXT_LEFT, "Family");
    DrawTreeLegend(painter, kFamilyTop + painter.HeadingHeight() - painter.SmallHeight());
    DrawTree(painter, kTreeTop);
    DrawExpected(painter, *record, kExpectedTop);
}

// Gives the same limit text that DrawExpected prints, for callers outside the drawing. It is null
// when the bug has no living body or there are no expected times to ask.
const char* BirthCardPanel::ShownLimit() const {
    const DROM_OBJECT* body = view_.BodyOf(shown_);
    const auto* record = body != nullptr ? static_cast<const ZBUGDATA*>(body->userData) : nullptr;
    if (record == nullptr || view_.expected == nullptr) {
        return nullptr;
    }
    return ExpectedText::Limit(view_.expected->Of(*record));
}

// Needs a living bug's data, since the times are worked out from it; without a source of expected
// times the section is left out.
void BirthCardPanel::DrawExpected(PanelPainter& painter, const ZBUGDATA& record, float top) {
    if (view_.expected == nullptr) {
        return;
    }
    const ExpectedTimes& times = view_.expected->Of(record);
    painter.Heading(kInnerLeft, top, TEXT_LEFT, "%s", "Expected race times");
    painter.Text(PanelStyle::kBody, kLeft + kWidth - PanelStyle::kPadding,
                 top + painter.HeadingHeight() - painter.TextHeight(), TEXT_RIGHT, "%s",
                 ExpectedText::Limit(times));
    const float table = top + painter.HeadingHeight() + 2.0f;
    const std::array<std::int32_t, kExpectedColumns> frames{
        times.plain, times.endurance[0], times.endurance[1], times.endurance[2], times.stone};
    const float pitch =
        (kWidth - 2.0f * PanelStyle::kPadding) / static_cast<float>(kExpectedColumns);
    // Centre of a column counted from 0. The endurance heading uses column 2, the middle of
    // columns 1 to 3, and so stands over all three. The order of the frames above must match these
    // headings.
    const auto centreOf = [pitch](float column) { return kInnerLeft + pitch * (column + 0.5f); };
    painter.Text(PanelStyle::kHeading, centreOf(0.0f), table, TEXT_CENTRE, "%s", "Plain");
    painter.Text(PanelStyle::kHeading, centreOf(2.0f), table, TEXT_CENTRE, "%s",
                 "Endurance series");
    painter.Text(PanelStyle::kHeading, centreOf(4.0f), table, TEXT_CENTRE, "%s", "Stone");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const float centre = centreOf(static_cast<float>(i));
        char value[24];
        ExpectedText::TimeWithUnit(value, sizeof value, frames[i]);
        painter.Label(PanelStyle::kBody, centre, table + kLine, TEXT_CENTRE, value);
    }
}

void BirthCardPanel::DrawTreeLegend(PanelPainter& painter, float y) {
    // Living ancestors and dead ones share the tree: a bright bug and a faded one struck
    // through; a click on either shows it. The legend runs right to left from the panel's inner
    // edge.
    const float fade = painter.Fade();
    const float middle = y + painter.SmallHeight() * 0.5f;
    float x = kLeft + kWidth - PanelStyle::kPadding;
    const char* dead = "dead";
    // Each step moves x left by the width of the next item before drawing it, so both words can
    // change length without a fixed position to adjust.
    x -= painter.SmallWidth(dead);
    painter.Small(PanelStyle::kBody, x, y, TEXT_LEFT, "%s", dead);
    x -= kLegendBug + 3.0f;
    painter.SetFade(fade * kDeadFade);
    painter.Bug(x + kLegendBug * 0.5f, middle, kDrawnBit, kLegendBug);
    painter.Line(x + 1.0f, middle, x + kLegendBug - 1.0f, middle, kMutated);
    // Put back before the living sample, which would otherwise be drawn as faint as the dead one.
    painter.SetFade(fade);
    const char* living = "living";
    x -= 12.0f + painter.SmallWidth(living);
    painter.Small(PanelStyle::kBody, x, y, TEXT_LEFT, "%s", living);
    x -= kLegendBug + 3.0f;
    painter.Bug(x + kLegendBug * 0.5f, middle, kDrawnBit, kLegendBug);
}

// Short form for a dead bug, built from the lineage record alone: no age, race results, birth card
// or expected times. The tree is drawn as for a living bug, so one can go on clicking through the
// ancestors.
void BirthCardPanel::DrawRemembered(PanelPainter& painter, const LineageRecord& lineage) {
    painter.Bug(kInnerLeft + 8.0f, kTop + 18.0f, lineage.tint, 18.0f);
    painter.Heading(kInnerLeft + 22.0f, kTop + PanelStyle::kPadding, TEXT_LEFT, "%s",
                    lineage.name.c_str());
    painter.Text(PanelStyle::kBody, kLeft + kWidth - PanelStyle::kPadding, kTop + 12.0f, TEXT_RIGHT,
                 "id %u", lineage.id);
    const std::uint32_t body = PanelStyle::kBody;
    painter.Text(body, kInnerLeft, kInfoTop, TEXT_LEFT, "Generation %d, dead", lineage.generation);
    painter.Text(body, kInnerLeft, kInfoTop + kLine, TEXT_LEFT, "Code %s, bits %09llX",
                 GenomeCode::FromBits(lineage.genomeBits).c_str(),
                 static_cast<unsigned long long>(lineage.genomeBits));
    char origin[96];
    OriginText(origin, sizeof origin);
    painter.Text(body, kInnerLeft, kInfoTop + 2.0f * kLine, TEXT_LEFT, "%s", origin);
    painter.Text(body, kInnerLeft, kInfoTop + 3.0f * kLine, TEXT_LEFT, "%s",
                 "The birth card is kept for living bugs only");
    painter.Heading(kInnerLeft, kFamilyTop, TEXT_LEFT, "Family");
    DrawTree(painter, kTreeTop);
}

// Draws one parent's share of the birth row: a swatch in the parent's colour, the text, a bug in
// its tint and its name. It returns the x just past the name for the next part. The swatch has the
// same colour as the squares that DrawBirthCard paints for that parent's bits.
float BirthCardPanel::ParentPart(PanelPainter& painter, float x, float y, std::uint32_t colour,
                                 const char* text, LineageId parent) {
    const float middle = y + painter.TextHeight() * 0.5f;
    if (text[0] == ',') {
        // The comma stays with the name before it.
        painter.Label(PanelStyle::kBody, x, y, TEXT_LEFT, ",");
        x += painter.TextWidth(", ");
        ++text;
        while (*text == ' ') {
            ++text;
        }
    }
    // Rounded so that the swatch's top lies on a whole unit even when the row's middle does not.
    painter.Fill(x, std::round(middle - kSwatch * 0.5f), kSwatch, kSwatch, colour);
    x += kSwatch + 4.0f;
    painter.Label(PanelStyle::kBody, x, y, TEXT_LEFT, text);
    x += painter.TextWidth(text) + 3.0f;
    const LineageRecord* record = parent != 0 ? view_.lineage->Find(parent) : nullptr;
    painter.Bug(x + kSwatchBug * 0.5f, middle, record != nullptr ? record->tint : kUnknownTint,
                kSwatchBug);
    x += kSwatchBug + 2.0f;
    const char* name = NameOf(*view_.lineage, parent);
    painter.Label(PanelStyle::kBody, x, y, TEXT_LEFT, name);
    return x + painter.TextWidth(name);
}

// Draws the genome as a row of squares with bit 0 at the left, each gene having its label above
// and its raw value and trait below. Lineage may be null: the bug then counts as not bred, which
// keeps every later read of the lineage from happening.
void BirthCardPanel::DrawBirthCard(PanelPainter& painter, const LineageRecord* lineage,
                                   const ZBUGDATA& record, float top) {
    const ZEMA_DATA& genome = record.genome;
    const int bits = genome.totalBits();
    const bool bred = lineage != nullptr && !lineage->hatched;
    const float squares = top + 14.0f;

    int start = 0;
    for (int gene = 0; gene < genome.GeneCount(); ++gene) {
        const int width = genome.GeneWidth(gene);
        // A gene without bits gets no label. Start need not move for it, and BitLeft steps over it
        // as well, so labels and squares stay in line.
        if (width <= 0) {
            continue;
        }
        const float left = BitLeft(genome, start);
        // The last square has no gap after it, so a gene of 4 bits is 4 * 10 - 1 = 39 wide and its
        // centre lies 19.5 from its left edge.
        const float centre = left + (static_cast<float>(width) * kBitPitch - 1.0f) * 0.5f;
        const std::string& name = genome.schema().GeneName(gene);
        painter.Text(PanelStyle::kHeading, centre, top, TEXT_CENTRE, "%s", LabelOf(name));
        painter.Text(PanelStyle::kBody, centre, squares + 13.0f, TEXT_CENTRE, "%d",
                     genome.GeneValueAt(gene));
        const double trait = ZBUG::Trait(&record, name);
        char value[24];
        // Traits with a unit of their own get a matching format; any other gene, colours included,
        // is written as a whole number.
        if (name == "life") {
            UnitText::Clock(value, sizeof value, trait);
        } else if (name == "regeneration") {
            UnitText::Regeneration(value, sizeof value, trait);
        } else if (name == "speed") {
            UnitText::Speed(value, sizeof value, trait);
        } else if (name == "stamina") {
            UnitText::Stamina(value, sizeof value, trait);
        } else {
            UnitText::Whole(value, sizeof value, trait);
        }
        painter.Label(PanelStyle::kBody, centre, squares + 25.0f, TEXT_CENTRE, value);
        start += width;
    }

    for (int k = 0; k < bits; ++k) {
        const float left = BitLeft(genome, k);
        std::uint32_t colour = kDrawnBit;
        // Colour tells which parent a bit came from and filling tells its value: a set bit is
        // solid, a clear one only outlined. Bugs that were not bred have all their bits in grey.
        if (bred) {
            colour = OriginOfBit(*lineage, k) == BitOrigin::kParentA ? PanelStyle::kParentA
                                                                     : PanelStyle::kParentB;
        }
        if (genome.GetBit(k)) {
            painter.Fill(left, squares, kBitSize, kBitSize, colour);
        } else {
            painter.Fill(left, squares, kBitSize, kBitSize, kEmptyBit);
            painter.Outline(left, squares, kBitSize, kBitSize, colour);
        }
        if (bred && k == lineage->mutatedBit) {
            painter.Outline(left - 2.0f, squares - 2.0f, kBitSize + 4.0f, kBitSize + 4.0f,
                            kMutated);
        }
    }
    if (bred && lineage->cut >= 0 && bits > 0) {
        // The cut falls below the first bit taken from parent A.
        const int firstA = std::clamp(bits - lineage->cut, 0, bits);
        float x = 0.0f;
        // At either end there is a square on one side only, so the marker is set just outside the
        // row: before bit 0 when all bits came from A, after the last bit when none did.
        if (firstA == 0) {
            x = BitLeft(genome, 0) - 3.0f;
        } else if (firstA == bits) {
            x = BitLeft(genome, bits - 1) + kBitSize + 2.0f;
        } else {
            x = (BitLeft(genome, firstA - 1) + kBitSize + BitLeft(genome, firstA)) * 0.5f;
        }
        painter.Line(x, squares - 5.0f, x, squares + kBitSize + 4.0f, kCutMarker);
    }
}

// Draws each known ancestor in the box PlaceBox gives it, the same one Update tests for clicks.
// Below that come the note for an empty tree and the back arrow.
void BirthCardPanel::DrawTree(PanelPainter& painter, float /*top*/) {
    const LineageBook::Tree tree = ShownTree();
    const float fade = painter.Fade();
    for (int place = 0; place < LineageBook::kTreePlaces; ++place) {
        const LineageId id = tree[static_cast<std::size_t>(place)];
        if (id == 0) {
            continue;  // unknown: the place stays empty
        }
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        PlaceBox(place, x, y, width, height);
        if (place >= 2) {
            // A line back to the child this ancestor is a parent of.
            float cx = 0.0f;
            float cy = 0.0f;
            float cw = 0.0f;
            float ch = 0.0f;
            // Two places in a column share one child in the column before: 2 and 3 lead to 0, 4
            // and 5 to 1, 12 and 13 to 5. Places 0 and 1 have no line, as their child is the shown
            // bug itself, which is not in the tree.
            PlaceBox((place - 2) / 2, cx, cy, cw, ch);
            painter.Line(cx + cw - 2.0f, cy + ch * 0.5f, x - 2.0f, y + height * 0.5f, kTreeLine);
        }
        const LineageRecord* record = view_.lineage->Find(id);
        const bool alive = view_.BodyOf(id) != nullptr;
        painter.SetFade(alive ? fade : fade * kDeadFade);
        painter.Bug(x + 8.0f, y + 10.0f, record != nullptr ? record->tint : kDrawnBit, 16.0f);
        // An id can outlast its record; the box then shows the bare number and a grey bug.
        if (record != nullptr) {
            painter.Text(PanelStyle::kBody, x + 20.0f, y - 2.0f, TEXT_LEFT, "%s",
                         record->name.empty() ? "?" : record->name.c_str());
            painter.Small(PanelStyle::kBody, x + 20.0f, y + 11.0f, TEXT_LEFT,
                          alive ? "gen %d" : "gen %d, dead", record->generation);
        } else {
            painter.Text(PanelStyle::kBody, x + 20.0f, y, TEXT_LEFT, "id %u", id);
        }
        if (!alive) {
            // Struck through: this ancestor has died.
            painter.Line(x + 1.0f, y + 10.0f, x + 15.0f, y + 10.0f, kMutated);
        }
        // Restored after each ancestor, or the next line and everything drawn after a dead one
        // would be faint as well.
        painter.SetFade(fade);
    }
    char family[96];
    FamilyText(family, sizeof family);
    if (family[0] != '\0') {
        painter.Text(PanelStyle::kBody, kInnerLeft, kTreeTop, TEXT_LEFT, "%s", family);
    }
    // Shown only while there is something to go back to, the same test Update makes before it
    // takes a click there. The text is set against the box's right edge.
    if (!back_.empty()) {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        BackBox(x, y, width, height);
        painter.Text(PanelStyle::kHighlight, x + width, y + 2.0f, TEXT_RIGHT, "%s", kBackText);
    }
}
