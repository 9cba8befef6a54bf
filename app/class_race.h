// ClassRace: one race of a race class as the game runs it. The class's rivals hatch on the
// field; the race of its kind starts as the player's key starts it, the key pressed through
// the engine's input, held until the race has lined up (an endurance class holds E through the
// line-up of its third race) and let go as a hand would; when the race ends or is stopped the
// rivals leave the field through the deletion path, told as deleted. The class is won when one
// of the player's own bugs wins its (last) race unassisted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stable/game_event.h"
#include "stable/race_class.h"

class GameHub;

class ClassRace : public GameEventListener {
  public:
    enum class Outcome { Won, Lost, Assisted, Stopped, NotStarted };

    // Game frames the race key is held at most while waiting for the line-up (the shared
    // command pace may make the key wait, as it would make a player's wait).
    static constexpr int kMostHeldFrames = 100;

    ClassRace() = default;
    ~ClassRace() override;
    ClassRace(const ClassRace&) = delete;
    ClassRace& operator=(const ClassRace&) = delete;

    // A new game: forgets any class race (its rivals went with the old field).
    void Start(GameHub& hub);
    void Stop();

    // Hatches the class's rivals and presses its race key for the next frame. False, with a
    // notice saying why, when the class cannot be raced now: a race is running, a class race
    // is under way, the player has no bugs on the field, a rolling-stone race would have more
    // than 30 bugs, or the field has no room for the rivals.
    bool Begin(const RaceClass& raceClass);
    // At the end of each frame of game time: a key that waited too long for its race is let
    // go; once the race has ended, the rivals leave the field and the outcome comes back (once).
    std::optional<Outcome> AfterFrame();

    void OnGameEvent(const GameEvent& event) override;

    // The class being raced, or null.
    const RaceClass* Current() const { return class_; }
    // The rivals on the field now (ids), for their marks.
    const std::vector<std::uint32_t>& Rivals() const { return rivals_; }

  private:
    enum class Phase { Idle, Starting, Running, Ending };

    void Hold(bool down);
    // Takes a rival off the field as a right click takes a bug: told as deleted.
    void Remove(std::uint32_t id);
    void RemoveRivals();
    bool PlayersBug(std::uint32_t id) const;

    GameHub* hub_ = nullptr;
    const RaceClass* class_ = nullptr;
    Phase phase_ = Phase::Idle;
    std::vector<std::uint32_t> rivals_;
    int key_ = 0;
    bool holding_ = false;
    int heldFrames_ = 0;
    int linedUp_ = 0;
    int finished_ = 0;
    bool assisted_ = false;
    Outcome outcome_ = Outcome::NotStarted;
};
