// OverlaySwitcher: keeps at most one overlay open. An overlay's key opens it (closing any
// other) or closes it when it is open; Escape closes whatever is open. Keys count on the frame
// they go down, so holding one does not flicker.
#pragma once

#include <functional>
#include <utility>
#include <vector>

class Overlay;
class PanelPainter;

class OverlaySwitcher {
  public:
    // Told after an overlay has opened (true) or closed (false), whatever opened or closed it.
    using ChangeListener = std::function<void(const Overlay& overlay, bool opened)>;
    void OnChange(ChangeListener listener) { onChange_ = std::move(listener); }

    // Adds an overlay (not owned; it must outlive the switcher's use). Null is ignored.
    void Register(Overlay* overlay);
    // Closes whatever is open and forgets every overlay.
    void Clear();

    // Applies this frame's key presses; `pressed` tells whether a key went down this frame.
    template <typename Pressed>
    void HandleKeys(Pressed&& pressed, int escapeKey) {
        if (open_ != nullptr && pressed(escapeKey)) {
            Close();
            return;
        }
        for (Overlay* overlay : overlays_) {
            if (pressed(KeyOf(overlay))) {
                Toggle(overlay);
                return;
            }
        }
    }
    // Opens that overlay (closing another one), or closes it when it is the open one.
    void Toggle(Overlay* overlay);
    void OpenOverlay(Overlay* overlay);
    void Close();

    Overlay* Open() const { return open_; }
    // The open overlay's name, or null.
    const char* OpenName() const;
    // The open overlay covers (x, y).
    bool Covers(float x, float y) const;
    void Update();
    void Draw(PanelPainter& painter);

  private:
    static int KeyOf(const Overlay* overlay);

    std::vector<Overlay*> overlays_;
    Overlay* open_ = nullptr;
    ChangeListener onChange_;
};
