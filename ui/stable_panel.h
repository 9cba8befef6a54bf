// StablePanel: the stable (Tab): a list of every living bug on the right of the playfield, one
// row each, sorted by the clicked column, scrolled with the wheel and the arrow keys. The row
// under the pointer tells the bug's expected race times and what holds it back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stable/stable_row.h"
#include "ui/overlay.h"
#include "ui/panel_place.h"
#include "ui/stable_row_texts.h"

struct LineageView;

class StablePanel : public Overlay {
  public:
    static constexpr float kLeft = 432.0f;
    static constexpr float kTop = 28.0f;
    static constexpr float kWidth = 524.0f;
    static constexpr float kHeight = 900.0f;
    static constexpr float kRowHeight = 16.0f;
    // Where the first row starts, below the title and the column headings.
    static constexpr float kRowsTop = kTop + 48.0f;
    // Rows scrolled by one notch of the wheel.
    static constexpr int kWheelRows = 3;

    explicit StablePanel(LineageView& view) : view_(view) {}

    const char* Name() const override { return "stable"; }
    int ToggleKey() const override;
    void Opened() override;
    void Closed() override;
    void Update() override;
    void Draw(PanelPainter& painter) override;
    bool Covers(float x, float y) const override;

    // The panel's height in its own units at the interface scale it was last drawn at: it
    // keeps to the room between the header and the footer, and the larger the scale, the
    // fewer the rows.
    float Height() const { return kHeight / place_.scale; }
    // Rows that fit in the panel.
    int VisibleRows() const;
    // Reads the living bugs into the list (traits are read again only for a changed genome).
    void Refresh();
    // What holds back the bug of the row under the pointer ("limited by top speed"); null when
    // no row is hovered or its expected times are not known.
    const char* HoveredLimit() const;
    // The lines of a row's note: its name and what holds it back, its expected plain and stone
    // times, and its times in the first three races of an endurance series.
    using NoteText = std::array<std::array<char, 96>, 3>;
    static void NoteLines(const StableRow& row, NoteText& note);

  private:
    // The hovered row's note, beside the row drawn at `rowY`.
    void DrawNote(PanelPainter& painter, const StableRow& row, float rowY);

    LineageView& view_;
    // Where it was last drawn: docked to the top right corner, growing left and down.
    PanelPlace place_{kLeft + kWidth, kTop, 1.0f};
    // A new bug's row, built before the table takes a copy (kept to reuse its memory).
    StableRow fresh_;
    // The texts of the rows in view, one for each place in the panel.
    std::vector<StableRowTexts> texts_;
    // The bugs of the rows as last drawn, place by place: what the player saw and clicks on.
    // A bug is known by its id and its body, so a population loaded since (whose ids may be the
    // same) never takes a click meant for another.
    struct ShownRow {
        std::uint32_t id = 0;
        std::uint64_t body = 0;
    };
    std::vector<ShownRow> shown_;
    std::size_t shownCount_ = 0;
    NoteText note_{};
};
