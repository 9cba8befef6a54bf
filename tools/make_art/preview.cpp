/*
 * Lays the art out as a column of rows on one opaque picture. MakePreview looks the images up by
 * name, adds up the size they need, then draws them in the same order while y moves down. An image
 * that is not in the set is skipped.
 */
#include "tools/make_art/preview.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint32_t kBackground = 0x304040;
constexpr int kZoom = 4;
constexpr int kMargin = 12;

// The pointer refers into art, so it holds only while that vector is alive and unchanged.
const Image* Find(const std::vector<ArtFile>& art, const char* name) {
    for (const ArtFile& f : art) {
        if (f.name == name) {
            return &f.image;
        }
    }
    return nullptr;
}

}  // namespace

Image MakePreview(const std::vector<ArtFile>& art) {
    const Image* bug = Find(art, "bug.png");
    const Image* stone = Find(art, "stone.png");
    const Image* logo = Find(art, "kelvarn.png");
    // ARGB colours; the enlarged strips use the first three, the true-size sprites all five.
    const std::uint32_t bugTints[] = {0xFFF0F0F0, 0xFFF03070, 0xFF303030, 0xFF40C0F0, 0xFF90E040};

    int width = 2 * kMargin;
    // The sums here must cover the steps of y in the drawing below. Change both together, because
    // DrawOver silently cuts off what falls outside the picture.
    int height = kMargin;
    if (bug != nullptr) {
        width = std::max(width, bug->width * kZoom + 2 * kMargin);
        height += 3 * (bug->height * kZoom + kMargin);
    }
    if (stone != nullptr) {
        height += stone->height * kZoom + kMargin;
    }
    int small = 0;  // the row of true-size sprites
    if (bug != nullptr) {
        // Two rows of frames plus half a frame of room: 115 pixels for a bug 46 high.
        small = std::max(small, bug->height * 5 / 2);
    }
    height += small + kMargin;
    if (logo != nullptr) {
        // Two logos side by side with three margins: 2 * 377 + 36 = 790.
        width = std::max(width, 2 * logo->width + 3 * kMargin);
        height += logo->height + kMargin;
    }
    Image out = Filled(width, height, kBackground);

    int y = kMargin;
    if (bug != nullptr) {
        const Image big = ScaledUp(*bug, kZoom);
        for (int i = 0; i < 3; ++i) {
            DrawOver(out, big, kMargin, y, bugTints[i]);
            y += big.height + kMargin;
        }
    }
    if (stone != nullptr) {
        const Image big = ScaledUp(*stone, kZoom);
        DrawOver(out, big, kMargin, y);
        y += big.height + kMargin;
    }
    if (bug != nullptr) {
        // The first frame in every tint, and a crowd of frames at the game's size.
        int x = kMargin;
        for (const std::uint32_t tint : bugTints) {
            // Frames are taken to be square, so the strip's height also serves as the frame width.
            Image frame(bug->height, bug->height);
            CopyInto(frame, *bug, 0, 0);
            DrawOver(out, frame, x, y, tint);
            x += frame.width + 4;
        }
        for (int f = 0; f < bug->width / bug->height; ++f) {
            Image frame(bug->height, bug->height);
            // The negative offset brings frame f to the left edge, -92 for frame 2 of a 46-pixel
            // strip, and CopyInto drops the rest.
            CopyInto(frame, *bug, -f * bug->height, 0);
            // x already stands past the tinted sprites, so the crowd starts to their right, one
            // frame height lower.
            DrawOver(out, frame, x + f * (bug->height + 2), y + bug->height,
                     bugTints[static_cast<std::size_t>(f) % 5]);
        }
        if (stone != nullptr) {
            for (int f = 0; f < stone->width / stone->height; ++f) {
                Image frame(stone->height, stone->height);
                CopyInto(frame, *stone, -f * stone->height, 0);
                DrawOver(out, frame, x + f * (stone->height + 4), y + 6);
            }
        }
        y += small + kMargin;
    }
    if (logo != nullptr) {
        DrawOver(out, *logo, kMargin, y);
        DrawOver(out, *logo, 2 * kMargin + logo->width, y, 0x80FFFFFF);
    }
    return out;
}
