#include "ui/key_card.h"

#include <algorithm>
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

}  // namespace

KeyCard::KeyCard(float width, float height) : screenWidth_(width), screenHeight_(height) {
    // A heading before each group, then its keys, all in the key table's order.
    const KeyBinding* previous = nullptr;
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

void KeyCard::Measure(PanelPainter& painter) {
    const float pad = PanelStyle::kPadding;
    float keyWidth = 0.0f;
    float doesWidth = 0.0f;
    float height = painter.HeadingHeight() + kGroupGap;  // the title
    for (const Row& row : rows_) {
        if (row.does == nullptr) {
            height += kGroupGap + painter.HeadingHeight();
        } else {
            keyWidth = std::max(keyWidth, painter.TextWidth(row.key));
            doesWidth = std::max(doesWidth, painter.TextWidth(row.does));
            height += painter.TextHeight() + kRowGap;
        }
    }
    keyColumn_ = keyWidth + kColumnGap;
    width_ = std::max(keyColumn_ + doesWidth, painter.HeadingWidth("Keys")) + 2.0f * pad;
    height_ = height + 2.0f * pad;
    left_ = (screenWidth_ - width_) * 0.5f;
    top_ = (screenHeight_ - height_) * 0.5f;
    measured_ = true;
}

void KeyCard::Draw(PanelPainter& painter) {
    if (!measured_) {
        Measure(painter);
    }
    const float pad = PanelStyle::kPadding;
    painter.Panel(left_, top_, width_, height_);
    const float x = left_ + pad;
    float y = top_ + pad;
    painter.Heading(left_ + width_ * 0.5f, y, TEXT_CENTRE, "Keys");
    y += painter.HeadingHeight() + kGroupGap;
    for (const Row& row : rows_) {
        if (row.does == nullptr) {
            y += kGroupGap;
            painter.Heading(x, y, TEXT_LEFT, "%s", row.key);
            y += painter.HeadingHeight();
            continue;
        }
        painter.Text(PanelStyle::kHeading, x, y, TEXT_LEFT, "%s", row.key);
        painter.Text(PanelStyle::kBody, x + keyColumn_, y, TEXT_LEFT, "%s", row.does);
        y += painter.TextHeight() + kRowGap;
    }
}

bool KeyCard::Covers(float x, float y) const {
    return measured_ && x >= left_ && x < left_ + width_ && y >= top_ && y < top_ + height_;
}
