// Fuzz target: the input-script reader of headless runs. Besides not crashing, a parse either
// fails with one "FILE:LINE: reason" line and no events, or gives events whose frames lie in
// range and never go backwards, with finite pointer positions and known keys.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input_script.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool KnownKey(int key) {
    return key == HGE_KEY_LBUTTON || key == HGE_KEY_RBUTTON || key == HGE_KEY_ENTER ||
           key == HGE_KEY_ESCAPE || key == HGE_KEY_SPACE || key == HGE_KEY_F12 ||
           (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    InputScript::Events events;
    std::string error;
    if (!InputScript::Parse(text, "soak.txt", events, error)) {
        Check(events.empty());
        Check(error.starts_with("soak.txt:"));
        Check(error.find('\n') == std::string::npos);
        return 0;
    }
    Check(error.empty());
    long long last = 1;
    for (const auto& [frame, event] : events) {
        Check(frame >= last && frame <= InputScript::kLastFrame);
        last = frame;
        switch (event.type) {
            case hgeInputEvent::Type::KeyDown:
            case hgeInputEvent::Type::KeyUp:
                Check(KnownKey(event.key));
                break;
            case hgeInputEvent::Type::MouseMove:
                Check(std::isfinite(event.x) && std::isfinite(event.y));
                break;
            case hgeInputEvent::Type::PointerLeave:
            case hgeInputEvent::Type::PointerEnter:
                break;
        }
    }
    return 0;
}
