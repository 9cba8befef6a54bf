#include "engine/frame_wait.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// Added to the decaying maximum, so one unlucky wake-up just beyond it still ends in time.
constexpr std::int64_t kSpinReserve = 50'000;

timespec ToTimespec(std::int64_t nanoseconds) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
    t.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
    return t;
}

}  // namespace

std::int64_t FrameWait::Now() {
    // steady_clock is CLOCK_MONOTONIC, the clock the sleep below counts on.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameWait::ObserveLateness(std::int64_t lateness) {
    // Lose a sixty-fourth of the old maximum per wake-up: about a second to halve it.
    lateness_ = std::max(std::max<std::int64_t>(lateness, 0), lateness_ - lateness_ / 64);
}

std::int64_t FrameWait::SpinStretch() const {
    return std::clamp(lateness_ + kSpinReserve, kShortestSpin, kLongestSpin);
}

std::int64_t FrameWait::Asleep(std::int64_t deadline) {
    if (Now() < deadline) {
        const timespec at = ToTimespec(deadline);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        ObserveLateness(Now() - deadline);
    }
    return Now() - deadline;
}

std::int64_t FrameWait::Until(std::int64_t deadline, bool precise) {
    const std::int64_t wake = deadline - (precise ? SpinStretch() : kShortestSpin);
    if (Now() < wake) {
        // An absolute wake-up: however often a signal cuts the sleep short, the moment stays
        // the same, and no rounding of a relative delay adds up from frame to frame.
        const timespec at = ToTimespec(wake);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        ObserveLateness(Now() - wake);
    }
    std::int64_t now = Now();
    while (now < deadline) {
        now = Now();
    }
    return now - deadline;
}
