// The breeder's tools, wired into the game: one hook for each point of the frame, called from
// frameFunc, renderFunc, the state dump and start-up, and the parts the tools share: the
// stable's book of bugs, the race tracker, the notices, the overlays and the panel painter.
#pragma once

class BugRegistry;
class DROM_OBJECT;
class JsonBuilder;
class NoticeBoard;
class OverlaySwitcher;
class PanelPainter;
class RaceTracker;
class ZBUGDATA;

// Hooks. Start after the world's first reset; Stop before the fonts and scenes go.
void AdditionsStart();
void AdditionsStop();
void AdditionsBeforeFrame();
// After every world update (bugWorld.Update), before anything else touches the world.
void AdditionsAfterWorldUpdate();
void AdditionsAfterFrame();
// Before the frame's scene ends.
void AdditionsRender();
void AdditionsDump(JsonBuilder& json);
void AdditionsDumpBug(JsonBuilder& json, const DROM_OBJECT& body, const ZBUGDATA& record);

// The shared parts. Valid from the first AdditionsStart on; the painter only between Start and
// Stop (null otherwise).
BugRegistry& Stable();
RaceTracker& Races();
NoticeBoard& Notices();
OverlaySwitcher& Overlays();
PanelPainter* Painter();

// Shows a short message above the start line (the newest one wins).
void ShowNotice(const char* text);
