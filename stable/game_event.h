// GameEvent: one thing that happened in the game, told after the fact: a bug bred, hatched,
// died or deleted, the population replaced, a race lined up, started, finished or stopped, a
// stone hitting a bug, a notice shown, a panel opened or closed. Listeners only hear; none may
// change the world, draw from its random sources or reorder its work.
#pragma once

#include <cstdint>

#include "stable/race_result.h"

enum class GameEventKind {
    Bred,                // a child was bred: bug = the child, parentA/parentB, cut, mutatedBit
    Hatched,             // a bug hatched from a code, a load or an undo: bug, source (one per
                         // bug brought in, before their PopulationReplaced)
    Died,                // a bug died of age: bug
    Deleted,             // a bug was deleted with a right click (or a class race's rival left
                         // the field after it: source Rival): bug
    PopulationReplaced,  // the whole field was replaced: source, count = bugs now on the field
    RaceLinedUp,         // a race lined up: race
    RaceStarted,         // the lined-up bugs set off: race
    RaceFinished,        // a bug crossed the finish line: race, bug = winner, newRecord
    RaceStopped,         // a race ended before anyone finished: race
    StoneHit,            // a rolling stone hit a bug: bug
    NoticeShown,         // a notice appeared above the start line: text
    PanelOpened,         // an overlay opened: text = its name
    PanelClosed,         // an overlay closed: text = its name
};

// Where a hatched bug or a replacing population came from.
enum class GameEventSource {
    None,
    Code,   // a genome code (Ctrl+V, --code)
    Load,   // a population file (F9, --load)
    New,    // N, or the first population after the intro
    Undo,   // brought back by undo
    Rival,  // a rival stable's bug, hatched for a class race or taken off the field after it
};

struct GameEvent {
    GameEventKind kind = GameEventKind::Bred;
    // The game frame it happened in (game time: speed and pause govern it).
    long long frame = 0;
    // The bug it is about (the child, the hatched, the dead, the deleted, the winner); 0 for none.
    std::uint32_t bug = 0;
    std::uint32_t parentA = 0;
    std::uint32_t parentB = 0;
    // Breeding: the crossover cut and the mutated bit; -1 when unknown.
    int cut = -1;
    int mutatedBit = -1;
    GameEventSource source = GameEventSource::None;
    // Bugs on the field after a population was replaced.
    int count = 0;
    RaceKind race = RaceKind::Plain;
    bool newRecord = false;
    // RaceFinished and RaceStopped: a bug was dragged, dropped, deleted, hatched or bred after
    // the line-up, so the result is shown but counts for no record, win, medal or goal.
    bool assisted = false;
    // Where on the field it happened (the bug's place), for those who place it in stereo.
    float x = 0.0f;
    float y = 0.0f;
    // The bug's size (its body scale), 0 when none: a bigger bug chirps lower.
    float size = 0.0f;
    // NoticeShown: the notice's text; PanelOpened and PanelClosed: the panel's name in the
    // dump ("keys", "stable", ...). Null otherwise; valid only while the event is heard.
    const char* text = nullptr;
};

// Hears the game's events, in the order they happen.
class GameEventListener {
  public:
    virtual ~GameEventListener() = default;
    virtual void OnGameEvent(const GameEvent& event) = 0;
};
