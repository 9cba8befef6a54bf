/*
 * Builds its rows once from the key table and lays them out on demand: Draw calls Measure when the
 * painter's scale percent differs from the one last measured. Sizes and positions are kept in
 * unscaled layout units, which the painter enlarges about an anchor point. Measure decides whether
 * the list is cut and how far it may scroll; Update moves the first row within that limit, and
 * Draw records the end row and the placement that Covers uses to map the pointer back.
 */
#include "ui/key_card.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/hge.h"
#include "gfx/hge_font.h"
#include "ui/key_table.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"

namespace {

constexpr float kRowGap = 4.0f;
constexpr float kGroupGap = 6.0f;
constexpr float kColumnGap = 16.0f;
constexpr float kKeyIndent = 8.0f;
constexpr int kWheelRows = 3;
constexpr const char* kMoreHint = "Wheel or Up / Down: more keys";

}  // namespace

KeyCard::KeyCard(float width, float height, HGE* input)
    : screenWidth_(width), screenHeight_(height), engine_(input) {
    // A heading before each group, then its keys, all in the key table's order.
    const KeyBinding* previous = nullptr;
    // The rows keep the table's own text pointers. A heading appears whenever the group changes,
    // so a group split in the table would get two headings.
    for (const KeyBinding& binding : KeyTable::All()) {
        if (previous == nullptr || previous->group != binding.group) {
            rows_.push_back(Row{KeyTable::GroupName(binding.group), nullptr});
        }
        previous = &binding;
        rows_.push_back(Row{binding.label, binding.does});
    }
}

int KeyCard::ToggleKey() const {
    return KeyTable::KeyOf(KeyAction::KeyCard);
}

// Draw must advance y by exactly these amounts, or the rows that Measure counted would no longer
// match the rows drawn.
float KeyCard::RowHeight(const PanelPainter& painter, const Row& row) const {
    // A group's heading is body type in white, a step below the card's title.
    return row.does == nullptr ? kGroupGap + painter.TextHeight() + kRowGap
                               : painter.TextHeight() + kRowGap;
}

void KeyCard::Measure(PanelPainter& painter) {
    const float pad = PanelStyle::kPadding;
    float keyWidth = 0.0f;
    float doesWidth = 0.0f;
    float rowsHeight = 0.0f;
    for (const Row& row : rows_) {
        if (row.does != nullptr) {
            keyWidth = std::max(keyWidth, painter.TextWidth(row.key));
            doesWidth = std::max(doesWidth, painter.TextWidth(row.does));
        }
        rowsHeight += RowHeight(painter, row);
    }
    keyColumn_ = keyWidth + kColumnGap;
    // Keys sit a step in from their group's heading; the longest description keeps a whole
    // step clear of the right border.
    width_ =
        std::max(kKeyIndent + keyColumn_ + doesWidth + kKeyIndent, painter.HeadingWidth("Keys")) +
        2.0f * pad;
    const float title = painter.HeadingHeight() + kGroupGap;
    // The room between the header and the footer, in the card's own units.
    const float room =
        (screenHeight_ - PanelStyle::kClearTop - PanelStyle::kClearBottom) / painter.Scale();
    const float full = title + rowsHeight + 2.0f * pad;
    cut_ = full > room;
    height_ = cut_ ? std::floor(room) : full;
    // How far the list may move: from the end back, as many rows as fill the card.
    lastFirst_ = 0;
    // Walks back from the last row while rows still fit above the hint line. With 12 rows of 20
    // units and room for 100, five fit and the last allowed first row is 7, so scrolling never
    // leaves blank space at the end.
    if (cut_) {
        const float rowsRoom = height_ - 2.0f * pad - title - painter.SmallHeight() - kRowGap;
        float filled = 0.0f;
        int first = static_cast<int>(rows_.size());
        while (first > 0 && filled + RowHeight(painter, rows_[first - 1]) <= rowsRoom) {
            --first;
            filled += RowHeight(painter, rows_[first]);
        }
        lastFirst_ = first;
    }
    // A change of scale can lower the limit, so an earlier scroll position is pulled back into
    // range.
    first_ = std::clamp(first_, 0, lastFirst_);
    const float centreY = (PanelStyle::kClearTop + screenHeight_ - PanelStyle::kClearBottom) * 0.5f;
    left_ = (screenWidth_ - width_) * 0.5f;
    top_ = centreY - height_ * 0.5f;
    measuredAt_ = painter.ScalePercent();
}

void KeyCard::Update() {
    // Before the first Draw nothing is measured and cut_ is still false, so early input is
    // ignored.
    if (engine_ == nullptr || !cut_) {
        return;
    }
    // A positive wheel reading moves towards the start of the list, three rows for each unit.
    int move = -engine_->Input_GetMouseWheel() * kWheelRows;
    if (engine_->Input_KeyDown(HGE_KEY_UP)) {
        --move;
    }
    if (engine_->Input_KeyDown(HGE_KEY_DOWN)) {
        ++move;
    }
    first_ = std::clamp(first_ + move, 0, lastFirst_);
}

void KeyCard::Draw(PanelPainter& painter) {
    if (measuredAt_ != painter.ScalePercent()) {
        Measure(painter);
    }
    // Larger scales grow out from the middle of the room between the header and the footer.
    painter.Anchor(screenWidth_ * 0.5f,
                   (PanelStyle::kClearTop + screenHeight_ - PanelStyle::kClearBottom) * 0.5f);
    // Taken after Anchor, so that Covers tests the pointer against the placement this frame is
    // drawn with.
    place_ = painter.Place();
    const float pad = PanelStyle::kPadding;
    painter.Panel(left_, top_, width_, height_);
    const float x = left_ + pad;
    float y = top_ + pad;
    painter.Heading(left_ + width_ * 0.5f, y, TEXT_CENTRE, "Keys");
    y += painter.HeadingHeight() + kGroupGap;
    const float rowsBottom = top_ + height_ - pad - (cut_ ? painter.SmallHeight() + kRowGap : 0.0f);
    end_ = first_;
    for (int i = first_; i < static_cast<int>(rows_.size()); ++i) {
        const Row& row = rows_[static_cast<std::size_t>(i)];
        // Measure adds row heights from the end and this loop from the top; half a unit of slack
        // keeps float rounding from dropping the last row that fits.
        if (y + RowHeight(painter, row) > rowsBottom + 0.5f) {
            break;
        }
        end_ = i + 1;
        if (row.does == nullptr) {
            y += kGroupGap;
            painter.Text(PanelStyle::kHeading, x, y, TEXT_LEFT, "%s", row.key);
            y += painter.TextHeight() + kRowGap;
            continue;
        }
        painter.Text(PanelStyle::kHeading, x + kKeyIndent, y, TEXT_LEFT, "%s", row.key);
        painter.Text(PanelStyle::kBody, x + kKeyIndent + keyColumn_, y, TEXT_LEFT, "%s", row.does);
        y += painter.TextHeight() + kRowGap;
    }
    if (cut_) {
        // Both counts include the group headings, not just the keys.
        painter.Small(PanelStyle::kBody, left_ + width_ * 0.5f, rowsBottom + kRowGap, TEXT_CENTRE,
                      "%s (%d of %d rows)", kMoreHint, end_ - first_,
                      static_cast<int>(rows_.size()));
    }
}

bool KeyCard::Covers(float x, float y) const {
    if (measuredAt_ == 0) {
        return false;
    }
    const float lx = place_.LayoutX(x);
    const float ly = place_.LayoutY(y);
    return lx >= left_ && lx < left_ + width_ && ly >= top_ && ly < top_ + height_;
}
