#include "engine/input_state.h"

#include <cmath>

void InputState::BeginFrame() {
    pressedThisFrame_.fill(false);
    pressedKey_ = 0;
}

void InputState::Apply(const hgeInputEvent& event) {
    switch (event.type) {
        case hgeInputEvent::Type::KeyDown:
            if (ValidKey(event.key)) {
                held_[static_cast<std::size_t>(event.key)] = true;
                pressedThisFrame_[static_cast<std::size_t>(event.key)] = true;
                pressedKey_ = event.key;
            }
            break;
        case hgeInputEvent::Type::KeyUp:
            if (ValidKey(event.key)) {
                held_[static_cast<std::size_t>(event.key)] = false;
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
    }
}

bool InputState::KeyState(int key) const {
    if (!ValidKey(key)) {
        return false;
    }
    const auto index = static_cast<std::size_t>(key);
    return held_[index] || pressedThisFrame_[index];
}
