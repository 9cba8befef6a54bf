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
    std::uint64_t NextDeadline(std::uint64_t now);
    std::uint64_t Period() const { return period_; }

    static constexpr std::uint64_t kMaxFramesBehind = 4;

  private:
    std::uint64_t period_ = 0;
    std::uint64_t deadline_ = 0;
    bool started_ = false;
};
