// PanelPlace: where a panel was last drawn: the point that stayed put and the scale it was
// drawn larger by, to take the pointer back into the panel's own 100 % units.
#pragma once

struct PanelPlace {
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    float scale = 1.0f;

    float LayoutX(float x) const { return anchorX + (x - anchorX) / scale; }
    float LayoutY(float y) const { return anchorY + (y - anchorY) / scale; }
};
