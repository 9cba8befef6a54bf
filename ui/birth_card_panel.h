// BirthCardPanel: the inspector (I): a panel docked at the left of the playfield that shows
// the hovered bug, or the selected one when none is hovered: its name, id, generation, genome
// code and records, its birth card (where every bit came from), its family tree and its
// expected race times. A click on an ancestor shows that ancestor, living or dead; Backspace or
// the back arrow goes back to the bug shown before. A click on the name asks to rename the bug.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <string>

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
    static constexpr float kHeight = 446.0f;

    explicit BirthCardPanel(LineageView& view) : view_(view) {}

    const char* Name() const override { return "inspector"; }
    int ToggleKey() const override;
    void Opened() override;
    void Update() override;
    void Draw(PanelPainter& painter) override;
    bool Covers(float x, float y) const override;

    // The bug shown, 0 for none.
    std::uint32_t Shown() const { return shown_; }
    // How many bugs the back arrow goes back through.
    std::size_t BackSteps() const { return back_.size(); }
    // The line that tells where the shown bug came from ("Hatched from code ...", "Loaded
    // from a file", "Bred from ..."), and what its family area says when no ancestor is known
    // (empty when some is), written into `out`.
    void OriginText(char* out, std::size_t size) const;
    void FamilyText(char* out, std::size_t size) const;
    // What holds the shown living bug back in its plain race ("limited by top speed"); null
    // for none, a dead ancestor, or when no expected times are kept.
    const char* ShownLimit() const;
    // The shown bug's genome code (8 characters); empty for none.
    std::string ShownCode() const;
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
    // The bug's expected times in each race and what holds it back.
    void DrawExpected(PanelPainter& painter, const ZBUGDATA& record, float top);
    // What the two kinds of bugs in the family tree mean.
    void DrawTreeLegend(PanelPainter& painter, float y);

    // A dead ancestor clicked in a tree: what its record keeps.
    void DrawRemembered(PanelPainter& painter, const LineageRecord& lineage);
    // Whether the id can be shown: a living bug, or the ancestor clicked, while its record is
    // kept.
    bool Showable(std::uint32_t id) const;
    // Back to the bug shown before the last ancestor clicked.
    void Back();
    static void BackBox(float& x, float& y, float& width, float& height);

    LineageView& view_;
    std::uint32_t shown_ = 0;
    PanelPlace place_{kLeft, kTop, 1.0f};
    // The ancestor clicked, shown while no bug is hovered; 0 for none.
    std::uint32_t pinned_ = 0;
    // What was shown before each ancestor clicked, the latest last.
    std::vector<std::uint32_t> back_;
};
