// RaceTracker: turns each race into a result: its kind, its time from the line-up to the finish
// in game frames, the winner and the places, and the stops. It also keeps every bug's record and
// the session's best times.
//
// It is told what happened rather than finding out: the command that asked for a race (and
// whether E alone asked), the line-up with the kind of race, the finish the world's update
// reports, and a stop (R, W, a new or loaded population ending a running race). A race the
// player's hand helped along (see Assisted) is shown as it ended but changes no bug's results
// and no record.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "stable/race_records.h"
#include "stable/race_result.h"

class BugRegistry;
class DROM;
class ZBUG;

class RaceTracker {
  public:
    // World updates in one second of game time.
    explicit RaceTracker(int updatesPerSecond) : updatesPerSecond_(updatesPerSecond) {}

    // A new session: no races, no records.
    void Clear();

    // The race command was taken this frame and asked for a race (raceState 0 to 1);
    // `enduranceOnly` when E alone asked for it.
    void Requested(bool enduranceOnly);
    // Whether E is held this frame: an endurance series goes on only while it is.
    void EnduranceHeld(bool held);
    // The world lined the bugs up in the update of `frame`; their stones went out with them when
    // `stones`. The kind of the race follows.
    void LinedUp(bool stones, long long frame);
    // The world ended the running race in the update of `frame`: places from the bodies'
    // heights, the results and records of the bugs. False when no race was running.
    bool Finish(const ZBUG& world, DROM& scene, BugRegistry& registry, long long frame);
    // The player's hand was in the running race: a bug dragged, dropped, deleted, hatched or
    // bred after its line-up. Its result will be shown but counts for no record, best time,
    // win or podium. Nothing happens when no race runs.
    void Assisted();
    // Whether the running race (or, once it ended, the last one) has been assisted.
    bool IsAssisted() const { return assisted_; }
    // The running race ended without a finish in `frame` (R, W, a new or loaded population).
    // False when no race was running.
    bool Stop(long long frame);

    // The last race that ended, finished or stopped.
    const std::optional<RaceResult>& Last() const { return last_; }
    const RaceRecords& Records() const { return records_; }
    // The records to put back those of a loaded population.
    RaceRecords& MutableRecords() { return records_; }
    // Count up by one at every race end and every line-up, for those who react to them.
    std::uint64_t Endings() const { return endings_; }
    std::uint64_t LineUps() const { return lineUps_; }
    // True when the race now lining up continues an endurance series.
    bool InSeries() const { return running_ && kind_ == RaceKind::Endurance && series_ > 1; }
    bool Running() const { return running_; }
    // The kind of the race running or last run.
    RaceKind Kind() const { return kind_; }

  private:
    int updatesPerSecond_;
    double Seconds(long long frames) const;
    bool running_ = false;
    RaceKind kind_ = RaceKind::Plain;
    long long startFrame_ = 0;
    bool assisted_ = false;
    // The pending request came from E alone.
    bool enduranceRequested_ = false;
    // The number of the current or last endurance race in its series; 0 once E is let go.
    int series_ = 0;
    // The last race was an endurance race that finished, and E has been held since.
    bool seriesGoesOn_ = false;
    std::optional<RaceResult> last_;
    RaceRecords records_;
    std::uint64_t endings_ = 0;
    std::uint64_t lineUps_ = 0;
    // Scratch of Finish, kept to reuse its memory.
    struct Runner {
        std::uint32_t id;
        float y;
    };
    std::vector<Runner> runners_;
};
