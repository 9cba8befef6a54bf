// The breeder's tools, wired into the game: one hook for each point of the frame, called from
// frameFunc, renderFunc, the state dump and start-up. Each tool is handed the hub at its start.
#pragma once

#include <string>

class BugRegistry;
class DROM_OBJECT;
class JsonBuilder;
class LineageBook;
class NoticeBoard;
class OverlaySwitcher;
class PanelPainter;
class RaceTracker;
class ZBUGDATA;
struct GameOptions;

// Hooks. Start after the world's first reset; Stop before the fonts and scenes go.
void AdditionsStart(const GameOptions& options);
void AdditionsStop();
void AdditionsBeforeFrame();
// After every world update (bugWorld.Update), before anything else touches the world.
void AdditionsAfterWorldUpdate();
void AdditionsAfterFrame();
// Before the frame's scene ends.
void AdditionsRender();
void AdditionsDump(JsonBuilder& json);
void AdditionsDumpBug(JsonBuilder& json, const DROM_OBJECT& body, const ZBUGDATA& record);

// Shortcuts to the hub's parts, for the shell and the tests (the tools use the hub handed to
// them). The painter is there only between Start and Stop (null otherwise).
BugRegistry& Stable();
RaceTracker& Races();
NoticeBoard& Notices();
OverlaySwitcher& Overlays();
PanelPainter* Painter();
LineageBook& Lineage();
// Shows a short message above the start line (the newest one wins).
void ShowNotice(const std::string& text);
