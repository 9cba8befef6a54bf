// KeyCard: the overlay (F1) that lists every key of the game, grouped, one key and what it
// does per row, as the key table has them.
#pragma once

#include <vector>

#include "ui/overlay.h"

class KeyCard : public Overlay {
  public:
    struct Row {
        // A group heading when `does` is null.
        const char* key;
        const char* does;
    };

    // The panel is centred in a screen of this size.
    KeyCard(float width, float height);

    const char* Name() const override { return "keys"; }
    int ToggleKey() const override;
    void Draw(PanelPainter& painter) override;
    bool Covers(float x, float y) const override;

    // Every row of the card, in order.
    const std::vector<Row>& Rows() const { return rows_; }

  private:
    // Works out the panel's size from the fonts (once they are known).
    void Measure(PanelPainter& painter);

    std::vector<Row> rows_;
    float screenWidth_;
    float screenHeight_;
    bool measured_ = false;
    float left_ = 0.0f;
    float top_ = 0.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
    float keyColumn_ = 0.0f;
};
