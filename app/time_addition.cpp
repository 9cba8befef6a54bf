#include "app/time_addition.h"

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "app/time_tags.h"
#include "ui/graphs_overlay.h"
#include "ui/overlay.h"
#include "ui/panel_painter.h"

TimeAddition::TimeAddition() = default;
TimeAddition::~TimeAddition() = default;

void TimeAddition::Start(GameHub& hub) {
    hub_ = &hub;
    // The switcher has let go of the last game's overlay by now (it may still have closed it
    // while stopping, which is why Stop keeps it).
    graphs_ = std::make_unique<GraphsOverlay>(engine, &hub.Statistics());
    hub.Overlays().Register(graphs_.get());
    hub.AddListener(this);
}

void TimeAddition::Stop() {
    // The overlay stays until the next start or the end of the process: the switcher closes
    // the open overlay after every addition has stopped.
    if (hub_ != nullptr) {
        hub_->RemoveListener(this);
    }
}

bool TimeAddition::TagsUnderPanel() const {
    const Overlay* open = hub_->Overlays().Open();
    return open != nullptr && TimeTagsCovered(*hub_->Painter(), [open](float x, float y) {
               return open->Covers(x, y);
           });
}

void TimeAddition::Render() {
    // Where no panel lies over it, the status keeps its place below the open panel's drawing.
    drawnBelow_ = hub_ != nullptr && hub_->Painter() != nullptr && !TagsUnderPanel();
    if (drawnBelow_) {
        DrawTimeTags(*hub_->Painter());
    }
}

void TimeAddition::RenderOnTop() {
    // A panel that reaches up beside the counter (the stable's corner, a larger scale) would
    // hide it: it is drawn over that panel. Asked again now that the panel has drawn, since a
    // panel's first drawing places it; a status not drawn below is drawn here in any case.
    if (hub_ != nullptr && hub_->Painter() != nullptr && (!drawnBelow_ || TagsUnderPanel())) {
        DrawTimeTags(*hub_->Painter());
    }
}

void TimeAddition::OnGameEvent(const GameEvent& event) {
    // An assisted race tells nothing about the bugs: the history keeps the races they ran alone.
    if (event.kind != GameEventKind::RaceFinished || event.bug == 0 || event.assisted) {
        return;
    }
    // Nor does a rival stable's win.
    if (const BugIdentity* winner = hub_->Registry().Find(event.bug);
        winner != nullptr && winner->rival) {
        return;
    }
    if (const auto& last = hub_->Races().Last()) {
        hub_->Statistics().AddRace({event.frame, RaceKindName(last->kind), last->time});
    }
}
