// NoticeBoard: the one short message of the moment ("Saved 12 bugs", "Screenshot saved to
// ..."): shown centred just above the start line for 3 seconds, fading over the last half
// second. A new notice replaces the one showing.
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
    void Clear();
    // One frame has passed.
    void Tick();
    // The text showing, or null.
    const char* Text() const { return framesLeft_ > 0 ? text_ : nullptr; }
    // 1 while fully shown, falling to 0 over the fade.
    float Fade() const;

    // Draws the notice centred on x with its bottom edge at bottomY.
    void Draw(PanelPainter& painter, float x, float bottomY) const;

  private:
    char text_[kMaxLength + 1] = {};
    int framesLeft_ = 0;
};
