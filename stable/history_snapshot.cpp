/*
 * Converts between the live statistics and the saved form, copying samples and counts as they are
 * and translating each race's kind between name and enum. Take and Restore mirror each other, and
 * both are given the current game frame to tie the history's time line to the game's.
 */
#include "stable/history_snapshot.h"

#include <algorithm>
#include <vector>

#include "stable/population_stats.h"

namespace {

// The literal the statistics keep for a kind (they own no text).
RaceKind KindOf(std::string_view name) {
    for (const RaceKind kind : {RaceKind::Endurance, RaceKind::Stone}) {
        if (name == RaceKindName(kind)) {
            return kind;
        }
    }
    // Plain is not searched for: its own name and any unmatched one both end here.
    return RaceKind::Plain;
}

}  // namespace

namespace HistorySnapshot {

SavedHistory Take(const PopulationStats& stats, long long gameFrame) {
    SavedHistory history;
    history.frame = stats.HistoryFrame(gameFrame);
    history.samplings = stats.Samplings();
    history.racesRun = stats.RacesRun();
    history.samples = stats.Samples();
    history.races.reserve(stats.Races().size());
    for (const RaceTime& race : stats.Races()) {
        history.races.push_back(SavedRace{race.endFrame, KindOf(race.kind), race.winningSeconds});
    }
    // A sample or race is never later than the time line's now.
    for (const PopulationSample& sample : history.samples) {
        // Raises the saved frame to the latest entry: with the frame at 1000 and a sample ending
        // at 1040, 1040 is saved.
        history.frame = std::max<std::int64_t>(history.frame, sample.lastFrame);
    }
    for (const SavedRace& race : history.races) {
        history.frame = std::max<std::int64_t>(history.frame, race.endFrame);
    }
    return history;
}

void Restore(const std::optional<SavedHistory>& history, PopulationStats& stats,
             long long gameFrame) {
    if (!history) {
        // The time line stays the game's own.
        stats.Restore({}, 0, {}, 0, gameFrame, gameFrame);
        return;
    }
    std::vector<RaceTime> races;
    races.reserve(history->races.size());
    for (const SavedRace& race : history->races) {
        races.push_back(RaceTime{race.endFrame, RaceKindName(race.kind), race.seconds});
    }
    // The race total is passed beside the list, not taken from its length.
    stats.Restore(history->samples, history->samplings, std::move(races), history->racesRun,
                  history->frame, gameFrame);
}

}  // namespace HistorySnapshot
