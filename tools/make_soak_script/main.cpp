// make_soak_script --seed N --frames N [--bugs N] [--output FILE]
// Writes the input script of a long headless soak run to FILE (or standard output) and, on
// standard error, where the first breeding phase peaks, so a short run can check it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/make_soak_script/soak_plan.h"

namespace {

// Accepts a decimal number only when the whole text is used and it lies in low to high, both
// included. "12x" fails on the leftover character, empty text because nothing was parsed. `value`
// keeps its old content on failure.
bool ReadNumber(const char* text, long long low, long long high, long long& value) {
    // strtoll sets errno when the number overflows but does not clear it on success, so an older
    // error would otherwise be mistaken for one here.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

int Usage() {
    std::cerr << "usage: make_soak_script --seed N --frames N [--bugs N] [--output FILE]\n"
                 "  --frames  length of the run, 1000 to 10^9 frames\n"
                 "  --bugs    population size the game runs with (its --bugs), 2 to 30\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    SoakPlan::Options options;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Each option takes a value, so an argument in last place has none and is refused before
        // its name is even looked at.
        if (i + 1 >= argc) {
            return Usage();
        }
        // Advancing i here consumes the value, and the loop's own step then moves to the next
        // option.
        const char* value = argv[++i];
        long long number = 0;
        if (arg == "--seed") {
            if (!ReadNumber(value, 0, 1LL << 62, number)) {
                return Usage();
            }
            // The lower limit of 0 means the cast to unsigned can't change the number.
            options.seed = static_cast<std::uint64_t>(number);
        } else if (arg == "--frames") {
            if (!ReadNumber(value, 1000, 1000000000, number)) {
                return Usage();
            }
            options.frames = number;
        } else if (arg == "--bugs") {
            if (!ReadNumber(value, 2, 30, number)) {
                return Usage();
            }
            options.bugs = static_cast<int>(number);
        } else if (arg == "--output") {
            output = value;
        } else {
            return Usage();
        }
    }

    // The constructor plans the entire run, so the text and the figures reported below come from
    // the same finished plan.
    const SoakPlan plan(options);
    const std::string text = plan.Text();
    if (output.empty()) {
        std::cout << text;
    } else {
        std::ofstream file(output, std::ios::binary | std::ios::trunc);
        file << text;
        // The stream is closed before it is tested, so an error while flushing the last of the
        // script is noticed too.
        file.close();
        if (!file) {
            std::cerr << "make_soak_script: cannot write " << output << "\n";
            return 1;
        }
    }
    // The summary goes to standard error so that it does not mix with a script written to standard
    // output.
    std::cerr << "make_soak_script: " << plan.EventCount() << " events; first peak at frame "
              << plan.FirstPeakFrame() << " with about " << plan.FirstPeakBugs() << " bugs\n";
    return 0;
}
