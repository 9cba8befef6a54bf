// ViewFit: where the square playfield goes in a window of any size, and how a point of the
// window maps back onto the playfield. Pure arithmetic, so every case is tested headless.
#pragma once

struct ViewRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const ViewRect&) const = default;
};

struct ViewPoint {
    int x = 0;
    int y = 0;
    bool inside = false;  // false when the point lies on the letterbox bars or off the window

    bool operator==(const ViewPoint&) const = default;
};

class ViewFit {
  public:
    // The smallest and largest window scales the game opens at.
    static constexpr double kMinScale = 0.5;
    static constexpr double kMaxScale = 1.0;

    // The playfield's rectangle in an area of areaW x areaH (window points or drawable
    // pixels): the largest square that fits, centred; the bars left over are letterbox.
    static ViewRect Destination(int playfield, int areaW, int areaH);

    // The playfield pixel under the point (x, y) of the same area whose rectangle is `view`.
    // The view's first and last pixels map exactly to 0 and playfield - 1 on each axis, at
    // every scale, and at scale 1 every pixel maps to itself. Points on the bars are clamped
    // to the nearest edge of the playfield and reported as outside.
    static ViewPoint ToPlayfield(const ViewRect& view, int playfield, int x, int y);

    // The window's client rectangle when it opens on a display whose usable area is `usable`,
    // with window decorations of the given sizes around the client area: the playfield at
    // scale 1 where it fits, otherwise the largest scale that fits, but never below kMinScale;
    // centred on the usable area with its decorations.
    static ViewRect OpeningWindow(int playfield, const ViewRect& usable, int borderLeft,
                                  int borderTop, int borderRight, int borderBottom);
};
