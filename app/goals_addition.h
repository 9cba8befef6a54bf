// GoalsAddition: the player's goals as the game runs: every bug's expected race times, the medal
// of each race won, the race classes raced against rival stables from the goals panel, the
// colour book, the breeder's goals and the first-run hint, kept in the player's profile; the
// goals panel (O) shows them, and the dump tells them.
#pragma once

#include <memory>
#include <string>

#include "app/addition.h"
#include "app/class_race.h"
#include "stable/breeder_goals.h"
#include "stable/expected_performance.h"
#include "stable/game_event.h"
#include "stable/player_profile.h"

class GoalsOverlay;
class PanelPainter;
struct BugIdentity;

class GoalsAddition : public Addition, public GameEventListener {
  public:
    static constexpr const char* kHint =
        "Drag a bug onto another to breed \xC2\xB7 R to race \xC2\xB7 F1 for keys";

    GoalsAddition();
    ~GoalsAddition() override;

    void Start(GameHub& hub) override;
    void Stop() override;
    void BeforeFrame() override;
    void AfterFrame() override;
    void Render() override;
    void Dump(JsonBuilder& json) override;
    void DumpBug(JsonBuilder& json, const DROM_OBJECT& body, const ZBUGDATA& record) override;
    void OnGameEvent(const GameEvent& event) override;

    // Whether this run writes the profile file (it always reads it).
    void KeepProfile(bool keep) { keepProfile_ = keep; }

    const PlayerProfile& Profile() const { return profile_; }
    const GoalFacts& Facts() const { return facts_; }
    // Every genome's expected race times, one book for the whole game.
    ExpectedPerformance& Expected() { return book_; }
    // The first-run hint shows now.
    bool HintShown() const;
    // The class race under way.
    const ClassRace& Classes() const { return classRace_; }

  private:
    // A bug the player bred or hatched enters the colour book and the goals' facts; a colour
    // new to the book is told with a notice when `announce`.
    void Welcome(const BugIdentity& bug, bool announce);
    void RaceWon(const GameEvent& event);
    // A class race ended: a win opens the next class and counts toward the goals.
    void ClassRaced(const RaceClass& raceClass, ClassRace::Outcome outcome);
    // The mark over each rival on the field, beside where its label is drawn.
    void DrawRivalMarks(PanelPainter& painter) const;
    // Goals newly reached are noted, with a notice; the profile is kept when anything changed.
    void CheckGoals();
    void Keep();
    ZBUGDATA* RecordOf(const BugIdentity& bug) const;
    bool FourGenerations(const BugIdentity& bug, int depth) const;

    GameHub* hub_ = nullptr;
    ExpectedPerformance book_;
    PlayerProfile profile_;
    GoalFacts facts_;
    std::string path_;
    bool mayWrite_ = false;
    bool keepProfile_ = true;
    bool changed_ = false;
    std::string notice_;
    // The endurance series now running: its winner so far and the races it has won in a row.
    std::uint32_t seriesWinner_ = 0;
    int seriesWins_ = 0;
    std::unique_ptr<GoalsOverlay> overlay_;
    ClassRace classRace_;
};
