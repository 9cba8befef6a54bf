// BirthCardPanel: the inspector (I): a panel docked at the left of the playfield that shows
// the hovered bug, or the selected one when none is hovered: its name, id, generation, genome
// and records, its birth card (where every bit came from) and its family tree.
#pragma once

#include <cstdint>

#include "stable/lineage_book.h"
#include "ui/overlay.h"
#include "ui/panel_place.h"

struct LineageRecord;
struct LineageView;
class ZBUGDATA;

class BirthCardPanel : public Overlay {
  public:
    static constexpr float kLeft = 4.0f;
    static constexpr float kTop = 28.0f;
    static constexpr float kWidth = 412.0f;
    static constexpr float kHeight = 392.0f;

    explicit BirthCardPanel(LineageView& view) : view_(view) {}

    const char* Name() const override { return "inspector"; }
    int ToggleKey() const override;
    void Opened() override;
    void Update() override;
    void Draw(PanelPainter& painter) override;
    bool Covers(float x, float y) const override;

    // The bug shown, 0 for none.
    std::uint32_t Shown() const { return shown_; }
    // Its ancestors by place (parents, grandparents, great-grandparents), 0 where unknown.
    LineageBook::Tree ShownTree() const;

    // The box of a family tree place (0..13) on the screen.
    static void PlaceBox(int place, float& x, float& y, float& width, float& height);

  private:
    // Picks the hovered bug, else the selected one; while the pointer is on the panel the bug
    // shown stays, so that its family can be clicked.
    void ChooseShown(bool pointerOnPanel);
    // One parent's part of the crossover line: a square in the colour its bits wear on the
    // card, the text, the parent's own tint as a small bug, and its name. Returns where the
    // name ends.
    float ParentPart(PanelPainter& painter, float x, float y, std::uint32_t colour,
                     const char* text, LineageId parent);
    void DrawBirthCard(PanelPainter& painter, const LineageRecord* lineage, const ZBUGDATA& record,
                       float top);
    void DrawTree(PanelPainter& painter, float top);
    // What the two kinds of bugs in the family tree mean.
    void DrawTreeLegend(PanelPainter& painter, float y);

    LineageView& view_;
    std::uint32_t shown_ = 0;
    PanelPlace place_{kLeft, kTop, 1.0f};
};
