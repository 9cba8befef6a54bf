// PopulationStats: the population's history over game time as a series of samples, kept within
// a fixed number of samples: once full, neighbouring old samples are merged in pairs, so the
// series always spans the whole session at a coarser grain. A population file keeps it, so a
// loaded population brings its history and the series goes on from where it was saved.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "stable/population_sample.h"
#include "stable/race_time.h"

class PopulationStats {
  public:
    // A sampling is taken every this many frames of game time.
    static constexpr long long kSampleEvery = 50;
    // The series never holds more samples than this.
    static constexpr std::size_t kMaxSamples = 2000;
    // Nor more races than this: past it every other race of the older half is let go, so the
    // races still span the session.
    static constexpr std::size_t kMaxRaces = 2000;

    PopulationStats();

    // Appends a sample, which must be newer than the last one; merges old pairs when the series
    // would outgrow kMaxSamples. Never allocates after construction.
    void Add(const PopulationSample& sample);
    // A sample of this moment outside the regular samplings (bugs brought back by an undo): in
    // place of the last sample when that is a single sampling of the same frame, else added
    // as Add does. Nothing when the last sample reaches past its frame already.
    void AddNow(const PopulationSample& sample);
    // Records a finished race, which must have ended after the last one recorded.
    void AddRace(const RaceTime& race);
    void Clear();
    // Takes the place of the whole history with one kept in a population file, whose time line
    // reached `historyFrame` when it was saved; samples and races added from now on continue
    // that time line, `gameFrame` being now on the game's own.
    void Restore(std::vector<PopulationSample> samples, long long samplings,
                 std::vector<RaceTime> races, long long racesRun, long long historyFrame,
                 long long gameFrame);
    // How many samples the last restored history brought; none before the first.
    const std::optional<std::size_t>& LoadedSamples() const { return loadedSamples_; }
    // A game frame on the history's time line: the game's own, moved on by a restored history.
    long long HistoryFrame(long long gameFrame) const { return gameFrame + offset_; }

    const std::vector<PopulationSample>& Samples() const { return samples_; }
    bool Empty() const { return samples_.empty(); }
    const PopulationSample& Last() const { return samples_.back(); }
    // Every sampling ever added, merged or not.
    long long Samplings() const { return samplings_; }
    const std::vector<RaceTime>& Races() const { return races_; }
    // Every race ever recorded, kept or not.
    long long RacesRun() const { return racesRun_; }

  private:
    // Merges neighbouring pairs of equal, smallest weight, oldest first, until a quarter of the
    // samples is gone; so samples stay within a factor of two of each other in span.
    void Compact();

    std::vector<PopulationSample> samples_;
    long long samplings_ = 0;
    std::vector<RaceTime> races_;
    long long racesRun_ = 0;
    // From the game's frames to the history's: 0 until a history is restored.
    long long offset_ = 0;
    std::optional<std::size_t> loadedSamples_;
};
