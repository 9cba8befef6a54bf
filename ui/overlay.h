// Overlay: one of the panels that open over the playfield (key card, stable, inspector,
// graphs), one at a time, each toggled by its own key.
#pragma once

class PanelPainter;

class Overlay {
  public:
    virtual ~Overlay() = default;

    // The overlay's name in the state dump: "keys", "stable", "inspector", "graphs".
    virtual const char* Name() const = 0;
    // The key that opens and closes it.
    virtual int ToggleKey() const = 0;
    // Called when it opens and when it closes.
    virtual void Opened() {}
    virtual void Closed() {}
    // Once a frame while it is open, before the world's update (wheel, clicks, keys).
    virtual void Update() {}
    // Draws it; runs after the game's own screen.
    virtual void Draw(PanelPainter& painter) = 0;
    // True when (x, y) lies on its panel: clicks there are kept from the playfield.
    virtual bool Covers(float x, float y) const = 0;
};
