// TimeControl: the player's hold on the game's time: paused or running, and the game speed
// (1x, 2x, 4x or 8x), stepped by presses of the pause and speed keys.
#pragma once

class TimeControl {
  public:
    static constexpr int kSpeeds[] = {1, 2, 4, 8};

    // The keys as this shown frame sees them (held now, or tapped during the frame).
    struct Keys {
        bool pause = false;
        bool faster = false;
        bool slower = false;
    };

    // Acts on the keys that went down since the last shown frame. While `pauseAllowed` is false
    // the pause key does nothing (it is still remembered, so holding it does not fire later).
    void Update(const Keys& keys, bool pauseAllowed);
    // Back to running at 1x, with no key remembered.
    void Reset() { *this = TimeControl(); }

    bool Paused() const { return paused_; }
    int Speed() const { return kSpeeds[speedIndex_]; }
    // Frame-function runs each shown frame: 0 while paused, else the speed.
    int GameRuns() const { return paused_ ? 0 : Speed(); }

    // Takes the nearest speed step at or below `speed` (1 for anything smaller).
    void SetSpeed(int speed);

  private:
    bool paused_ = false;
    int speedIndex_ = 0;
    Keys last_;
};
