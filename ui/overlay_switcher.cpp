/*
 * Routes updates, drawing and hit tests to the single open overlay, held in open_. Both Toggle and
 * OpenOverlay go through Close, so an overlay is told it has closed, and the listener after it,
 * before the next one is opened.
 */
#include "ui/overlay_switcher.h"

#include <algorithm>

#include "ui/overlay.h"

void OverlaySwitcher::Register(Overlay* overlay) {
    if (overlay != nullptr &&
        std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) {
        overlays_.push_back(overlay);
    }
}

void OverlaySwitcher::Clear() {
    Close();
    overlays_.clear();
}

int OverlaySwitcher::KeyOf(const Overlay* overlay) {
    return overlay->ToggleKey();
}

void OverlaySwitcher::Toggle(Overlay* overlay) {
    if (overlay == nullptr) {
        return;
    }
    if (open_ == overlay) {
        Close();
    } else {
        OpenOverlay(overlay);
    }
}

void OverlaySwitcher::OpenOverlay(Overlay* overlay) {
    // Opening the overlay already open does nothing, so Opened is not called twice. A null one
    // only closes what is open.
    if (overlay == open_) {
        return;
    }
    Close();
    open_ = overlay;
    if (open_ != nullptr) {
        open_->Opened();
        if (onChange_) {
            onChange_(*open_, true);
        }
    }
}

void OverlaySwitcher::Close() {
    Overlay* closing = open_;
    // Cleared before the calls below, so they find nothing open and a Close made from them does
    // nothing.
    open_ = nullptr;
    if (closing != nullptr) {
        closing->Closed();
        if (onChange_) {
            onChange_(*closing, false);
        }
    }
}

const char* OverlaySwitcher::OpenName() const {
    return open_ != nullptr ? open_->Name() : nullptr;
}

bool OverlaySwitcher::Covers(float x, float y) const {
    return open_ != nullptr && open_->Covers(x, y);
}

void OverlaySwitcher::Update() {
    if (open_ != nullptr) {
        open_->Update();
    }
}

void OverlaySwitcher::Draw(PanelPainter& painter) {
    if (open_ != nullptr) {
        open_->Draw(painter);
    }
}
