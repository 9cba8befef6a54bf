/*
 * Turns the words of argv into a GameOptions and tells the caller whether to run, exit at once or
 * report a usage error. ParseCommandLine makes one pass over the words, storing values as it meets
 * them, with the small number readers refusing whatever is not a whole number in range. Only after
 * that pass are --help, --version and --code answered, in that order, and then come the rules on
 * which options go together. Since fields are filled during the pass, options may be partly set
 * when a usage error comes back.
 */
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

// The limits of --frames and --bugs are written out again by hand in UsageText, and the bug limit
// also in its error message, so a change here needs those texts changed too.
constexpr long long kMaxFrames = 1'000'000'000'000LL;
constexpr int kMaxBugs = 10000;
// The sound a headless run keeps in memory: 15 minutes, less the silence before frame 1.
constexpr long long kMaxAudioFrames = 15LL * 60 * 50 - 1;

// Whether the text starts as a number may: a digit, or a minus sign and a digit. strtoll and
// strtoull skip leading blanks, and strtoull takes " -1" for 2^64-1.
bool StartsAsNumber(const char* text) {
    if (text == nullptr) {
        return false;
    }
    // A lone "-" leaves digit on the terminating zero, which is no digit, so it is refused; "+5"
    // and " 5" are refused as well.
    const char* digit = *text == '-' ? text + 1 : text;
    return *digit >= '0' && *digit <= '9';
}

// Reads a whole decimal integer within [low, high]; anything else is refused.
bool ParseInteger(const char* text, long long low, long long high, long long& value) {
    if (!StartsAsNumber(text)) {
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so a leftover error from an
    // earlier call would make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    // The whole word must be used up: "12x" stops with end at the x and is refused. A number too
    // large for long long comes back clamped, and errno is what gives it away.
    if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

// Takes the full unsigned range, which ParseInteger cannot hold: 18446744073709551615 is accepted
// and one more sets errno. The minus sign is refused here because strtoull would negate the number
// and take "-1" as 2^64-1.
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

// programName is appended as a C string and must not be null; ParseCommandLine passes a fallback
// when argv has no name. The key lines come from KeyTable, so they follow the bindings there,
// while the option lines are kept by hand beside the parser.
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
        "  --audio FILE       headless: write the sound heard to FILE as a 16-bit 48 kHz\n"
        "                     stereo WAV at the end (frame F's sound starts at sample F*960)\n"
        "  --stats FILE       write the population statistics to FILE as CSV at the end,\n"
        "                     and the races to FILE with -races before its extension\n"
        "  --save FILE        write the population to FILE when the run ends, instead of the\n"
        "                     save history\n"
        "  --load FILE        start with the population saved in FILE instead of five random\n"
        "                     bugs\n"
        "  --autosave         headless: save to the save history as a window does, every\n"
        "                     5 minutes of play and when the run ends\n"
        "  --hatch CODE       hatch the bug of a genome code in the middle of the field\n"
        "                     when play begins (a code that fails its check: a notice)\n"
        "  --code CODE        print the genes and traits of a bug's genome code and exit\n"
        "                     (alone: no other option goes with it)\n"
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
    // Moves i onto the value, so the loop does not read that word as an option. The next word is
    // taken whatever it looks like: in "--seed -1" the "-1" reaches ParseSeed, which refuses it.
    auto needValue = [&](int& i, const char*& value) {
        if (i + 1 >= argc) {
            error = "option " + PrintableText(argv[i]) + " needs a value";
            return false;
        }
        value = argv[++i];
        return true;
    };
    // The whole line is read before any option acts: --help, --version and --code print only
    // once every other word is known to be good.
    bool help = false;
    bool version = false;
    const char* code = nullptr;
    const char* otherOption = nullptr;  // the first option that is not --code
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = nullptr;
        long long number = 0;
        // Values have been skipped by needValue, so only option words are seen here. In "--code X
        // --seed 5 --bugs 3" this keeps "--seed", the one the error names.
        if (arg != "--code" && otherOption == nullptr) {
            otherOption = argv[i];
        }
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg == "--code") {
            if (!needValue(i, value)) {
                return CommandLineResult::UsageError;
            }
            // Other options may be repeated and the last one wins, as "--bugs 3 --bugs 7" gives 7;
            // a second --code is refused, since only one report is printed.
            if (code != nullptr) {
                error = "--code is given twice: one genome code at a time";
                return CommandLineResult::UsageError;
            }
            code = value;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autosave") {
            options.autosave = true;
        } else if (arg == "--hatch") {
            // Checked when it hatches: a bad code is a notice in the game, as a bad paste is.
            if (!needValue(i, value)) {
                return CommandLineResult::UsageError;
            }
            options.hatchCode = value;
        } else if (arg == "--seed") {
            if (!needValue(i, value)) {
                return CommandLineResult::UsageError;
            }
            if (!ParseSeed(value, options.seed)) {
                error = "bad value for --seed: " + PrintableText(value);
                return CommandLineResult::UsageError;
            }
            // A flag of its own is needed because 0 is both a valid seed and the field's default.
            options.seeded = true;
        } else if (arg == "--frames") {
            if (!needValue(i, value)) {
                return CommandLineResult::UsageError;
            }
            if (!ParseInteger(value, 1, kMaxFrames, number)) {
                error = "bad value for --frames: " + PrintableText(value);
                return CommandLineResult::UsageError;
            }
            // The lowest accepted value is 1, so the default -1 still means that no --frames was
            // given; the check for --headless below relies on this.
            options.frames = number;
        } else if (arg == "--bugs") {
            if (!needValue(i, value)) {
                return CommandLineResult::UsageError;
            }
            if (!ParseInteger(value, 1, kMaxBugs, number)) {
                error = "bad value for --bugs: " + PrintableText(value) + " (1 to 10000)";
                return CommandLineResult::UsageError;
            }
            // The cast loses nothing, as kMaxBugs has already bounded the number.
            options.bugs = static_cast<int>(number);
        } else if (arg == "--input" || arg == "--screenshot" || arg == "--dump" ||
                   arg == "--stats" || arg == "--save" || arg == "--load" || arg == "--audio") {
            if (!needValue(i, value)) {
                return CommandLineResult::UsageError;
            }
            // An empty path means "not given" in the checks below, so an empty file name has to be
            // refused here rather than be silently ignored.
            if (*value == '\0') {
                error = std::string("option ") + std::string(arg) + " needs a file name";
                return CommandLineResult::UsageError;
            }
            // The last arm stands for --dump. A new file option must be added both to the
            // condition above and to this chain, or its path would land in dumpPath.
            std::string& target = arg == "--input"        ? options.inputPath
                                  : arg == "--screenshot" ? options.screenshotPath
                                  : arg == "--stats"      ? options.statsPath
                                  : arg == "--save"       ? options.savePath
                                  : arg == "--load"       ? options.loadPath
                                  : arg == "--audio"      ? options.audioPath
                                                          : options.dumpPath;
            target = value;
        } else {
            // A bare word without dashes ends here too, since there are no positional arguments.
            error = "unknown option: " + PrintableText(arg);
            return CommandLineResult::UsageError;
        }
    }
    // These exits come before the checks on combinations, so "--help --frames 5" prints the help
    // although --frames lacks --headless. With both --help and --version, the help is printed.
    if (help) {
        out = UsageText(program);
        return CommandLineResult::ExitOk;
    }
    if (version) {
        out = std::string("zemabugs ") + ZEMA_VERSION + "\nrunning with " +
              LibraryVersions::Describe() + "\n";
        return CommandLineResult::ExitOk;
    }
    if (code != nullptr) {
        // --code prints and exits: no option of a run means anything beside it.
        if (otherOption != nullptr) {
            error = "--code takes no other option, not " + PrintableText(otherOption);
            return CommandLineResult::UsageError;
        }
        std::uint64_t bits = 0;
        std::string reason;
        // Parse fills bits on success and reason on failure; the reason is worded to follow "it"
        // in the error.
        if (!GenomeCode::Parse(code, bits, reason)) {
            // The reason names a bad character by its byte, so nothing raw is echoed.
            error = "--code: not a genome code: it " + reason;
            return CommandLineResult::UsageError;
        }
        out = GenomeCodeReport(bits);
        return CommandLineResult::ExitOk;
    }
    // --screenshot, --stats, --save and --load are absent from this check because they work with a
    // window as well.
    if (!options.headless &&
        (!options.inputPath.empty() || !options.dumpPath.empty() || options.frames >= 0)) {
        error = "--frames, --input and --dump need --headless";
        return CommandLineResult::UsageError;
    }
    if (!options.headless && !options.audioPath.empty()) {
        // A window's sound goes to the sound card.
        error = "--audio needs --headless";
        return CommandLineResult::UsageError;
    }
    // The help puts frame F's sound at sample F*960, so frame 44999 ends at sample 45000*960 =
    // 43,200,000, which is 900 seconds at 48 kHz. --frames 45000 is therefore refused, while a run
    // without --frames (-1) passes this check.
    if (!options.audioPath.empty() && options.frames > kMaxAudioFrames) {
        error = "--audio keeps at most 15 minutes of sound (--frames 44999)";
        return CommandLineResult::UsageError;
    }
    if (!options.headless && options.autosave) {
        // A window always saves by itself.
        error = "--autosave needs --headless";
        return CommandLineResult::UsageError;
    }
    return CommandLineResult::Run;
}
