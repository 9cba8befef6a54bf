// GraphsOverlay: the panel of small line charts of the population over game time: bugs,
// highest generation and each trait's mean (a line) and maximum (a lighter line), plus the
// winning time of each race as points, with the latest values beside each chart.
#pragma once

#include <cstdint>

class HGE;
class hgeFont;
class PopulationStats;

class GraphsOverlay {
  public:
    // Where the panel lies: below the header's counter and its tags, above the footer.
    static constexpr float kLeft = 16.0f;
    static constexpr float kTop = 46.0f;
    static constexpr float kRight = 944.0f;
    static constexpr float kBottom = 930.0f;
    // At most this many line segments per drawn series, however long the series.
    static constexpr int kMaxSegments = 200;

    // Draws the panel with the engine's lines and quads and the two fonts; allocates nothing.
    // The fonts' colours are left changed.
    static void Draw(HGE& hge, hgeFont& headingFont, hgeFont& bodyFont,
                     const PopulationStats& stats);
};
