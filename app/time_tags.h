// The status under the header's counter that says the game's time is not running normally:
// "Paused", and the game speed when it is not 1x.
#pragma once

#include <functional>

class PanelPainter;

// The tags' text for a state of time; empty when time runs normally at 1x.
const char* TimeTagText(bool paused, int speed);
// Prints the tags of the current time control centred under the counter, if any, in the body
// size on a small backdrop of their own, over the field and whatever lies on it.
void DrawTimeTags(PanelPainter& painter);
// Whether anything the tags would show at the painter's scale lies where `covers` says a
// panel is (screen coordinates); false when there are no tags.
bool TimeTagsCovered(const PanelPainter& painter, const std::function<bool(float, float)>& covers);
