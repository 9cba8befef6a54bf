// NoticeBoard: the one short message of the moment ("Saved 12 bugs", "Screenshot saved to
// ..."): shown centred just above the start line for 3 seconds, fading over the last half
// second. A new notice replaces the one showing. A standing notice (a hint that waits for the
// player) shows whenever no short one does, until it is taken away.
#pragma once

#include <cstddef>

class PanelPainter;

class NoticeBoard {
  public:
    // Frames a notice lives and the frames of its fade, at the game's 50 frames a second.
    static constexpr int kLifeFrames = 150;
    static constexpr int kFadeFrames = 25;
    // Longer texts are cut to this many bytes.
    static constexpr std::size_t kMaxLength = 200;

    // Shows the text from now on; an empty or null text clears the board.
    void Show(const char* text);
    // Shows the text whenever no short notice is showing; empty or null takes it away.
    void SetStanding(const char* text);
    // Clears the short notice and the standing one.
    void Clear();
    // One frame has passed.
    void Tick();
    // The text showing, or null.
    const char* Text() const {
        return framesLeft_ > 0 ? text_ : standing_[0] != '\0' ? standing_ : nullptr;
    }
    // 1 while fully shown, falling to 0 over the fade.
    float Fade() const;

    // Draws the notice centred on x with its bottom edge at bottomY.
    void Draw(PanelPainter& painter, float x, float bottomY) const;

  private:
    // Copies at most kMaxLength bytes of text into `into`, on one line.
    static void Copy(const char* text, char* into);

    char text_[kMaxLength + 1] = {};
    char standing_[kMaxLength + 1] = {};
    int framesLeft_ = 0;
};
