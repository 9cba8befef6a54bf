// EventBroadcaster: tells every listener of the game's events each event, in the order the
// listeners were added and the events happened. Listeners only hear: adding one changes no frame,
// no random draw and no order of the game's own work.
#pragma once

#include <vector>

#include "stable/game_event.h"

class EventBroadcaster {
  public:
    // Adds a listener (not owned; it must stay until removed). Null and repeats are ignored.
    void Add(GameEventListener* listener);
    // Removes it; safe from inside its own OnGameEvent.
    void Remove(GameEventListener* listener);
    // Tells every listener, in the order they were added. A listener added while an event is
    // told hears the events after it; one removed meanwhile hears no more.
    void Announce(const GameEvent& event);
    // Events told so far, since the broadcaster was made.
    unsigned long long Announced() const { return announced_; }

  private:
    std::vector<GameEventListener*> listeners_;
    unsigned long long announced_ = 0;
    // Announcements under way (one inside another when a listener causes an event).
    int depth_ = 0;
};
