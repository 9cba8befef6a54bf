/*
 * A one-shot latch: Arm sets it, and the first AfterFrame in play clears it before hatching.
 */
#include "app/start_code.h"

#include "app/code_hatch.h"
#include "app/game_hub.h"

void StartCode::Arm(const std::string& code) {
    code_ = code;
    due_ = !code.empty();
}

void StartCode::AfterFrame(GameHub& hub, float x, float y) {
    if (!due_ || !hub.InPlay()) {
        return;
    }
    due_ = false;
    HatchFromCodeText(hub, code_, x, y);
}
