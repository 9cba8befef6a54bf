// GraphsOverlay: the panel (G) of small line charts of the population over game time: bugs,
// highest generation and each trait's mean (a line) and maximum (a lighter line), plus the
// winning time of each race as points, with the latest values beside each chart.
#pragma once

#include "ui/overlay.h"

class HGE;
class PopulationStats;

class GraphsOverlay : public Overlay {
  public:
    // Where the panel lies: below the header's counter and its tags, above the footer.
    static constexpr float kLeft = 16.0f;
    static constexpr float kTop = 46.0f;
    static constexpr float kRight = 944.0f;
    static constexpr float kBottom = 930.0f;
    // At most this many line segments per drawn series, however long the series.
    static constexpr int kMaxSegments = 200;

    // Draws the charts' lines through `hge`; both must outlive the overlay.
    GraphsOverlay(HGE* hge, const PopulationStats* stats) : engine_(hge), stats_(stats) {}

    const char* Name() const override { return "graphs"; }
    int ToggleKey() const override;
    // Draws the panel with the engine's lines and the painter's fonts; allocates nothing.
    void Draw(PanelPainter& painter) override;
    bool Covers(float x, float y) const override {
        return x >= kLeft && x <= kRight && y >= top_ && y <= kBottom;
    }

  private:
    // The panel's top on the screen as last drawn: the tags under the counter grow with the
    // interface scale, and the panel keeps below them.
    float top_ = kTop;
    HGE* engine_;
    const PopulationStats* stats_;
};
