// SaveListPanel: the load panel (F9 when several populations are saved): every saved
// population of the history, newest first, with its time, bugs, highest generation and best
// bug in its own tint, and a mark on the line this game plays. Up and down choose, Enter or a
// click loads, Escape closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/overlay.h"
#include "ui/panel_place.h"

class HGE;

class SaveListPanel : public Overlay {
  public:
    struct Row {
        std::string time;
        std::size_t bugs = 0;
        int generation = 0;
        std::string best;
        std::uint32_t bestTint = 0xFFFFFFFF;
        bool thisLine = false;
    };

    static constexpr float kWidth = 420.0f;
    static constexpr float kRowHeight = 18.0f;
    static constexpr int kShownRows = 24;

    // The panel is centred in a screen of this size.
    SaveListPanel(float width, float height) : screenWidth_(width), screenHeight_(height) {}

    void SetEngine(HGE* input) { engine_ = input; }
    // The rows to list; the choice goes back to the first.
    void SetRows(std::vector<Row> rows);

    const char* Name() const override { return "saves"; }
    // Opened by the game, not by a key of its own: F9 loads at once when one population exists.
    int ToggleKey() const override { return -1; }
    void Opened() override;
    void Update() override;
    void Draw(PanelPainter& painter) override;
    bool Covers(float x, float y) const override;

    // The row the player chose to load (Enter or a click), taken once.
    std::optional<std::size_t> TakeChoice();
    std::size_t Selected() const { return selected_; }

  private:
    float Top() const;
    float Height() const;
    float Left() const { return (screenWidth_ - kWidth) * 0.5f; }
    // The row under (x, y), if any.
    std::optional<std::size_t> RowAt(float x, float y) const;

    // The middle of the room between the header and the footer, which stays put at every scale.
    float CentreY() const;

    float screenWidth_;
    float screenHeight_;
    HGE* engine_ = nullptr;
    PanelPlace place_;
    std::vector<Row> rows_;
    std::size_t selected_ = 0;
    std::size_t first_ = 0;
    std::optional<std::size_t> choice_;
};
