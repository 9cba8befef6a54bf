#include "engine/view_fit.h"

#include <algorithm>
#include <cmath>

namespace {

// One axis of ToPlayfield: `offset` into a view `length` pixels long, onto 0..playfield-1.
// The two ends of the view land on the two ends of the playfield and the pixels between are
// spread evenly, rounded to the nearest playfield pixel.
int MapAxis(int offset, int length, int playfield, bool& inside) {
    if (offset < 0 || offset >= length) {
        inside = false;
    }
    const int last = playfield - 1;
    if (length <= 1) {
        return 0;
    }
    const long long clamped = std::clamp(offset, 0, length - 1);
    const long long span = length - 1;
    return static_cast<int>((2 * clamped * last + span) / (2 * span));
}

}  // namespace

ViewRect ViewFit::Destination(int playfield, int areaW, int areaH) {
    (void)playfield;  // square: the shape alone decides; the size only names the units
    ViewRect rect;
    const int side = std::max(0, std::min(areaW, areaH));
    rect.w = side;
    rect.h = side;
    rect.x = (std::max(areaW, 0) - side) / 2;
    rect.y = (std::max(areaH, 0) - side) / 2;
    return rect;
}

ViewPoint ViewFit::ToPlayfield(const ViewRect& view, int playfield, int x, int y) {
    ViewPoint point;
    point.inside = true;
    point.x = MapAxis(x - view.x, view.w, playfield, point.inside);
    point.y = MapAxis(y - view.y, view.h, playfield, point.inside);
    return point;
}

ViewRect ViewFit::OpeningWindow(int playfield, const ViewRect& usable, int borderLeft,
                                int borderTop, int borderRight, int borderBottom) {
    const int roomW = usable.w - borderLeft - borderRight;
    const int roomH = usable.h - borderTop - borderBottom;
    // Whole pixels, worked out in integers: a window one pixel too large would not fit.
    const int smallest = static_cast<int>(std::ceil(playfield * kMinScale));
    const int largest = static_cast<int>(std::floor(playfield * kMaxScale));
    const int side = std::clamp(std::min(roomW, roomH), smallest, largest);
    ViewRect window;
    window.w = side;
    window.h = side;
    const int outerW = side + borderLeft + borderRight;
    const int outerH = side + borderTop + borderBottom;
    // Centred with its decorations; a window larger than the area keeps its title bar on it.
    window.x = usable.x + std::max(0, (usable.w - outerW) / 2) + borderLeft;
    window.y = usable.y + std::max(0, (usable.h - outerH) / 2) + borderTop;
    return window;
}
