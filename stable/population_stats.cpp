/*
 * Keeps the samples and races of a population in two bounded series on one time line. Callers pass
 * frames of the running game, and the add methods shift them by an offset that a restored history
 * sets, so new entries follow the loaded ones. Each series may pass its limit by one entry before
 * it is thinned, while separate counters go on counting what was merged or dropped.
 */
#include "stable/population_stats.h"

#include <algorithm>

PopulationStats::PopulationStats() {
    // One more than the limit, because an entry is appended first and the series thinned
    // afterwards.
    samples_.reserve(kMaxSamples + 1);
    races_.reserve(kMaxRaces + 1);
}

void PopulationStats::AddRace(const RaceTime& race) {
    ++racesRun_;
    races_.push_back(race);
    races_.back().endFrame += offset_;
    if (races_.size() > kMaxRaces) {
        // Keep the oldest race and every second one after it in the older half.
        const std::size_t half = races_.size() / 2;
        // Index 0 stays where it is and index 1 is dropped. With 2001 races, half is 1000: the 500
        // even indexes below it and the 1001 from it onwards stay, 1501 in all.
        std::size_t out = 1;
        for (std::size_t in = 2; in < races_.size(); ++in) {
            if (in >= half || in % 2 == 0) {
                races_[out++] = races_[in];
            }
        }
        races_.resize(out);
    }
}

void PopulationStats::Add(const PopulationSample& sample) {
    samplings_ += sample.samplings;
    samples_.push_back(sample);
    PopulationSample& added = samples_.back();
    added.firstFrame += offset_;
    added.lastFrame += offset_;
    added.frame += static_cast<double>(offset_);
    if (samples_.size() > kMaxSamples) {
        Compact();
    }
}

void PopulationStats::AddNow(const PopulationSample& sample) {
    if (!samples_.empty()) {
        PopulationSample& last = samples_.back();
        // Shifted only for the comparison; Add shifts the sample itself, so it is passed on
        // unshifted.
        const long long frame = sample.firstFrame + offset_;
        if (last.lastFrame > frame || (last.lastFrame == frame && last.samplings != 1)) {
            return;
        }
        if (last.lastFrame == frame) {
            // Takes the replaced sampling out of the count, as Add counts the new one.
            samplings_ -= last.samplings;
            samples_.pop_back();
        }
    }
    Add(sample);
}

void PopulationStats::Clear() {
    samples_.clear();
    samplings_ = 0;
    races_.clear();
    racesRun_ = 0;
    offset_ = 0;
    loadedSamples_.reset();
}

void PopulationStats::Restore(std::vector<PopulationSample> samples, long long samplings,
                              std::vector<RaceTime> races, long long racesRun,
                              long long historyFrame, long long gameFrame) {
    Clear();
    // Past the limits (a file written by hand) the newest are kept: the series goes on from
    // them. The reserved room is never outgrown.
    if (samples.size() > kMaxSamples) {
        samples.erase(samples.begin(), samples.end() - static_cast<long>(kMaxSamples));
    }
    if (races.size() > kMaxRaces) {
        races.erase(races.begin(), races.end() - static_cast<long>(kMaxRaces));
    }
    // Copied rather than moved in, so the room reserved by the constructor is kept.
    samples_.assign(samples.begin(), samples.end());
    races_.assign(races.begin(), races.end());
    long long merged = 0;
    for (const PopulationSample& sample : samples_) {
        merged += sample.samplings;
    }
    // The total can never be less than what the kept samples hold: a given 10 with samples worth
    // 25 becomes 25.
    samplings_ = std::max(samplings, merged);
    racesRun_ = std::max(racesRun, static_cast<long long>(races_.size()));
    // With a history at 9000 and the game at 200 the offset is 8800, so a sample at game frame 250
    // lands at 9050.
    offset_ = historyFrame - gameFrame;
    loadedSamples_ = samples_.size();
}

void PopulationStats::Compact() {
    const std::size_t target = kMaxSamples - kMaxSamples / 4;
    while (samples_.size() > target) {
        // The finest grain present, among samples that have a neighbour of the same grain.
        long long weight = 0;
        for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
            if (samples_[i].samplings == samples_[i + 1].samplings &&
                (weight == 0 || samples_[i].samplings < weight)) {
                weight = samples_[i].samplings;
            }
        }
        if (weight == 0) {
            // No two neighbours match (cannot happen with samples added one sampling at a time);
            // merge the oldest pair rather than grow.
            samples_[0] = PopulationSample::Merge(samples_[0], samples_[1]);
            samples_.erase(samples_.begin() + 1);
            continue;
        }
        // Each merge removes one sample, so this is the number of merges still wanted. From 2001
        // single samplings, 501 merges turn the oldest 1002 into 501, and the other 999 stay:
        // 1500. If the pairs run out sooner, the outer loop looks for the next weight.
        std::size_t excess = samples_.size() - target;
        std::size_t out = 0;
        std::size_t in = 0;
        while (in < samples_.size()) {
            if (excess > 0 && in + 1 < samples_.size() && samples_[in].samplings == weight &&
                samples_[in + 1].samplings == weight) {
                samples_[out++] = PopulationSample::Merge(samples_[in], samples_[in + 1]);
                in += 2;
                --excess;
            } else {
                samples_[out++] = samples_[in++];
            }
        }
        samples_.resize(out);
    }
}
