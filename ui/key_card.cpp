#include "ui/key_card.h"

#include <algorithm>
#include <iterator>

#include "engine/hge.h"
#include "gfx/hge_font.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"

namespace {

constexpr KeyCard::Row kRows[] = {
    {"Breeding and races", nullptr},
    {"N", "New population"},
    {"R", "Start or stop a race"},
    {"E (hold)", "Endurance races, one after another"},
    {"W", "Start or stop a rolling-stone race (at most 30 bugs)"},
    {"Pointer", "Over a bug: its properties, and circles around its parents"},
    {"Drag", "Move a bug; drop it on another bug to breed a child"},
    {"Right click", "Delete the bug under the pointer"},
    {"Ctrl+C", "Copy the hovered bug's genome code"},
    {"Ctrl+V", "Hatch a bug from a genome code"},
    {"Views", nullptr},
    {"F1", "This key card"},
    {"Tab", "Stable: the living bugs"},
    {"I", "Inspector: birth card and family tree"},
    {"G", "Graphs of the population over time"},
    {"L", "Labels and life bars on or off"},
    {"F11", "Full screen on or off"},
    {"Escape", "Close the open panel"},
    {"Time", nullptr},
    {"P, Space", "Pause and resume"},
    {"+ / -", "Game speed 1x, 2x, 4x, 8x"},
    {"Sound", nullptr},
    {"M", "Sound off and on"},
    {"Shift+M", "Garden ambience off and on"},
    {"[ / ]", "Volume down / up, in steps of 10%"},
    {"Files", nullptr},
    {"F5", "Save the population"},
    {"F9", "Load the population"},
    {"F12", "Save a screenshot"},
    {"Ctrl+S", "Save the statistics as CSV in the state folder"},
};

constexpr float kRowGap = 4.0f;
constexpr float kGroupGap = 6.0f;
constexpr float kColumnGap = 16.0f;

}  // namespace

const KeyCard::Row* KeyCard::Rows(int& count) {
    count = static_cast<int>(std::size(kRows));
    return kRows;
}

int KeyCard::ToggleKey() const {
    return HGE_KEY_F1;
}

void KeyCard::Measure(PanelPainter& painter) {
    const float pad = PanelStyle::kPadding;
    float keyWidth = 0.0f;
    float doesWidth = 0.0f;
    float height = painter.HeadingHeight() + kGroupGap;  // the title
    for (const Row& row : kRows) {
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
    for (const Row& row : kRows) {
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
