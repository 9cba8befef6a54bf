// GoalsOverlay: the goals panel (O): the best medal of each race kind against its physical
// best, the race classes of each kind with their rival stables and the emblems won, the
// breeder's goals with their progress, and the colour book of the 64 tints, each found one
// shown as a tinted bug. A click on an open class, or its number key (1 to 4) for the race kind
// chosen with Left and Right, asks to race it.
#pragma once

#include <array>
#include <optional>

#include "stable/race_class.h"
#include "ui/overlay.h"
#include "ui/panel_place.h"

class HGE;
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

    void SetEngine(HGE* input) { engine_ = input; }

    const char* Name() const override { return "goals"; }
    int ToggleKey() const override;
    void Update() override;
    void Draw(PanelPainter& painter) override;
    bool Covers(float x, float y) const override {
        return x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
    }

    // The tint of a colour-book entry (0 to 63): each channel 48, 112, 176 or 240.
    static unsigned ColourTint(int index);

    // The class the player asked to race (a click or its key), taken once.
    std::optional<const RaceClass*> TakeChoice();
    // The race kind whose classes the number keys race.
    RaceKind ChosenKind() const { return kind_; }

  private:
    const PlayerProfile* profile_;
    const GoalFacts* facts_;
    HGE* engine_ = nullptr;
    RaceKind kind_ = RaceKind::Plain;
    std::optional<const RaceClass*> choice_;
    // Where each class's cell was last drawn, in the panel's own units (left, top, right,
    // bottom), by the class's index; empty before the first drawing.
    std::array<std::array<float, 4>, kRaceKindCount * RaceClass::kPerKind> cells_{};
    PanelPlace place_;
};
