// ChartScale: how a chart maps game time and a value onto its plotting rectangle, with the
// value axis running from 0 to a round number at or above the highest value shown.
#pragma once

class ChartScale {
  public:
    // The smallest of 1, 2, 2.5, 5 times a power of ten that is at least `value`; 1 for
    // anything not above 0 (or not a number).
    static double RoundCeiling(double value);

    // The rectangle's left, top, right and bottom in pixels; time runs from 0 to endMinutes
    // (at least a hundredth of a minute), values from 0 to RoundCeiling(highest).
    ChartScale(float left, float top, float right, float bottom, double endMinutes, double highest);

    float X(double minutes) const;
    // Values below 0 or above the top are held at the rectangle's edge.
    float Y(double value) const;
    double Top() const { return top_; }
    double EndMinutes() const { return endMinutes_; }

  private:
    float left_, top_px_, right_, bottom_;
    double endMinutes_;
    double top_;
};
