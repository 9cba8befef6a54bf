/*
 * Walks a grid of deadlines one period apart and answers with the next slot, or with a slightly
 * later moment when the last reported start was late.
 */
#include "engine/frame_pacer.h"

FramePacer::FramePacer(std::uint64_t ticksPerSecond, int framesPerSecond)
    : period_(framesPerSecond > 0 ? ticksPerSecond / static_cast<std::uint64_t>(framesPerSecond)
                                  : 0) {}

std::uint64_t FramePacer::NextDeadline(std::uint64_t now) {
    if (period_ == 0) {
        return now;
    }
    if (!started_) {
        started_ = true;
        deadline_ = now;
        return deadline_;
    }
    deadline_ += period_;
    const bool reported = haveStart_;
    haveStart_ = false;
    if (now > deadline_ && now - deadline_ > kMaxFramesBehind * period_) {
        deadline_ = now;
        return deadline_;
    }
    if (reported) {
        // With a period of 1000 and a start 100 ticks late, eased lies 100 + 1000 - 20 = 1080
        // ticks past the old slot, 80 after the new one.
        const std::uint64_t eased = lastStart_ + period_ - period_ / kEaseFraction;
        if (eased > deadline_ && eased - deadline_ <= period_ / 2) {
            return eased;
        }
    }
    return deadline_;
}

void FramePacer::Started(std::uint64_t tick) {
    lastStart_ = tick;
    haveStart_ = true;
}
