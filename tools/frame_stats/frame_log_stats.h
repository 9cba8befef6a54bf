// FrameLogStats: reads a frame log (one line per frame: start and shown, in nanoseconds) and
// sums up how steadily the frames came: their count over a stretch of time and the spread of
// the intervals between them.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class FrameLogStats {
  public:
    // One frame of the log.
    struct Frame {
        std::int64_t started = 0;
        std::int64_t shown = 0;
    };

    // What is asked of the intervals, in milliseconds.
    struct Targets {
        double periodMs = 20.0;
        double toleranceMs = 0.5;
        double limitMs = 40.0;
    };

    // The statistics of one series of moments.
    struct Summary {
        std::size_t frames = 0;     // moments in the stretch
        std::size_t intervals = 0;  // frames - 1
        double seconds = 0.0;       // from the first moment to the last
        double meanMs = 0.0;
        double minMs = 0.0;
        double p1Ms = 0.0;
        double medianMs = 0.0;
        double p99Ms = 0.0;
        double maxMs = 0.0;
        double withinShare = 0.0;   // share of intervals within period +/- tolerance
        std::size_t overLimit = 0;  // intervals longer than the limit
    };

    // Reads every frame line; '#' starts a comment. False with a message naming the first
    // line that is not two whole numbers.
    static bool Read(std::istream& in, std::vector<Frame>& frames, std::string& error);

    // The moments from `skip` frames in, up to (not including) `seconds` after the first of
    // them (all of them when seconds is 0 or less).
    static std::vector<std::int64_t> Stretch(const std::vector<std::int64_t>& moments,
                                             std::size_t skip, double seconds);

    static Summary Summarise(const std::vector<std::int64_t>& moments, const Targets& targets);
};
