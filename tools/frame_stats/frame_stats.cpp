// frame_stats: how steadily the game's frames came, from the log that ZEMABUGS_FRAME_LOG
// makes the window write.
//
//   frame_stats LOG [--skip N] [--seconds S] [--period-ms P] [--tolerance-ms T]
//                   [--limit-ms L] [--check]
//
// It takes the frames from the N-th on for S seconds (all of them by default) and prints, for
// the frames' starts and for the moments they were shown, the frame count and the spread of
// the intervals. With --check it exits 1 unless the starts keep the pace: 99% of intervals
// within P +/- T, none over L, and the count within 3 of S seconds' worth. Exit 2: bad use.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/frame_stats/frame_log_stats.h"

namespace {

constexpr const char* kUsage =
    "usage: frame_stats LOG [--skip N] [--seconds S] [--period-ms P] [--tolerance-ms T]\n"
    "                   [--limit-ms L] [--check]\n"
    "Reads a frame log (ZEMABUGS_FRAME_LOG) and prints, for the frames from the N-th on over S\n"
    "seconds, the count and the spread of the intervals between frame starts and between the\n"
    "moments frames were shown. Defaults: all frames, P 20, T 0.5, L 40. --check: exit 1 unless\n"
    "99% of start intervals lie within P +/- T, none is over L and, with --seconds, the count\n"
    "is within 3 of S seconds' worth.\n";

int Usage(const char* message) {
    std::fprintf(stderr, "frame_stats: %s\n%s", message, kUsage);
    return 2;
}

bool ParseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value) && value >= 0.0;
}

void Print(const char* what, const FrameLogStats::Summary& s,
           const FrameLogStats::Targets& targets) {
    std::printf("%s: %zu frames in %.3f s\n", what, s.frames, s.seconds);
    std::printf("  interval ms: mean %.3f  min %.3f  p1 %.3f  median %.3f  p99 %.3f  max %.3f\n",
                s.meanMs, s.minMs, s.p1Ms, s.medianMs, s.p99Ms, s.maxMs);
    std::printf("  within %.1f +/- %.1f ms: %.2f%%   over %.1f ms: %zu\n", targets.periodMs,
                targets.toleranceMs, s.withinShare * 100.0, targets.limitMs, s.overLimit);
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    double skip = 0.0;
    double seconds = 0.0;
    bool check = false;
    FrameLogStats::Targets targets;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double* number = nullptr;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--skip") {
            number = &skip;
        } else if (arg == "--seconds") {
            number = &seconds;
        } else if (arg == "--period-ms") {
            number = &targets.periodMs;
        } else if (arg == "--tolerance-ms") {
            number = &targets.toleranceMs;
        } else if (arg == "--limit-ms") {
            number = &targets.limitMs;
        } else if (arg == "--check") {
            check = true;
            continue;
        } else if (!arg.empty() && arg[0] != '-' && path.empty()) {
            path = arg;
            continue;
        } else {
            return Usage(("unknown argument " + arg).c_str());
        }
        if (i + 1 >= argc || !ParseNumber(argv[i + 1], *number)) {
            return Usage((arg + " needs a number of 0 or more").c_str());
        }
        ++i;
    }
    if (path.empty()) {
        return Usage("no log named");
    }
    if (targets.periodMs <= 0.0) {
        return Usage("--period-ms must be above 0");
    }
    std::ifstream in(path);
    if (!in) {
        return Usage(("cannot read " + path).c_str());
    }
    std::vector<FrameLogStats::Frame> frames;
    std::string error;
    if (!FrameLogStats::Read(in, frames, error)) {
        return Usage(error.c_str());
    }
    std::vector<std::int64_t> starts;
    std::vector<std::int64_t> shown;
    for (const FrameLogStats::Frame& frame : frames) {
        starts.push_back(frame.started);
        shown.push_back(frame.shown);
    }
    const auto first = static_cast<std::size_t>(skip);
    const FrameLogStats::Summary started =
        FrameLogStats::Summarise(FrameLogStats::Stretch(starts, first, seconds), targets);
    const FrameLogStats::Summary presented =
        FrameLogStats::Summarise(FrameLogStats::Stretch(shown, first, seconds), targets);
    Print("frame starts", started, targets);
    Print("frames shown", presented, targets);
    if (!check) {
        return 0;
    }
    bool ok = started.intervals > 0 && started.withinShare >= 0.99 && started.overLimit == 0;
    if (seconds > 0.0) {
        const double expected = seconds * 1000.0 / targets.periodMs;
        ok = ok && std::fabs(static_cast<double>(started.frames) - expected) <= 3.0;
        std::printf("expected %.0f +/- 3 frames in %.0f s\n", expected, seconds);
    }
    std::printf("%s\n", ok ? "pace kept" : "pace NOT kept");
    return ok ? 0 : 1;
}
