/*
 * Shows the saved populations as a scrolling table and turns a key or a click into one pending
 * choice, which the owner collects with TakeChoice. Update moves selected_, records choice_ and
 * then shifts first_, the top row of the visible window; Draw prints that window. Draw also stores
 * the anchor and scale it used in place_, and RowAt and Covers read the pointer through it, so hit
 * tests match the panel as last drawn.
 */
#include "ui/save_list_panel.h"

#include <algorithm>
#include <utility>

#include "engine/hge.h"
#include "gfx/hge_font.h"
#include "ui/key_table.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"

namespace {

constexpr float kTitleHeight = 40.0f;
constexpr std::uint32_t kRowSelected = 0x40FFFFFF;
constexpr float kPictureBox = 14.0f;
// Column edges from the panel's inner left.
constexpr float kMarkLeft = 0.0f;
constexpr float kTimeLeft = 14.0f;
constexpr float kBugsRight = 200.0f;
constexpr float kGenerationRight = 260.0f;
// The picture's box is 14 wide and ends at 300, two units before the best bug's name.
constexpr float kPictureLeft = 286.0f;
constexpr float kBestLeft = 302.0f;

}  // namespace

void SaveListPanel::SetRows(std::vector<Row> rows) {
    rows_ = std::move(rows);
    // Old positions could lie past the end of the new list, and an old choice would mean another
    // save.
    selected_ = 0;
    first_ = 0;
    choice_.reset();
}

void SaveListPanel::Opened() {
    // A choice left over from the last time must not load now; the selected row and the scroll
    // position stay.
    choice_.reset();
}

float SaveListPanel::Height() const {
    const std::size_t shown = std::min<std::size_t>(rows_.size(), kShownRows);
    // Counts at least one row, for the line shown when the list is empty, and one more for the
    // hint at the bottom: 3 saves take 4 row heights.
    return kTitleHeight + static_cast<float>(std::max<std::size_t>(shown, 1) + 1) * kRowHeight +
           2.0f * PanelStyle::kPadding;
}

float SaveListPanel::CentreY() const {
    // The middle of the band between header and footer: on a screen 600 high, (28 + 600 - 24) / 2
    // = 302.
    return (PanelStyle::kClearTop + screenHeight_ - PanelStyle::kClearBottom) * 0.5f;
}

float SaveListPanel::Top() const {
    return CentreY() - Height() * 0.5f;
}

std::optional<std::size_t> SaveListPanel::RowAt(float screenX, float screenY) const {
    const float x = place_.LayoutX(screenX);
    const float y = place_.LayoutY(screenY);
    const float top = Top() + PanelStyle::kPadding + kTitleHeight;
    // Points above the first row must leave here, as a negative offset cannot be converted to an
    // unsigned row below.
    if (x < Left() || x >= Left() + kWidth || y < top) {
        return std::nullopt;
    }
    // Counts from the scrolled top: with first_ at 5, a point 2.5 rows down is row 7.
    const std::size_t row = first_ + static_cast<std::size_t>((y - top) / kRowHeight);
    // The lowest row height inside the padding belongs to the hint, so a click there picks
    // nothing.
    if (y >= Top() + Height() - PanelStyle::kPadding - kRowHeight || row >= rows_.size() ||
        row >= first_ + kShownRows) {
        return std::nullopt;
    }
    return row;
}

void SaveListPanel::Update() {
    if (engine_ == nullptr || rows_.empty()) {
        return;
    }
    const KeyBinding& pick = KeyTable::Of(KeyAction::PickSave);
    // The selection stops at either end instead of wrapping; the test also keeps the unsigned
    // index from going below 0.
    if (engine_->Input_KeyDown(pick.key) && selected_ > 0) {
        --selected_;
    }
    if (engine_->Input_KeyDown(pick.otherKey) && selected_ + 1 < rows_.size()) {
        ++selected_;
    }
    float x = 0.0f;
    float y = 0.0f;
    engine_->Input_GetMousePos(&x, &y);
    if (engine_->Input_KeyDown(HGE_KEY_LBUTTON)) {
        if (const std::optional<std::size_t> row = RowAt(x, y)) {
            selected_ = *row;
            choice_ = *row;
        }
    }
    // Read after the arrows and the click, so it takes the row selected in this same frame.
    if (engine_->Input_KeyDown(KeyTable::KeyOf(KeyAction::LoadPicked))) {
        choice_ = selected_;
    }
    // Keep the chosen row in view.
    if (selected_ < first_) {
        first_ = selected_;
    } else if (selected_ >= first_ + kShownRows) {
        // Scrolls just far enough to make the selected row the last one visible: if 10 rows
        // fitted, selecting row 12 would set first_ to 3.
        first_ = selected_ + 1 - kShownRows;
    }
}

std::optional<std::size_t> SaveListPanel::TakeChoice() {
    // Empties choice_ as it is read, so one pick is handed over once.
    return std::exchange(choice_, std::nullopt);
}

void SaveListPanel::Draw(PanelPainter& painter) {
    // Larger scales grow out from the panel's middle.
    painter.Anchor(screenWidth_ * 0.5f, CentreY());
    // Kept for the next Update and Covers, which get the pointer in screen pixels.
    place_ = painter.Place();
    const float left = Left();
    const float top = Top();
    const float pad = PanelStyle::kPadding;
    painter.Panel(left, top, kWidth, Height());
    const float x = left + pad;
    float y = top + pad;
    painter.Heading(left + kWidth * 0.5f, y, TEXT_CENTRE, "Saved populations");
    y += painter.HeadingHeight() + 4.0f;
    painter.Text(PanelStyle::kBody, x + kTimeLeft, y, TEXT_LEFT, "Saved (UTC)");
    painter.Text(PanelStyle::kBody, x + kBugsRight, y, TEXT_RIGHT, "Bugs");
    painter.Text(PanelStyle::kBody, x + kGenerationRight, y, TEXT_RIGHT, "Gen.");
    painter.Text(PanelStyle::kBody, x + kBestLeft, y, TEXT_LEFT, "Best bug");
    y = top + pad + kTitleHeight;
    if (rows_.empty()) {
        painter.Text(PanelStyle::kBody, x, y, TEXT_LEFT, "No saved population");
        return;
    }
    painter.Text(PanelStyle::kBody, left + kWidth * 0.5f, top + Height() - pad - kRowHeight + 4.0f,
                 TEXT_CENTRE, "Up and Down choose, Enter or a click loads, Escape closes");
    const std::size_t last = std::min(rows_.size(), first_ + kShownRows);
    for (std::size_t i = first_; i < last; ++i) {
        const Row& row = rows_[i];
        if (i == selected_) {
            // One unit in from each side, so the bar does not paint over the border.
            painter.Fill(left + 1.0f, y - 2.0f, kWidth - 2.0f, kRowHeight, kRowSelected);
        }
        const std::uint32_t colour = i == selected_ ? PanelStyle::kHeading : PanelStyle::kBody;
        if (row.thisLine) {
            painter.Text(PanelStyle::kHighlight, x + kMarkLeft, y, TEXT_LEFT, "*");
        }
        painter.Text(colour, x + kTimeLeft, y, TEXT_LEFT, "%s", row.time.c_str());
        painter.Text(colour, x + kBugsRight, y, TEXT_RIGHT, "%zu", row.bugs);
        painter.Text(colour, x + kGenerationRight, y, TEXT_RIGHT, "%d", row.generation);
        if (!row.best.empty()) {
            // Centred on the row's highlight bar, which starts 2 units above the text.
            painter.Bug(x + kPictureLeft + kPictureBox * 0.5f, y + kRowHeight * 0.5f - 2.0f,
                        row.bestTint, kPictureBox);
            painter.Text(colour, x + kBestLeft, y, TEXT_LEFT, "%s", row.best.c_str());
        }
        y += kRowHeight;
    }
}

bool SaveListPanel::Covers(float screenX, float screenY) const {
    const float x = place_.LayoutX(screenX);
    const float y = place_.LayoutY(screenY);
    // The right and bottom edges are outside, as they are for the filled box.
    return x >= Left() && x < Left() + kWidth && y >= Top() && y < Top() + Height();
}
