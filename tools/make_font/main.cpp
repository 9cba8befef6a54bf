// make_font: rasterises a TrueType font into the game's bitmap-font pair, an atlas PNG and
// its "[HGEFONT]" description. tools/make_fonts.sh runs it for the game's two fonts.

#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/make_font/font_atlas.h"

namespace {

// Failures after the command line has been accepted end with 1; a command line that cannot be
// understood ends with 2 and also prints the usage text.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "usage: make_font --font PATH --size PIXELS --out-fnt PATH [options]\n"
    "\n"
    "  --font PATH        TrueType or OpenType font to rasterise\n"
    "  --size PIXELS      em size in pixels (fractions allowed, e.g. 9.5)\n"
    "  --out-fnt PATH     description file to write\n"
    "  --out-png PATH     atlas to write (default: the description's path ending in .png);\n"
    "                     the description names it by bare file name, so keep both together\n"
    "  --height ROWS      height of every glyph cell, i.e. the line height (default: just\n"
    "                     enough for the tallest glyph)\n"
    "  --hinting MODE     none, light (default), normal or mono (1-bit, no smoothing)\n"
    "  --autohint         use FreeType's autohinter instead of the font's own hints\n"
    "  --tracking PIXELS  extra space after every glyph (may be negative)\n"
    "  --measure TEXT     print the width of TEXT in the finished font (repeatable)\n"
    "  --help             show this text\n";

// It does not derive from std::exception, so main needs its own handler for it; the general
// handler would let it through.
struct UsageError {
    std::string message;
};

// ParseOptions hands this over complete: the font and description paths are not empty, the size is
// in range, and outPng has been filled in even when the option was left out.
struct Options {
    make_font::RasterOptions raster;
    std::string outFnt;
    std::string outPng;
    std::vector<std::string> measure;
};

template <typename Number>
Number ParseNumber(std::string_view option, std::string_view text) {
    // from_chars ignores the locale, so the decimal mark is a point everywhere. It also refuses
    // leading spaces and a plus sign.
    Number value{};
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed. "12px" stops at the p and is refused, and so is "9.5" when
    // Number is int, because parsing ends at the point. A value too large for Number comes back as
    // an error too.
    if (error != std::errc{} || last != end || text.empty()) {
        throw UsageError{std::string(option) + " expects a number, not '" + std::string(text) +
                         "'"};
    }
    return value;
}

make_font::Hinting ParseHinting(std::string_view text) {
    if (text == "none") {
        return make_font::Hinting::None;
    }
    if (text == "light") {
        return make_font::Hinting::Light;
    }
    if (text == "normal") {
        return make_font::Hinting::Normal;
    }
    if (text == "mono") {
        return make_font::Hinting::Mono;
    }
    throw UsageError{"--hinting expects none, light, normal or mono, not '" + std::string(text) +
                     "'"};
}

std::string_view HintingName(make_font::Hinting hinting) {
    // There is no default label, so a compiler can warn when a new hinting mode has no wording
    // here. The words go into the description's note.
    switch (hinting) {
        case make_font::Hinting::None:
            return "no hinting";
        case make_font::Hinting::Light:
            return "light hinting";
        case make_font::Hinting::Normal:
            return "normal hinting";
        case make_font::Hinting::Mono:
            return "monochrome hinting";
    }
    return "";
}

// Returns nothing when --help was asked for.
std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    bool sizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Help wins as soon as it is reached, even if required options are missing, but a mistake
        // earlier on the line is reported first.
        if (option == "--help" || option == "-h") {
            return std::nullopt;
        }
        if (option == "--autohint") {
            options.raster.forceAutohint = true;
            continue;
        }
        // Names are checked before values, so a misspelt last option is called unknown instead of
        // being told that it needs a value.
        const bool takesValue = option == "--font" || option == "--size" || option == "--height" ||
                                option == "--out-fnt" || option == "--out-png" ||
                                option == "--hinting" || option == "--tracking" ||
                                option == "--measure";
        if (!takesValue) {
            throw UsageError{"unknown option '" + std::string(option) + "'"};
        }
        if (i + 1 >= argc) {
            throw UsageError{std::string(option) + " needs a value"};
        }
        // The next argument is taken as it stands, even if it starts with a dash; that is how
        // "--tracking -1" works. Advancing i keeps the loop from reading the value as an option.
        const std::string_view value = argv[++i];
        if (option == "--font") {
            options.raster.fontPath = value;
        } else if (option == "--size") {
            options.raster.pixelSize = ParseNumber<double>(option, value);
            sizeGiven = true;
        } else if (option == "--height") {
            options.raster.cellHeight = ParseNumber<int>(option, value);
            // The check sits here and not after the loop, so that it applies only to a height the
            // user gave and leaves the default alone.
            if (options.raster.cellHeight <= 0) {
                throw UsageError{"--height must be at least 1"};
            }
        } else if (option == "--out-fnt") {
            options.outFnt = value;
        } else if (option == "--out-png") {
            options.outPng = value;
        } else if (option == "--hinting") {
            options.raster.hinting = ParseHinting(value);
        } else if (option == "--tracking") {
            options.raster.tracking = ParseNumber<int>(option, value);
        } else {
            // Only --measure can get here. An option added to takesValue needs its own branch
            // above, or its value would be collected as text to measure.
            options.measure.emplace_back(value);
        }
    }
    if (options.raster.fontPath.empty()) {
        throw UsageError{"--font is required"};
    }
    if (!sizeGiven) {
        throw UsageError{"--size is required"};
    }
    // The negated comparison also turns away NaN, which from_chars can produce from "nan" and
    // which fails every ordering test. Infinity falls to the upper limit.
    if (!(options.raster.pixelSize > 0.0) || options.raster.pixelSize > 1000.0) {
        throw UsageError{"--size must be above 0 and at most 1000"};
    }
    if (options.outFnt.empty()) {
        throw UsageError{"--out-fnt is required"};
    }
    if (options.outPng.empty()) {
        // Only the last extension is swapped: "out/small.fnt" gives "out/small.png", and a name
        // without an extension gains one.
        options.outPng = std::filesystem::path(options.outFnt).replace_extension(".png").string();
    }
    return options;
}

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends as they are in the text on every platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffer, so the test below also catches a write that fails at the very
    // end, such as on a full disk.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write description '" + path + "'");
    }
}

int Run(const Options& options) {
    const std::filesystem::path fntPath(options.outFnt);
    const std::filesystem::path pngPath(options.outPng);
    // A path that ends in a slash has an empty file name. Testing this first avoids rasterising a
    // font that could not be saved.
    if (pngPath.filename().empty() || fntPath.filename().empty()) {
        throw std::runtime_error("--out-fnt and --out-png must name files, not folders");
    }
    // Only the spelling is compared, without asking the disk: "./out" matches "out", but a
    // relative and an absolute path to the same folder still bring the warning. The run carries on
    // either way.
    if (pngPath.parent_path().lexically_normal() != fntPath.parent_path().lexically_normal()) {
        std::cerr << "make_font: warning: the atlas is not beside the description; the game "
                     "looks for '"
                  << pngPath.filename().string() << "' in the description's folder\n";
    }

    const make_font::Atlas atlas = make_font::BuildAtlas(options.raster);

    std::ostringstream note;
    note << std::filesystem::path(options.raster.fontPath).filename().string() << " at "
         << options.raster.pixelSize << " px, " << HintingName(options.raster.hinting)
         << (options.raster.forceAutohint ? " (autohinter)" : "");
    if (options.raster.tracking != 0) {
        note << ", tracking " << options.raster.tracking;
    }
    note << "; cells " << atlas.cellHeight << " rows, baseline at row " << atlas.baseline
         << "; made by make_font";

    // The atlas goes first, so if writing it throws, no new description is left pointing at it.
    make_font::WriteAtlasPng(atlas, options.outPng);
    WriteText(options.outFnt,
              make_font::DescribeFont(atlas, pngPath.filename().string(), note.str()));

    std::cout << options.outFnt << ": " << atlas.glyphs.size() << " glyphs, height "
              << atlas.cellHeight << ", baseline " << atlas.baseline << ", atlas " << atlas.width
              << "x" << atlas.height << "\n";
    // This is only a warning; both files are already written and the exit status stays 0.
    if (!atlas.adjustedCodes.empty()) {
        std::cerr << "make_font: warning: too tall for the cell, moved off the baseline or cut:";
        for (const int code : atlas.adjustedCodes) {
            // The codes are ints, and without the cast the stream would print numbers instead of
            // characters.
            std::cerr << " '" << static_cast<char>(code) << "'";
        }
        std::cerr << "\n";
    }
    for (const std::string& text : options.measure) {
        std::cout << "width of \"" << text << "\": " << make_font::MeasureText(atlas, text) << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::optional<Options> options = ParseOptions(argc, argv);
        // Requested help is a success and goes to standard output, while the same text after a
        // mistake goes to standard error.
        if (!options) {
            std::cout << kUsage;
            return 0;
        }
        return Run(*options);
    } catch (const UsageError& error) {
        std::cerr << "make_font: " << error.message << "\n\n" << kUsage;
        return kExitUsage;
    } catch (const std::exception& error) {
        std::cerr << "make_font: " << error.what() << "\n";
        return kExitFailure;
    }
}
