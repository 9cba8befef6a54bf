#include "app/game_options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "build_settings.h"
#include "core/printable_text.h"
#include "engine/library_versions.h"
#include "stable/code_report.h"
#include "stable/genome_code.h"
#include "ui/key_table.h"

namespace {

constexpr long long kMaxFrames = 1'000'000'000'000LL;
constexpr int kMaxBugs = 10000;

// Whether the text starts as a number may: a digit, or a minus sign and a digit. strtoll and
// strtoull skip leading blanks, and strtoull takes " -1" for 2^64-1.
bool StartsAsNumber(const char* text) {
    if (text == nullptr) {
        return false;
    }
    const char* digit = *text == '-' ? text + 1 : text;
    return *digit >= '0' && *digit <= '9';
}

// Reads a whole decimal integer within [low, high]; anything else is refused.
bool ParseInteger(const char* text, long long low, long long high, long long& value) {
    if (!StartsAsNumber(text)) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseSeed(const char* text, std::uint64_t& value) {
    if (!StartsAsNumber(text) || *text == '-') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace

std::string UsageText(const char* programName) {
    std::string text = "Usage: ";
    text += programName;
    text +=
        " [options]\n"
        "Breed and race bugs. Drag a bug onto another to breed a child.\n"
        "\n"
        "Options:\n"
        "  --help             show this help and exit\n"
        "  --version          show the version and exit\n"
        "  --seed N           seed both random sources with N (0 to 2^64-1), so the same\n"
        "                     input replays the same game frame for frame\n"
        "  --bugs N           bugs in a new population, 1 to 10000 (default 5)\n"
        "  --headless         run without a window, rendering offscreen at 50 frames a second\n"
        "  --frames N         headless: stop after N frames (1 to 10^12) and exit\n"
        "  --input FILE       headless: play the input script FILE\n"
        "  --screenshot FILE  write the last drawn frame to FILE as a PNG\n"
        "  --dump FILE        headless: write the world's state to FILE as JSON at the end\n"
        "  --stats FILE       write the population statistics to FILE as CSV at the end,\n"
        "                     and the races to FILE with -races before its extension\n"
        "  --save FILE        write the population to FILE when the run ends, instead of the\n"
        "                     save slot\n"
        "  --load FILE        start with the population saved in FILE instead of five random\n"
        "                     bugs\n"
        "  --autosave         headless: save to the slot as a window does, every 5 minutes\n"
        "                     of play and when the run ends\n"
        "  --code CODE        print the genes and traits of a bug's genome code and exit\n"
        "\n"
        "Keys (F1 in the game shows them too):\n";
    text += KeyTable::HelpLines();
    text +=
        "\n"
        "Environment: ZEMABUGS_PACK_PASSWORD sets the password of Graphics.paq.\n"
        "\n"
        "Exit status: 0 the game ended normally; 1 it could not start (no display, graphics\n"
        "that cannot be loaded); 2 a bad command line, an unreadable input script, an\n"
        "output file that cannot be written or a text that is not a genome code.\n";
    return text;
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv, GameOptions& options,
                                   std::string& out, std::string& error) {
    const char* program = (argc > 0 && argv[0] != nullptr) ? argv[0] : "zemabugs";
    auto needValue = [&](int& i, const char*& value) {
        if (i + 1 >= argc) {
            error = "option " + PrintableText(argv[i]) + " needs a value";
            return false;
        }
        value = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = nullptr;
        long long number = 0;
        if (arg == "--help" || arg == "-h") {
            out = UsageText(program);
            return CommandLineResult::ExitOk;
        }
        if (arg == "--version") {
            out = std::string("zemabugs ") + ZEMA_VERSION + "\nrunning with " +
                  LibraryVersions::Describe() + "\n";
            return CommandLineResult::ExitOk;
        }
        if (arg == "--code") {
            if (!needValue(i, value)) {
                return CommandLineResult::UsageError;
            }
            std::uint64_t bits = 0;
            std::string reason;
            if (!GenomeCode::Parse(value, bits, reason)) {
                // The reason names a bad character by its byte, so nothing raw is echoed.
                error = "--code: not a genome code: it " + reason;
                return CommandLineResult::UsageError;
            }
            out = GenomeCodeReport(bits);
            return CommandLineResult::ExitOk;
        }
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autosave") {
            options.autosave = true;
        } else if (arg == "--seed") {
            if (!needValue(i, value)) {
                return CommandLineResult::UsageError;
            }
            if (!ParseSeed(value, options.seed)) {
                error = "bad value for --seed: " + PrintableText(value);
                return CommandLineResult::UsageError;
            }
            options.seeded = true;
        } else if (arg == "--frames") {
            if (!needValue(i, value)) {
                return CommandLineResult::UsageError;
            }
            if (!ParseInteger(value, 1, kMaxFrames, number)) {
                error = "bad value for --frames: " + PrintableText(value);
                return CommandLineResult::UsageError;
            }
            options.frames = number;
        } else if (arg == "--bugs") {
            if (!needValue(i, value)) {
                return CommandLineResult::UsageError;
            }
            if (!ParseInteger(value, 1, kMaxBugs, number)) {
                error = "bad value for --bugs: " + PrintableText(value) + " (1 to 10000)";
                return CommandLineResult::UsageError;
            }
            options.bugs = static_cast<int>(number);
        } else if (arg == "--input" || arg == "--screenshot" || arg == "--dump" ||
                   arg == "--stats" || arg == "--save" || arg == "--load") {
            if (!needValue(i, value)) {
                return CommandLineResult::UsageError;
            }
            if (*value == '\0') {
                error = std::string("option ") + std::string(arg) + " needs a file name";
                return CommandLineResult::UsageError;
            }
            std::string& target = arg == "--input"        ? options.inputPath
                                  : arg == "--screenshot" ? options.screenshotPath
                                  : arg == "--stats"      ? options.statsPath
                                  : arg == "--save"       ? options.savePath
                                  : arg == "--load"       ? options.loadPath
                                                          : options.dumpPath;
            target = value;
        } else {
            error = "unknown option: " + PrintableText(arg);
            return CommandLineResult::UsageError;
        }
    }
    if (!options.headless &&
        (!options.inputPath.empty() || !options.dumpPath.empty() || options.frames >= 0)) {
        error = "--frames, --input and --dump need --headless";
        return CommandLineResult::UsageError;
    }
    if (!options.headless && options.autosave) {
        // A window always saves by itself.
        error = "--autosave needs --headless";
        return CommandLineResult::UsageError;
    }
    return CommandLineResult::Run;
}
