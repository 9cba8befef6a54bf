// GoalsOverlay: the goals panel (O): the best medal of each race kind against its physical
// best, the race classes won, the breeder's goals with their progress, and the colour book of
// the 64 tints, each found one shown as a tinted bug.
#pragma once

#include "ui/overlay.h"

struct GoalFacts;
struct PlayerProfile;

class GoalsOverlay : public Overlay {
  public:
    static constexpr float kLeft = 16.0f;
    static constexpr float kTop = 46.0f;
    static constexpr float kRight = 944.0f;
    static constexpr float kBottom = 930.0f;

    // Both must outlive the overlay; it only reads them.
    GoalsOverlay(const PlayerProfile* profile, const GoalFacts* facts)
        : profile_(profile), facts_(facts) {}

    const char* Name() const override { return "goals"; }
    int ToggleKey() const override;
    void Draw(PanelPainter& painter) override;
    bool Covers(float x, float y) const override {
        return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
    }

    // The tint of a colour-book entry (0 to 63): each channel 48, 112, 176 or 240.
    static unsigned ColourTint(int index);

  private:
    const PlayerProfile* profile_;
    const GoalFacts* facts_;
};
