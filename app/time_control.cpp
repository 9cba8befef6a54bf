/*
 * Turns held keys into single steps by comparing them with those of the previous call.
 */
#include "app/time_control.h"

#include <iterator>

void TimeControl::Update(const Keys& keys, bool pauseAllowed) {
    constexpr int kLastIndex = static_cast<int>(std::size(kSpeeds)) - 1;
    if (keys.pause && !last_.pause && pauseAllowed) {
        paused_ = !paused_;
    }
    if (keys.faster && !last_.faster && speedIndex_ < kLastIndex) {
        ++speedIndex_;
    }
    if (keys.slower && !last_.slower && speedIndex_ > 0) {
        --speedIndex_;
    }
    last_ = keys;
}

void TimeControl::SetSpeed(int speed) {
    // kSpeeds ascends, so the last match wins: 5 ends at index 2, which is 4x.
    speedIndex_ = 0;
    for (int i = 0; i < static_cast<int>(std::size(kSpeeds)); ++i) {
        if (kSpeeds[i] <= speed) {
            speedIndex_ = i;
        }
    }
}
