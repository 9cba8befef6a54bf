/*
 * Builds the icon files from one style: for each size it draws the shapes, renders them to floats,
 * converts them to bytes and saves a PNG, then writes the full-detail drawing as SVG. Each folder
 * is created just before the file that goes into it. The first failure ends the run with a reason
 * in `error`, and files written before it stay on disk.
 */
#include "tools/make_icons/icon_maker.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "tools/make_icons/icon_raster.h"
#include "tools/make_icons/icon_svg.h"

namespace fs = std::filesystem;

namespace {

bool MakeFolder(const fs::path& folder, std::string& error) {
    std::error_code failure;
    fs::create_directories(folder, failure);
    // An existing folder counts as success. The second query confirms that a folder is really
    // there, and when it fails without an error code the message falls back to "not a folder".
    if (failure || !fs::is_directory(folder, failure)) {
        error = "cannot create " + folder.string() + ": " +
                (failure ? failure.message() : std::string("not a folder"));
        return false;
    }
    return true;
}

}  // namespace

IconImage ComposeIcon(int size, const IconStyle& style) {
    return RenderIcon(DrawIcon(DetailForSize(size), style), size);
}

bool MakeIconSet(const std::string& outputRoot, const IconStyle& style, std::string& error) {
    for (const int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path folder = fs::path(outputRoot) / name / "apps";
        if (!MakeFolder(folder, error)) {
            return false;
        }
        const RgbaBytes icon = ToRgbaBytes(ComposeIcon(size, style));
        if (!SavePng((folder / "zemabugs.png").string(), icon, error)) {
            return false;
        }
    }
    const fs::path scalable = fs::path(outputRoot) / "scalable" / "apps";
    if (!MakeFolder(scalable, error)) {
        return false;
    }
    const fs::path svgPath = scalable / "zemabugs.svg";
    std::ofstream svg(svgPath, std::ios::binary | std::ios::trunc);
    svg << IconSvg(DrawIcon(IconDetail::Full, style));
    // Closing flushes the buffered text, so the test after it also catches a failed last write, as
    // well as a file that never opened.
    svg.close();
    if (!svg) {
        error = "cannot write " + svgPath.string();
        return false;
    }
    return true;
}
