// KeyCard: the overlay (F1) that lists every key of the game, grouped, one key and what it
// does per row, as the key table has them. When the card is taller than the room between the
// header and the footer (at the larger interface scales), it shows the rows that fit and the
// wheel or the up and down arrows move through the rest.
#pragma once

#include <vector>

#include "ui/overlay.h"
#include "ui/panel_place.h"

class HGE;

class KeyCard : public Overlay {
  public:
    struct Row {
        // A group heading when `does` is null.
        const char* key;
        const char* does;
    };

    // The panel is centred in a screen of this size; the engine (when given) brings the
    // wheel and the arrow keys.
    KeyCard(float width, float height, HGE* input = nullptr);

    const char* Name() const override { return "keys"; }
    int ToggleKey() const override;
    void Opened() override { first_ = 0; }
    void Update() override;
    void Draw(PanelPainter& painter) override;
    bool Covers(float x, float y) const override;

    // Every row of the card, in order.
    const std::vector<Row>& Rows() const { return rows_; }
    // The rows shown in the last frame drawn: the first and one past the last.
    int FirstShown() const { return first_; }
    int EndShown() const { return end_; }

  private:
    // Works out the panel's size from the fonts, again when the scale changes.
    void Measure(PanelPainter& painter);
    float RowHeight(const PanelPainter& painter, const Row& row) const;

    std::vector<Row> rows_;
    float screenWidth_;
    float screenHeight_;
    HGE* engine_;
    int measuredAt_ = 0;
    PanelPlace place_;
    float left_ = 0.0f;
    float top_ = 0.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
    float keyColumn_ = 0.0f;
    // Whether all rows fit; if not, the rows from first_ to end_ are shown.
    bool cut_ = false;
    int first_ = 0;
    int end_ = 0;
    // The largest first row that still fills the card.
    int lastFirst_ = 0;
};
