/*
 * Keeps what the keyboard, mouse, wheel, clipboard and text input look like to a game that runs
 * frame by frame. Events wait in a queue until BeginFrame resets the values of the last frame and
 * applies them in order; the queries then read the result, and EndFrame clears the fresh presses.
 * While text is being typed, the visible queries hide the keys, whereas KeyState and RawPressed
 * still report them.
 */
#include "engine/input_state.h"

#include <algorithm>
#include <cmath>

void InputState::BeginFrame() {
    pressedThisFrame_.fill(false);
    pressedKey_ = 0;
    wheel_ = 0;
    typed_.clear();
    // Remembers that the frame began with text input on, so keys stay hidden for all of it even if
    // typing ends midway.
    textInputThisFrame_ = textInput_;
    for (const hgeInputEvent& event : queued_) {
        Apply(event);
    }
    queued_.clear();
}

// Once kMaxQueued events are waiting, further ones are dropped until BeginFrame empties the queue.
void InputState::Queue(const hgeInputEvent& event) {
    if (queued_.size() < kMaxQueued) {
        queued_.push_back(event);
    }
}

void InputState::EndFrame() {
    wentDown_.fill(false);
    withCtrl_.fill(false);
    // Typing has ended, but the key that ended it may still be down. Marking the held keys hides
    // them until their release; otherwise an Enter that confirms a text would show up as held in
    // the next frame. Mouse buttons are left out, as text never hides them.
    if (textInputThisFrame_ && !textInput_) {
        for (int key = HGE_KEY_RBUTTON + 1; key < kKeyCount; ++key) {
            if (held_[static_cast<std::size_t>(key)]) {
                heldThroughText_[static_cast<std::size_t>(key)] = true;
            }
        }
    }
    textInputThisFrame_ = textInput_;
}

// Sets the frame flag too, so EndFrame notices typing that starts and ends within one frame.
void InputState::StartTextInput() {
    textInput_ = true;
    textInputThisFrame_ = true;
}

bool InputState::HiddenByText(int key) const {
    if (!ValidKey(key) || key == HGE_KEY_LBUTTON || key == HGE_KEY_RBUTTON) {
        return false;
    }
    return textInput_ || textInputThisFrame_ || heldThroughText_[static_cast<std::size_t>(key)];
}

void InputState::Apply(const hgeInputEvent& event) {
    switch (event.type) {
        case hgeInputEvent::Type::KeyDown:
            if (ValidKey(event.key)) {
                held_[static_cast<std::size_t>(event.key)] = true;
                // A release does not clear this, so a key tapped down and up within one frame
                // still shows in KeyState.
                pressedThisFrame_[static_cast<std::size_t>(event.key)] = true;
                wentDown_[static_cast<std::size_t>(event.key)] = true;
                // Ctrl is sampled at the moment of the press, so event order matters: Ctrl then C
                // counts, C then Ctrl does not.
                withCtrl_[static_cast<std::size_t>(event.key)] =
                    held_[HGE_KEY_LCTRL] || held_[HGE_KEY_RCTRL];
                pressedKey_ = event.key;
            }
            break;
        case hgeInputEvent::Type::KeyUp:
            if (ValidKey(event.key)) {
                held_[static_cast<std::size_t>(event.key)] = false;
                heldThroughText_[static_cast<std::size_t>(event.key)] = false;
            }
            break;
        case hgeInputEvent::Type::MouseMove:
            // A broken coordinate would poison every hit test of the frame; keep the last one.
            if (std::isfinite(event.x) && std::isfinite(event.y)) {
                mouseX_ = event.x;
                mouseY_ = event.y;
            }
            break;
        case hgeInputEvent::Type::PointerLeave:
            mouseOver_ = false;
            break;
        case hgeInputEvent::Type::PointerEnter:
            mouseOver_ = true;
            break;
        case hgeInputEvent::Type::Wheel:
            // Kept within a range no hand can turn in a frame, so a sum cannot overflow.
            wheel_ = std::clamp(wheel_ + std::clamp(event.key, -kMaxWheel, kMaxWheel), -kMaxWheel,
                                kMaxWheel);
            break;
        case hgeInputEvent::Type::Clipboard:
            clipboard_ = event.text;
            break;
        case hgeInputEvent::Type::Text:
            // Text over the limit is dropped whole, never cut, so no multi-byte character is
            // split.
            if (textInput_ && typed_.size() + event.text.size() <= kMaxTypedPerFrame) {
                typed_ += event.text;
            }
            break;
        case hgeInputEvent::Type::Close:
            // Ends the run; the backend acts on it, nothing held changes.
            break;
        case hgeInputEvent::Type::FocusLost:
            focused_ = false;
            break;
        case hgeInputEvent::Type::FocusGained:
            focused_ = true;
            break;
    }
}

bool InputState::KeyState(int key) const {
    if (!ValidKey(key)) {
        return false;
    }
    const auto index = static_cast<std::size_t>(key);
    return held_[index] || pressedThisFrame_[index];
}

bool InputState::VisibleKeyState(int key) const {
    // Needs its own test because HiddenByText lets the mouse buttons through.
    if (buttonsHidden_ && (key == HGE_KEY_LBUTTON || key == HGE_KEY_RBUTTON)) {
        return false;
    }
    if (HiddenByText(key)) {
        return false;
    }
    return KeyState(key);
}

// True only for a fresh press: a key kept down stops counting after EndFrame, while KeyState goes
// on reporting it.
bool InputState::Pressed(int key) const {
    return RawPressed(key) && !HiddenByText(key);
}

bool InputState::RawPressed(int key) const {
    return ValidKey(key) && wentDown_[static_cast<std::size_t>(key)];
}

bool InputState::PressedWithCtrl(int key) const {
    return Pressed(key) && withCtrl_[static_cast<std::size_t>(key)];
}

// Gives the last key pressed in the frame, or 0 for none. If that one is hidden the answer is 0,
// with no fallback to an earlier press.
int InputState::VisibleKey() const {
    if (buttonsHidden_ && (pressedKey_ == HGE_KEY_LBUTTON || pressedKey_ == HGE_KEY_RBUTTON)) {
        return 0;
    }
    if (HiddenByText(pressedKey_)) {
        return 0;
    }
    return pressedKey_;
}
