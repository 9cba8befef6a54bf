// RaceTracker: watches the world's race state from outside and turns each race into a result:
// its kind, its time from the line-up to the finish, the winner and the places, and the stops.
// It also keeps every bug's record and the session's best times.
//
// The world ends a race inside its update when some bug is at or above the finish line; the R
// and W keys (and a new population) end one outside it. So the tracker is told both after
// every world update and after every whole frame, and a running race that is over by the
// second call was stopped.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "stable/race_records.h"
#include "stable/race_result.h"

class BugRegistry;
class DROM;
class ZBUG;

// The race keys as the frame saw them.
struct RaceKeys {
    bool race = false;       // R
    bool endurance = false;  // E
    bool stone = false;      // W
};

class RaceTracker {
  public:
    // World updates in one second of game time.
    explicit RaceTracker(int updatesPerSecond) : updatesPerSecond_(updatesPerSecond) {}

    // A new session: no races, no records.
    void Clear();

    // After each world update, once the registry knows this update's newborns.
    void AfterWorldUpdate(const ZBUG& world, DROM& scene, BugRegistry& registry,
                          const RaceKeys& keys, long long frame);
    // After the whole frame: the commands have had their say.
    void AfterFrame(const ZBUG& world, const RaceKeys& keys, long long frame);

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

  private:
    void Finish(const ZBUG& world, DROM& scene, BugRegistry& registry, long long frame);
    void Stop(long long frame);

    int updatesPerSecond_;
    double Seconds(long long updates) const;
    std::int32_t lastState_ = 0;
    long long updates_ = 0;
    bool running_ = false;
    RaceKind kind_ = RaceKind::Plain;
    long long startUpdate_ = 0;
    long long startFrame_ = 0;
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
