// StepClock: turns the page's animation frames, which come at the display's own rate, into
// game frames at exactly the game's rate. Time carried over from one animation frame to the
// next is kept, so 60 Hz, 75 Hz or 144 Hz displays all see 50 game frames a second.
#pragma once

class StepClock {
  public:
    // Game frames per second; a rate of 0 or less counts as 50.
    explicit StepClock(int framesPerSecond);

    // The game frames due at `nowMs` (milliseconds of a steady clock). The first call runs
    // one frame at once. After a long stall (a hidden tab, a debugger) at most
    // kMaxCatchUp frames run and the rest of the missed time is let go, so the game never
    // races to catch up.
    int Advance(double nowMs);

    double PeriodMs() const { return periodMs_; }

    static constexpr int kMaxCatchUp = 4;

  private:
    double periodMs_ = 20.0;
    double lastMs_ = 0.0;
    double carried_ = 0.0;
    bool started_ = false;
};
