#include "app/event_broadcaster.h"

#include <algorithm>

void EventBroadcaster::Add(GameEventListener* listener) {
    if (listener != nullptr &&
        std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void EventBroadcaster::Remove(GameEventListener* listener) {
    // Emptied in place, so a walk over the list going on meanwhile stays valid; compacted
    // by the next Announce.
    std::replace(listeners_.begin(), listeners_.end(), listener,
                 static_cast<GameEventListener*>(nullptr));
}

void EventBroadcaster::Announce(const GameEvent& event) {
    ++announced_;
    ++depth_;
    // By index and with the size read each time: a listener may add another while it hears,
    // or cause an event of its own (a notice), told to everyone before this walk goes on.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (GameEventListener* listener = listeners_[i]) {
            listener->OnGameEvent(event);
        }
    }
    if (--depth_ == 0) {
        std::erase(listeners_, nullptr);
    }
}
