#include "app/time_addition.h"

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/game_time.h"
#include "app/time_tags.h"
#include "stable/race_tracker.h"
#include "ui/graphs_overlay.h"
#include "ui/overlay_switcher.h"
#include "ui/panel_painter.h"

TimeAddition::TimeAddition() = default;
TimeAddition::~TimeAddition() = default;

void TimeAddition::Start() {
    // The switcher has let go of the last game's overlay by now (it may still have closed it
    // while stopping, which is why Stop keeps it).
    graphs_ = std::make_unique<GraphsOverlay>(engine, &populationStats);
    Overlays().Register(graphs_.get());
    seenEndings_ = Races().Endings();
}

void TimeAddition::Stop() {
    // The overlay stays until the next start or the end of the process: the switcher closes
    // the open overlay after every addition has stopped.
}

void TimeAddition::Render() {
    if (PanelPainter* painter = Painter()) {
        DrawTimeTags(*painter);
    }
}

void TimeAddition::AfterFrame() {
    const RaceTracker& races = Races();
    if (races.Endings() == seenEndings_) {
        return;
    }
    seenEndings_ = races.Endings();
    const auto& last = races.Last();
    if (last && !last->stopped && last->winner != 0) {
        populationStats.AddRace(
            {engine->System_GetGameFrameCount(), RaceKindName(last->kind), last->time});
    }
}
