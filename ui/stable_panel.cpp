#include "ui/stable_panel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/hge.h"
#include "gfx/hge_font.h"
#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "stable/expected_performance.h"
#include "stable/stable_table.h"
#include "ui/class_emblem.h"
#include "ui/expected_text.h"
#include "ui/key_table.h"
#include "ui/lineage_view.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"
#include "ui/shapes.h"
#include "ui/stable_row_texts.h"
#include "ui/unit_text.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

constexpr float kInnerLeft = StablePanel::kLeft + PanelStyle::kPadding;
constexpr float kHeadingsTop = StablePanel::kTop + 28.0f;
constexpr std::uint32_t kRowHover = 0x40FFFFFF;
constexpr std::uint32_t kRowSelected = 0x30FFFF00;
constexpr std::uint32_t kHeadingSorted = 0xFFFFFF00;
// A row's band starts this far above its text: the highlight and the bug picture reach up
// there.
constexpr float kRowLead = 2.0f;

// Each column's right edge from the panel's inner left; the name column is left-aligned from
// the picture's right.
constexpr float kPictureBox = 14.0f;
constexpr float kNameLeft = 18.0f;
// Room for the body type's widest value under each heading ("104:59", "10.25"); the headings
// are in the small type.
// The expected time stands between the name and the generation; every column from the
// generation on keeps its place on the screen as the panel grew left to make room for it.
constexpr std::array<float, kStableColumnCount> kRightEdge{
    96.0f, 148.0f, 176.0f, 224.0f, 264.0f, 300.0f, 342.0f, 396.0f, 438.0f, 472.0f, 506.0f};

// The widest a name may be, clear of the generation's numbers.
constexpr float kNameWidth = 78.0f;

// The hovered row's note of its expected races: a box just under the row (over it when the
// row is near the panel's foot), its lines in the body type.
constexpr float kNotePadding = 6.0f;
constexpr float kNoteGap = 2.0f;

// The name, or as much of it as fits in the column followed by "..", into `out` (a name the
// player chose may be wider than those the game gives).
void FitName(const PanelPainter& painter, const std::string& name, char* out, std::size_t size) {
    std::snprintf(out, size, "%s", name.c_str());
    if (painter.TextWidth(out) <= kNameWidth) {
        return;
    }
    for (std::size_t length = std::strlen(out); length > 0; --length) {
        std::snprintf(out, size, "%.*s..", static_cast<int>(length - 1), name.c_str());
        if (painter.TextWidth(out) <= kNameWidth) {
            return;
        }
    }
}

float ColumnLeft(int column) {
    return column == 0 ? 0.0f : kRightEdge[static_cast<std::size_t>(column - 1)];
}

// Fills the fields of a row that change while a bug lives.
void ReadChanging(StableRow& row, const ZBUGDATA& record, const BugIdentity& bug) {
    row.generation = record.generation;
    row.life = record.life;
    row.wins = bug.results.wins;
    row.races = bug.results.races;
    row.bestTime = static_cast<float>(bug.results.bestTime);
}

}  // namespace

int StablePanel::ToggleKey() const {
    return KeyTable::KeyOf(KeyAction::Stable);
}

int StablePanel::VisibleRows() const {
    return std::max(
        static_cast<int>((kTop + Height() - PanelStyle::kPadding - kRowsTop) / kRowHeight), 0);
}

bool StablePanel::Covers(float screenX, float screenY) const {
    const float x = place_.LayoutX(screenX);
    const float y = place_.LayoutY(screenY);
    return x >= kLeft && x < kLeft + kWidth && y >= kTop && y < kTop + Height();
}

void StablePanel::Opened() {
    Refresh();
    shownCount_ = 0;
}

void StablePanel::Closed() {
    view_.highlighted = 0;
    shownCount_ = 0;
}

void StablePanel::Refresh() {
    StableTable& table = *view_.table;
    const BugRegistry& registry = *view_.registry;
    // Listed rows are updated where they stand; only a new bug's row is built aside.
    table.BeginRefresh();
    for (const std::uint32_t id : registry.Living()) {
        const BugIdentity* bug = registry.Find(id);
        // The body straight from the identity found: one lookup by id, not two.
        const DROM_OBJECT* body =
            bug != nullptr && bug->alive ? view_.scene->Lookup(bug->body) : nullptr;
        const auto* record =
            body != nullptr ? static_cast<const ZBUGDATA*>(body->userData) : nullptr;
        if (bug == nullptr || record == nullptr) {
            continue;
        }
        StableRow* listed = table.Touch(id);
        StableRow& row = listed != nullptr ? *listed : fresh_;
        if (listed == nullptr || row.genomeBits != bug->genomeBits) {
            row.id = id;
            row.name = bug->name;
            row.genomeBits = bug->genomeBits;
            row.power = ZBUG::Trait(record, "power");
            row.mass = ZBUG::Trait(record, "mass");
            row.speed = ZBUG::Trait(record, "speed");
            row.stamina = ZBUG::Trait(record, "stamina");
            row.regeneration = ZBUG::Trait(record, "regeneration");
            row.expectedKnown = view_.expected != nullptr;
            row.expected = row.expectedKnown ? view_.expected->Of(*record) : ExpectedTimes{};
        }
        row.tint = body->tint;
        ReadChanging(row, *record, *bug);
        if (listed == nullptr) {
            table.Add(fresh_);
        }
    }
    table.FinishRefresh();
    table.ClampFirstRow(VisibleRows());
}

void StablePanel::Update() {
    HGE& engine = *view_.engine;
    StableTable& table = *view_.table;
    Refresh();

    const int rows = VisibleRows();
    table.Scroll(-engine.Input_GetMouseWheel() * kWheelRows, rows);
    if (engine.Input_KeyDown(HGE_KEY_UP)) {
        table.Scroll(-1, rows);
    }
    if (engine.Input_KeyDown(HGE_KEY_DOWN)) {
        table.Scroll(1, rows);
    }

    float screenX = 0.0f;
    float screenY = 0.0f;
    engine.Input_GetMousePos(&screenX, &screenY);
    const bool clicked = engine.Input_KeyDown(HGE_KEY_LBUTTON);
    view_.highlighted = 0;
    if (!Covers(screenX, screenY)) {
        return;
    }
    const float x = place_.LayoutX(screenX);
    const float y = place_.LayoutY(screenY);
    const float column = x - kInnerLeft;
    if (y >= kHeadingsTop && y < kRowsTop) {
        for (int c = 0; c < kStableColumnCount; ++c) {
            if (clicked && column >= ColumnLeft(c) &&
                column < kRightEdge[static_cast<std::size_t>(c)]) {
                table.ClickColumn(static_cast<StableColumn>(c));
            }
        }
        return;
    }
    if (y < kRowsTop) {
        return;
    }
    // The pointer is over a row the player saw in the last frame: the click goes to that bug
    // if it still lives in the same body, and is dropped if the list changed under it (a load
    // in this frame), never given to whatever stands at that place now.
    const auto place = static_cast<std::size_t>((y - kRowsTop) / kRowHeight);
    if (place >= shownCount_ || static_cast<int>(place) >= rows) {
        return;
    }
    const ShownRow& seen = shown_[place];
    const BugIdentity* bug = view_.registry->Find(seen.id);
    if (bug == nullptr || !bug->alive || bug->body.serial() != seen.body) {
        return;
    }
    view_.highlighted = seen.id;
    if (clicked) {
        view_.selected = view_.highlighted;
    }
}

void StablePanel::Draw(PanelPainter& painter) {
    painter.Anchor(kLeft + kWidth, kTop);
    place_ = painter.Place();
    const StableTable& table = *view_.table;
    const int first = table.firstRow();
    const int last = std::min(static_cast<int>(table.rows().size()), first + VisibleRows());
    // The backdrop goes down in bands, each just before what is drawn on it: the frame's pixels
    // under a row are then still at hand when its texts are blended in, instead of being
    // fetched a second time for every glyph. The pixels are those of one backdrop.
    const float rowsTop = kRowsTop - kRowLead;
    texts_.resize(static_cast<std::size_t>(VisibleRows()));
    shown_.resize(texts_.size());
    shownCount_ = 0;
    painter.Backdrop(kLeft, kTop, kWidth, rowsTop - kTop);
    painter.Heading(kInnerLeft, kTop + PanelStyle::kPadding, TEXT_LEFT, "Stable");
    ClassEmblem::DrawInStable(painter, kInnerLeft + painter.HeadingWidth("Stable") + 10.0f,
                              kTop + PanelStyle::kPadding + 2.0f);
    // The units of the columns, the same in every panel.
    painter.Small(PanelStyle::kBody, kLeft + kWidth - PanelStyle::kPadding, kTop + 12.0f,
                  TEXT_RIGHT, "%zu living bugs   life %s, speed %s, regen %s, best and expected %s",
                  table.rows().size(), UnitText::kClockUnit, UnitText::kSpeedUnit,
                  UnitText::kRegenerationUnit, UnitText::kSecondsUnit);

    for (int c = 0; c < kStableColumnCount; ++c) {
        const auto column = static_cast<StableColumn>(c);
        const bool sorted = column == table.sortBy();
        const std::uint32_t colour = sorted ? kHeadingSorted : PanelStyle::kHeading;
        const char* mark = sorted ? (table.descending() ? "-" : "+") : "";
        const std::string_view heading = StableColumnHeading(column);
        if (c == 0) {
            painter.Small(colour, kInnerLeft + kNameLeft, kHeadingsTop, TEXT_LEFT, "%.*s%s",
                          static_cast<int>(heading.size()), heading.data(), mark);
        } else {
            painter.Small(colour, kInnerLeft + kRightEdge[static_cast<std::size_t>(c)],
                          kHeadingsTop, TEXT_RIGHT, "%s%.*s", mark,
                          static_cast<int>(heading.size()), heading.data());
        }
    }
    painter.Line(kInnerLeft, kRowsTop - 3.0f, kLeft + kWidth - PanelStyle::kPadding,
                 kRowsTop - 3.0f, PanelStyle::Faded(PanelStyle::kBody, 0.5f));

    for (int i = first; i < last; ++i) {
        const StableRow& row = table.rows()[static_cast<std::size_t>(i)];
        const float y = kRowsTop + static_cast<float>(i - first) * kRowHeight;
        painter.Backdrop(kLeft, y - kRowLead, kWidth, kRowHeight);
        if (row.id == view_.highlighted || row.id == view_.selected) {
            painter.Fill(kInnerLeft, y - kRowLead, kWidth - 2.0f * PanelStyle::kPadding, kRowHeight,
                         row.id == view_.highlighted ? kRowHover : kRowSelected);
        }
        painter.Bug(kInnerLeft + kPictureBox * 0.5f, y + 5.0f, row.tint, kPictureBox);
        const BugIdentity* bug = view_.registry->Find(row.id);
        shown_[shownCount_++] = ShownRow{row.id, bug != nullptr ? bug->body.serial() : 0};
        StableRowTexts& texts = texts_[static_cast<std::size_t>(i - first)];
        texts.Update(row);
        const std::uint32_t body = PanelStyle::kBody;
        char name[80];
        FitName(painter, row.name, name, sizeof name);
        painter.Label(body, kInnerLeft + kNameLeft, y, TEXT_LEFT, name);
        for (int c = 1; c < kStableColumnCount; ++c) {
            painter.Label(body, kInnerLeft + kRightEdge[static_cast<std::size_t>(c)], y, TEXT_RIGHT,
                          texts.Text(static_cast<StableColumn>(c)));
        }
    }
    const float rowsBottom = rowsTop + static_cast<float>(last - first) * kRowHeight;
    painter.Backdrop(kLeft, rowsBottom, kWidth, kTop + Height() - rowsBottom);
    const int hovered = view_.highlighted != 0 ? table.IndexOf(view_.highlighted) : -1;
    if (hovered >= first && hovered < last) {
        DrawNote(painter, table.rows()[static_cast<std::size_t>(hovered)],
                 kRowsTop + static_cast<float>(hovered - first) * kRowHeight);
    }
    painter.Border(kLeft, kTop, kWidth, Height());
}

const char* StablePanel::HoveredLimit() const {
    const int at = view_.highlighted != 0 ? view_.table->IndexOf(view_.highlighted) : -1;
    if (at < 0) {
        return nullptr;
    }
    const StableRow& row = view_.table->rows()[static_cast<std::size_t>(at)];
    return row.expectedKnown ? ExpectedText::Limit(row.expected) : nullptr;
}

void StablePanel::NoteLines(const StableRow& row, NoteText& note) {
    std::snprintf(note[0].data(), note[0].size(), "%s: %s", row.name.c_str(),
                  ExpectedText::Limit(row.expected));
    char plain[16];
    char series[3][16];
    char stone[16];
    ExpectedText::TimeWithUnit(plain, sizeof plain, row.expected.plain);
    for (std::size_t i = 0; i < row.expected.endurance.size(); ++i) {
        ExpectedText::TimeWithUnit(series[i], sizeof series[i], row.expected.endurance[i]);
    }
    ExpectedText::TimeWithUnit(stone, sizeof stone, row.expected.stone);
    std::snprintf(note[1].data(), note[1].size(), "plain %s, stone %s", plain, stone);
    std::snprintf(note[2].data(), note[2].size(), "endurance %s / %s / %s", series[0], series[1],
                  series[2]);
}

void StablePanel::DrawNote(PanelPainter& painter, const StableRow& row, float rowY) {
    if (!row.expectedKnown) {
        return;
    }
    NoteLines(row, note_);
    const float line = painter.BodyHeight();
    float width = 0.0f;
    for (const auto& text : note_) {
        width = std::max(width, painter.BodyWidth(text.data()));
    }
    width += 2.0f * kNotePadding;
    const float height = static_cast<float>(note_.size()) * line + 2.0f * kNotePadding;
    const float panelRight = kLeft + kWidth - PanelStyle::kPadding;
    const float left = std::max(kInnerLeft, std::min(kInnerLeft + kNameLeft, panelRight - width));
    const float below = rowY - kRowLead + kRowHeight + kNoteGap;
    const float panelBottom = kTop + Height() - PanelStyle::kPadding;
    const float top = below + height <= panelBottom ? below : rowY - kRowLead - kNoteGap - height;
    painter.Backdrop(left, top, width, height);
    painter.Outline(left, top, width, height, PanelStyle::kBody);
    for (std::size_t i = 0; i < note_.size(); ++i) {
        painter.Body(i == 0 ? PanelStyle::kHeading : PanelStyle::kBody, left + kNotePadding,
                     top + kNotePadding + static_cast<float>(i) * line, TEXT_LEFT, note_[i].data());
    }
}
