/*
 * Parses log lines into pairs of times, cuts a run out of a series of moments and reduces that run
 * to interval statistics. The steps share no state: a caller picks one time from each frame that
 * Read gives, passes the series through Stretch and hands the result to Summarise. Moments stay in
 * whole nanoseconds until their differences become milliseconds, and they are taken in the order
 * given.
 */
#include "tools/frame_stats/frame_log_stats.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr double kNanosecondsPerMs = 1.0e6;

// The value at a fraction of a sorted series, by the nearest rank.
double Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) {
        return 0.0;
    }
    // For 150 values at 0.99 the rank is ceil(148.5) = 149, so index 148. Raising the rank to at
    // least 1 keeps the subtraction from wrapping at fraction 0.
    const double rank = std::ceil(fraction * static_cast<double>(sorted.size()));
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

bool FrameLogStats::Read(std::istream& in, std::vector<Frame>& frames, std::string& error) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Without a '#', find returns npos and substr keeps the whole line.
        const auto text = line.substr(0, line.find('#'));
        if (text.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        std::istringstream fields(text);
        Frame frame;
        std::string rest;
        // The read of rest must fail: "10 20 30" is refused, and so is "10 20.5", which leaves
        // ".5" behind. Frames read before a bad line stay in the vector.
        if (!(fields >> frame.started >> frame.shown) || (fields >> rest)) {
            error = "line " + std::to_string(number) + " is not a frame: " + line;
            return false;
        }
        frames.push_back(frame);
    }
    return true;
}

std::vector<std::int64_t> FrameLogStats::Stretch(const std::vector<std::int64_t>& moments,
                                                 std::size_t skip, double seconds) {
    std::vector<std::int64_t> stretch;
    if (skip >= moments.size()) {
        return stretch;
    }
    const std::int64_t first = moments[skip];
    const auto span = static_cast<std::int64_t>(seconds * 1.0e9);
    for (std::size_t i = skip; i < moments.size(); ++i) {
        // The end is exclusive: 1 second of moments 20 ms apart keeps 50, from 0 to 980 ms.
        if (seconds > 0.0 && moments[i] - first >= span) {
            break;
        }
        stretch.push_back(moments[i]);
    }
    return stretch;
}

FrameLogStats::Summary FrameLogStats::Summarise(const std::vector<std::int64_t>& moments,
                                                const Targets& targets) {
    Summary summary;
    summary.frames = moments.size();
    // Fewer than two moments have no interval, so the zeros stand and the divisions below never
    // meet a zero count.
    if (moments.size() < 2) {
        return summary;
    }
    std::vector<double> intervals;
    intervals.reserve(moments.size() - 1);
    std::size_t within = 0;
    for (std::size_t i = 1; i < moments.size(); ++i) {
        const double ms = static_cast<double>(moments[i] - moments[i - 1]) / kNanosecondsPerMs;
        intervals.push_back(ms);
        // An interval exactly at the tolerance counts as within, and one exactly at the limit is
        // not over it.
        within += std::fabs(ms - targets.periodMs) <= targets.toleranceMs ? 1 : 0;
        summary.overLimit += ms > targets.limitMs ? 1 : 0;
    }
    summary.intervals = intervals.size();
    summary.seconds = static_cast<double>(moments.back() - moments.front()) / 1.0e9;
    summary.meanMs = summary.seconds * 1000.0 / static_cast<double>(intervals.size());
    summary.withinShare = static_cast<double>(within) / static_cast<double>(intervals.size());
    // Percentile, front and back all rely on this order.
    std::sort(intervals.begin(), intervals.end());
    summary.minMs = intervals.front();
    summary.p1Ms = Percentile(intervals, 0.01);
    summary.medianMs = Percentile(intervals, 0.5);
    summary.p99Ms = Percentile(intervals, 0.99);
    summary.maxMs = intervals.back();
    return summary;
}
