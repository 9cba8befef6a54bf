// WorldWatcher: hears what the world's update does to its bugs and races as it does it: a child
// bred, a bug deleted with a right click or dead of age, a stone hitting a racing bug, the bugs
// lined up, a race finished, a bug moved by the mouse. It only watches: it must not change the
// world or draw from its random sources. The one thing the world asks it is whether a drop may
// breed.
#pragma once

struct BreedingEvent;
class DROM_OBJECT;

class WorldWatcher {
  public:
    virtual ~WorldWatcher() = default;

    // Asked when a dropped bug is about to breed on a target; false stops it: no child is made
    // and the dragged bug is let go where it is. Every drop breeds unless a watcher says no.
    virtual bool MayBreed(const DROM_OBJECT& /*target*/, const DROM_OBJECT& /*dragged*/) {
        return true;
    }
    // The left button holds the bug and the update moved it to the pointer.
    virtual void Dragged(const DROM_OBJECT& /*body*/) {}
    // A child was bred, its genome and traits set.
    virtual void Bred(const BreedingEvent& event) = 0;
    // The body is about to leave the scene: deleted with a right click, or dead of age.
    virtual void Deleting(const DROM_OBJECT& body) = 0;
    virtual void Dying(const DROM_OBJECT& body) = 0;
    // In a running race the bug ran into a stone, stopped and kicked its own stone on.
    virtual void StoneHit(const DROM_OBJECT& body) = 0;
    // The update put the bugs on the start line; `stones` tells whether their stones went out
    // with them (W held, read where the line-up reads it).
    virtual void LinedUp(bool stones) = 0;
    // The update ended the running race: some bug reached the finish line.
    virtual void Finished() = 0;
};
