// InputState: keys and mouse buttons held, the key pressed during the current frame, and the
// pointer, kept from input events rather than asked of the platform.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/hge.h"

class InputState {
  public:
    static constexpr int kKeyCount = 256;
    static constexpr int kMaxWheel = 1000000;

    // Starts a new frame: forgets which keys were pressed during the last one.
    void BeginFrame();
    // Ends a frame: forgets the key edges it has read. A key that goes down between two frames
    // (an event applied directly) is an edge of the next frame. Text input stopped during the
    // frame ends here, and the keys still held stay hidden until they are let go.
    void EndFrame();
    void Apply(const hgeInputEvent& event);
    // Keeps an input change for the start of the next frame, where it is applied first, as if
    // it had come with that frame's own input: a key the game asks to hold goes down (and up)
    // exactly as a player's would. At most kMaxQueued wait; more are dropped.
    void Queue(const hgeInputEvent& event);
    static constexpr std::size_t kMaxQueued = 64;
    // Lets go of every key and button (the window lost the keyboard).
    void ReleaseAll() {
        held_.fill(false);
        heldThroughText_.fill(false);
    }

    // Held now, or pressed at some moment of this frame (a tap shorter than a frame still
    // reaches the game). Codes outside 0..255 are never held.
    bool KeyState(int key) const;
    // KeyState, but the mouse buttons read as not held while they are hidden.
    bool VisibleKeyState(int key) const;
    // Went down during this frame (or since the last frame ended); a keyboard key reads as not
    // pressed while text input hides it.
    bool Pressed(int key) const;
    // Pressed, never hidden.
    bool RawPressed(int key) const;
    // Went down, as Pressed, while either Ctrl key was held at that moment.
    bool PressedWithCtrl(int key) const;
    // The last key or button pressed during this frame, 0 if none.
    int Key() const { return pressedKey_; }
    // Key, but 0 for a mouse button while they are hidden.
    int VisibleKey() const;
    void HideButtons(bool hidden) { buttonsHidden_ = hidden; }
    // Text input: Text events add to the frame's typed text only while it is on, and it hides
    // the keyboard's keys (see hge.h).
    void StartTextInput();
    void StopTextInput() { textInput_ = false; }
    bool TextInput() const { return textInput_; }
    const std::string& Typed() const { return typed_; }
    // The most text one frame takes; more is dropped.
    static constexpr std::size_t kMaxTypedPerFrame = 1024;
    // Wheel notches of this frame; positive is up.
    int Wheel() const { return wheel_; }
    // The scripted clipboard: nothing until a Clipboard event or SetClipboard.
    const std::optional<std::string>& Clipboard() const { return clipboard_; }
    void SetClipboard(const std::string& text) { clipboard_ = text; }
    float MouseX() const { return mouseX_; }
    float MouseY() const { return mouseY_; }
    bool MouseOver() const { return mouseOver_; }
    // The window has the keyboard focus.
    bool Focused() const { return focused_; }

  private:
    static bool ValidKey(int key) { return key > 0 && key < kKeyCount; }
    // A keyboard key that text input hides now.
    bool HiddenByText(int key) const;

    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> pressedThisFrame_{};
    std::array<bool, kKeyCount> wentDown_{};
    std::array<bool, kKeyCount> withCtrl_{};  // went down while Ctrl was held
    int pressedKey_ = 0;
    int wheel_ = 0;
    bool buttonsHidden_ = false;
    bool textInput_ = false;
    // Text input was on at some moment of this frame.
    bool textInputThisFrame_ = false;
    // Keys held when text input ended, hidden until let go.
    std::array<bool, kKeyCount> heldThroughText_{};
    std::string typed_;
    std::optional<std::string> clipboard_;
    // Changes waiting for the next frame (Queue).
    std::vector<hgeInputEvent> queued_;
    float mouseX_ = 0.0f;
    float mouseY_ = 0.0f;
    bool mouseOver_ = true;
    bool focused_ = true;
};
