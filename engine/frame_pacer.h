// FramePacer: decides when each frame may start so that frames keep a steady rate. Deadlines
// follow one another at a fixed period, so a late frame does not push all later ones back.
#pragma once

#include <cstdint>

class FramePacer {
  public:
    // Ticks of the clock per second and the frame rate; a rate of 0 or less paces nothing.
    FramePacer(std::uint64_t ticksPerSecond, int framesPerSecond);

    // The tick at which the next frame is due, given the current tick. The first frame is
    // due at once; each later one a period after the one before, unless the game has fallen
    // more than a few frames behind: then it starts afresh from now instead of racing through
    // the missed frames.
    //
    // When the frame before really started a little late (told through Started), the next one
    // comes a period after it less a fiftieth of a period, and so on until the frames are
    // back on the grid: one late wake-up makes one long interval, not a long one followed by
    // a short one. Frames more than half a period late catch up on the grid as before.
    std::uint64_t NextDeadline(std::uint64_t now);
    // The tick at which the frame last asked for really started.
    void Started(std::uint64_t tick);
    std::uint64_t Period() const { return period_; }

    static constexpr std::uint64_t kMaxFramesBehind = 4;
    // An interval shorter than the period by this fraction of it still looks steady.
    static constexpr std::uint64_t kEaseFraction = 50;

  private:
    std::uint64_t period_ = 0;
    std::uint64_t deadline_ = 0;  // the grid: the fixed-pace slot of the frame last asked for
    std::uint64_t lastStart_ = 0;
    bool started_ = false;
    bool haveStart_ = false;
};
