#include "tools/make_icons/icon_maker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "tools/make_icons/icon_art.h"

namespace fs = std::filesystem;

IconImage ComposeIcon(const IconImage& bug, int size, const IconStyle& style) {
    const float side = static_cast<float>(size);
    // Whole-pixel margins keep the tile's straight edges sharp at every size.
    const int margin = static_cast<int>(std::lround(side * 0.03f));
    const float radius = (side - 2.0f * static_cast<float>(margin)) * 0.2f;
    IconImage icon = RoundedTile(size, margin, radius, style.tileRgb);

    // Faint fringe pixels of the art must not pull the bug off centre.
    const PixelBounds bounds = OpaqueBounds(bug, 0.05f);
    if (bounds.empty) {
        return icon;
    }
    const float scale = side * style.bugExtent / std::max(bounds.Width(), bounds.Height());
    const float centreX = (bounds.left + bounds.right) * 0.5f;
    const float centreY = (bounds.top + bounds.bottom) * 0.5f;
    const IconImage body =
        PlaceScaled(bug, size, scale, centreX, centreY, side * 0.5f, side * 0.5f);

    // A soft shadow a little below the bug lifts it off the tile.
    const float drop = side * 0.03f;
    IconImage shadow = Silhouette(
        PlaceScaled(bug, size, scale, centreX, centreY, side * 0.5f, side * 0.5f + drop), 0.45f);
    BoxBlur(shadow, std::max(1, static_cast<int>(std::lround(side / 64.0f))));

    Over(icon, shadow);
    Over(icon, body);
    return icon;
}

bool MakeIconSet(const std::string& bugPng, const std::string& outputRoot, const IconStyle& style,
                 std::string& error) {
    RgbaBytes strip;
    if (!LoadPng(bugPng, strip, error)) {
        return false;
    }
    RgbaBytes frame;
    if (!ExtractFrame(strip, 0, frame, error)) {
        return false;
    }
    Tint(frame, style.tint);
    const IconImage bug = FromRgbaBytes(frame);
    if (OpaqueBounds(bug, 0.05f).empty) {
        error = "frame 0 of " + bugPng + " is fully transparent";
        return false;
    }
    for (const int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path folder = fs::path(outputRoot) / name / "apps";
        std::error_code failure;
        fs::create_directories(folder, failure);
        if (failure) {
            error = "cannot create " + folder.string() + ": " + failure.message();
            return false;
        }
        const RgbaBytes icon = ToRgbaBytes(ComposeIcon(bug, size, style));
        if (!SavePng((folder / "zemabugs.png").string(), icon, error)) {
            return false;
        }
    }
    return true;
}
