#include "engine/step_clock.h"

StepClock::StepClock(int framesPerSecond)
    : periodMs_(1000.0 / static_cast<double>(framesPerSecond > 0 ? framesPerSecond : 50)) {}

int StepClock::Advance(double nowMs) {
    if (!started_) {
        started_ = true;
        lastMs_ = nowMs;
        carried_ = 0.0;
        return 1;
    }
    // A clock that went back (it should not) counts as no time passing.
    const double elapsed = nowMs > lastMs_ ? nowMs - lastMs_ : 0.0;
    lastMs_ = nowMs;
    carried_ += elapsed;
    // Animation frames jitter by a fraction of a millisecond around their period; a frame
    // due within a hundredth of a millisecond counts as due (the little time it borrows is
    // paid back by the next), so 60 Hz gives 5 frames in 6.
    constexpr double kSlackMs = 0.01;
    int due = 0;
    while (carried_ + kSlackMs >= periodMs_ && due < kMaxCatchUp) {
        carried_ -= periodMs_;
        ++due;
    }
    if (carried_ + kSlackMs >= periodMs_) {
        carried_ = 0.0;
    }
    return due;
}
