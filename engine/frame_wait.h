// FrameWait: waits for an absolute moment on the monotonic clock. It sleeps through most of
// the wait and watches the clock only for the last stretch; that stretch is as long as the
// sleeps have lately been waking up late, so a quiet machine hardly spins at all and a busy
// one still starts its frames on time.
#pragma once

#include <cstdint>

class FrameWait {
  public:
    // Bounds of the last stretch, in nanoseconds.
    static constexpr std::int64_t kShortestSpin = 100'000;
    static constexpr std::int64_t kLongestSpin = 2'000'000;

    // Nanoseconds on the monotonic clock.
    static std::int64_t Now();

    // Returns at `deadline` (or at once when it has passed) and tells how late it returned.
    // Without `precise` the clock is watched only for the shortest stretch, however late the
    // sleeps have been waking: for a frame after one that showed nothing new, whose start may
    // come a little late on a busy machine, so that a still game costs next to nothing.
    std::int64_t Until(std::int64_t deadline, bool precise = true);
    // Sleeps to `deadline` without watching the clock at all, and tells how late it woke: for a
    // frame of a paused game after one that showed nothing new, whose start nobody can see.
    std::int64_t Asleep(std::int64_t deadline);

    // How late a sleep woke up: a late wake-up lengthens the stretch at once, and it shortens
    // again slowly while the sleeps keep their time.
    void ObserveLateness(std::int64_t lateness);
    std::int64_t SpinStretch() const;

  private:
    // A decaying maximum of recent lateness.
    std::int64_t lateness_ = 0;
};
