// GameHub: what the breeder's tools share, in one place: the stable's book of bugs (ids and
// names), the race tracker, the notices, the overlays and their painter, the lineage book, the
// population statistics and the population keeper; the game's one clock and play state; and
// the game's events, told to any number of listeners. Each tool is handed the hub when it
// starts and takes what it needs from it, not from globals.
//
// The hub is also the world's one watcher: what the world's update does (a child bred, a bug
// dead or deleted, a stone hit, a line-up, a finish) is noted as it happens and told after the
// update, once the new bugs have their ids.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/event_broadcaster.h"
#include "app/population_keeper.h"
#include "scene/scene_ref.h"
#include "stable/bug_registry.h"
#include "stable/game_event.h"
#include "stable/lineage_book.h"
#include "stable/population_stats.h"
#include "stable/race_tracker.h"
#include "ui/key_card.h"
#include "ui/notice_board.h"
#include "ui/overlay_switcher.h"
#include "ui/panel_painter.h"
#include "world/world_watcher.h"

class hgeFont;
struct GameOptions;
struct LiveBug;

class GameHub : public WorldWatcher {
  public:
    GameHub();
    ~GameHub() override;
    GameHub(const GameHub&) = delete;
    GameHub& operator=(const GameHub&) = delete;

    // The shared parts.
    BugRegistry& Registry() { return registry_; }
    RaceTracker& Races() { return races_; }
    NoticeBoard& Notices() { return notices_; }
    OverlaySwitcher& Overlays() { return overlays_; }
    // Valid between Start and Stop; null otherwise.
    PanelPainter* Painter() { return painter_.get(); }
    LineageBook& Lineage() { return lineage_; }
    PopulationStats& Statistics() { return statistics_; }
    PopulationKeeper& Keeper() { return keeper_; }

    // The game frame: frames of game time run so far, which the speed multiplies and a pause
    // stops. Every birth frame, sample, race time and autosave timer reads it.
    long long GameFrame() const;
    // Now on the population's time line, which every birth frame counts and the statistics'
    // history runs on: the game frame, moved on by the history a loaded population brought,
    // so a bug saved at ten minutes old is ten minutes old after a load into a new run.
    long long PopulationFrame() const { return statistics_.HistoryFrame(GameFrame()); }
    // Whether the game is in play: the intro's logo is gone, however it went (its fade, a
    // click or key hurrying it, N, a load). Read from the game's own state each time.
    bool InPlay() const;

    // The game's events.
    void AddListener(GameEventListener* listener) { events_.Add(listener); }
    void RemoveListener(GameEventListener* listener) { events_.Remove(listener); }
    // Tells every listener; `event.frame` is set to the game frame.
    void Announce(GameEvent event);

    // Shows a short message above the start line (the newest one wins) and tells it.
    void ShowNotice(const std::string& text);
    // Whether one more bug still fits in a save (the field never holds more than a save keeps);
    // if not, a notice starting with `what` says why nothing came.
    bool RoomForOneMore(const std::string& what);
    // Gives the bugs made since the last look their ids, born at this game frame, and notes
    // those that left.
    void SyncRegistry();

    // The run's beginning and end: empties the parts, starts the keeper, watches the world,
    // makes the painter (when the fonts are up) and the key card. Stop gives back what needs
    // the engine.
    void Start(const GameOptions& options);
    void Stop();

    // The shell's reports, at their points of the frame.
    // After each world update: ids for the newborns, then the update's events in order.
    void AfterWorldUpdate();
    // The race keys as the frame's command check read them, and whether it asked for a race.
    void RaceCommand(bool requested, bool enduranceOnly, bool enduranceHeld);
    // At the end of each frame of game time: a race ended by a command is a stop.
    void AfterFrame();
    // The population was replaced (N, the intro's end, a load, an undo): told once the new bugs
    // have their ids. A load or an undo tells each bug as hatched first.
    void PopulationReplaced(GameEventSource source);
    // A bug hatched from a genome code.
    void HatchedFromCode(const LiveBug& bug);
    // When the intro's fade ends: --load's file or the saved population chosen during the
    // intro, if any. False when the design's random population is to hatch.
    bool LoadFirstPopulation();

    // WorldWatcher: a drop breeds while the field has room for one more, and never with a
    // rival stable's bug.
    bool MayBreed(const DROM_OBJECT& target, const DROM_OBJECT& dragged) override;
    // WorldWatcher: noted during the update, told after it.
    void Bred(const BreedingEvent& event) override;
    void Deleting(const DROM_OBJECT& body) override;
    void Dying(const DROM_OBJECT& body) override;
    void StoneHit(const DROM_OBJECT& body) override;
    void LinedUp(bool stones) override;
    // WorldWatcher: a bug held and moved by the mouse helps a running race along.
    void Dragged(const DROM_OBJECT& body) override;
    void Finished() override;

  private:
    // One thing the world's update did, waiting for the update's end.
    struct Noted {
        GameEvent event;
        // A bred child's body, whose id comes after the update.
        SceneRef child;
        bool stones = false;
        // A bug moved by the mouse: no event of its own, the race tracker hears it.
        bool dragged = false;
    };
    GameEvent AboutBody(GameEventKind kind, const DROM_OBJECT& body) const;
    // A race that no longer runs in the world ended without a finish.
    void CheckRaceStopped();
    void TellRace(GameEventKind kind);

    BugRegistry registry_;
    RaceTracker races_;
    NoticeBoard notices_;
    OverlaySwitcher overlays_;
    // The panels' type at each interface scale, made with the painter and given back with it.
    std::vector<std::unique_ptr<hgeFont>> panelFonts_;
    std::unique_ptr<PanelPainter> painter_;
    std::unique_ptr<KeyCard> keyCard_;
    LineageBook lineage_;
    PopulationStats statistics_;
    PopulationKeeper keeper_;
    EventBroadcaster events_;
    std::vector<Noted> noted_;
    // A race lined up and not yet set off.
    bool startPending_ = false;
};

// The game's one hub, for the shell (start-up, the frame and render functions, the dump) and
// the tests; the tools get it handed to them.
GameHub& TheHub();
