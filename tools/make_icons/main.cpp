// make_icons: draws the game's desktop icon in every hicolor size and as an SVG.
//   make_icons [--tint AARRGGBB] <output folder>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/make_icons/icon_maker.h"

namespace {

// Returns 2 for main to pass on, which keeps a wrong command line distinct from a failed write,
// reported as 1.
int Usage() {
    std::fputs(
        "Usage: make_icons [--tint AARRGGBB] <output folder>\n"
        "Writes <output folder>/<N>x<N>/apps/zemabugs.png for N = 16, 24, 32, 48, 64, 128,\n"
        "256 and <output folder>/scalable/apps/zemabugs.svg.\n",
        stderr);
    return 2;
}

// Accepts exactly eight hex digits in either case; a 0x prefix is dropped before they are counted.
// `value` is written only on success.
bool ParseArgb(std::string_view text, std::uint32_t& value) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    if (text.size() != 8) {
        return false;
    }
    std::uint32_t result = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return false;
        }
        // Each digit shifts the earlier ones up by four bits: FF goes from 15 to 15 * 16 + 15 =
        // 255. Eight digits fill 32 bits exactly, so nothing overflows.
        result = result * 16 + digit;
    }
    value = result;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    IconStyle style;
    int next = 1;
    if (next < argc && std::string_view(argv[next]) == "--tint") {
        // The count is checked first, so argv is not read past its last argument. The parsed
        // colour goes straight into the style, replacing its default tint.
        if (next + 1 >= argc || !ParseArgb(argv[next + 1], style.tint)) {
            std::fputs("make_icons: --tint needs eight hex digits, such as FFF03070\n", stderr);
            return 2;
        }
        next += 2;
    }
    // Exactly one argument may be left. As --tint is recognised only in first place, writing it
    // after the folder leaves three and ends in the usage text.
    if (argc - next != 1) {
        return Usage();
    }
    std::string error;
    if (!MakeIconSet(argv[next], style, error)) {
        std::fprintf(stderr, "make_icons: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
