#include "stable/race_tracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "scene/drom.h"
#include "scene/drom_object.h"
#include "stable/bug_registry.h"
#include "world/zbug.h"

namespace {

constexpr const char* kBugName = "zbugbug";
constexpr std::int32_t kPodiumPlaces = 3;

// Height for the places: a position no comparison can order (NaN) counts as lowest of all.
float PlaceKey(float y) {
    return std::isnan(y) ? std::numeric_limits<float>::infinity() : y;
}

}  // namespace

double RaceTracker::Seconds(long long frames) const {
    // Divided rather than multiplied by a period, so whole hundredths come out exact.
    return updatesPerSecond_ > 0
               ? static_cast<double>(frames) / static_cast<double>(updatesPerSecond_)
               : 0.0;
}

void RaceTracker::Clear() {
    running_ = false;
    kind_ = RaceKind::Plain;
    startFrame_ = 0;
    assisted_ = false;
    enduranceRequested_ = false;
    series_ = 0;
    seriesGoesOn_ = false;
    last_.reset();
    records_.Clear();
    endings_ = 0;
    lineUps_ = 0;
}

void RaceTracker::Requested(bool enduranceOnly) {
    enduranceRequested_ = enduranceOnly;
}

void RaceTracker::EnduranceHeld(bool held) {
    if (!held) {
        seriesGoesOn_ = false;
    }
}

void RaceTracker::Assisted() {
    if (running_) {
        assisted_ = true;
    }
}

void RaceTracker::LinedUp(bool stones, long long frame) {
    running_ = true;
    startFrame_ = frame;
    assisted_ = false;
    kind_ = stones ? RaceKind::Stone : enduranceRequested_ ? RaceKind::Endurance : RaceKind::Plain;
    series_ = kind_ != RaceKind::Endurance ? 0 : (seriesGoesOn_ ? series_ + 1 : 1);
    seriesGoesOn_ = false;
    enduranceRequested_ = false;
    ++lineUps_;
}

bool RaceTracker::Finish(const ZBUG& world, DROM& scene, BugRegistry& registry, long long frame) {
    if (!running_) {
        return false;
    }
    running_ = false;
    RaceResult result;
    result.kind = kind_;
    result.startFrame = startFrame_;
    result.endFrame = frame;
    result.time = Seconds(frame - startFrame_);
    result.seriesRace = series_;
    result.assisted = assisted_;

    // The bugs in the order the update moved them, then ordered by height: a stable sort
    // keeps that order among equals.
    runners_.clear();
    const int count = scene.Query(kBugName);
    for (int i = 0; i < count; ++i) {
        const DROM_OBJECT* body = scene.QueryResult(i);
        if (body == nullptr || body->userData == nullptr) {
            continue;
        }
        if (const std::uint32_t id = registry.IdOf(body); id != 0) {
            runners_.push_back(Runner{id, PlaceKey(body->y)});
        }
    }
    std::stable_sort(runners_.begin(), runners_.end(),
                     [](const Runner& a, const Runner& b) { return a.y < b.y; });
    result.order.reserve(runners_.size());
    for (const Runner& runner : runners_) {
        result.order.push_back(runner.id);
    }
    if (!runners_.empty() && runners_.front().y <= static_cast<float>(world.finishLineY)) {
        result.winner = runners_.front().id;
    }

    // An assisted race is shown as it ended, but it was not run by the bugs alone: their
    // results and the records stay as they were.
    for (std::size_t i = 0; i < result.order.size() && !result.assisted; ++i) {
        BugIdentity* bug = registry.Find(result.order[i]);
        if (bug == nullptr) {
            continue;
        }
        const auto place = static_cast<std::int32_t>(i + 1);
        BugResults& results = bug->results;
        // The counts stop at the largest the population file keeps, never wrapping below zero.
        const auto more = [](std::int32_t& tally) {
            if (tally < std::numeric_limits<std::int32_t>::max()) {
                ++tally;
            }
        };
        more(results.races);
        results.lastPlace = place;
        if (place <= kPodiumPlaces) {
            more(results.podiums);
        }
        // A rival's win is the race's result, but no record of the player's.
        if (bug->id == result.winner && !bug->rival) {
            more(results.wins);
            if (results.bestTime < 0.0 || result.time < results.bestTime) {
                results.bestTime = result.time;
            }
            result.newRecord =
                records_.Offer(kind_, result.time, bug->id, bug->name, bug->generation);
        }
    }
    if (kind_ == RaceKind::Endurance) {
        seriesGoesOn_ = true;
    }
    last_ = std::move(result);
    ++endings_;
    return true;
}

bool RaceTracker::Stop(long long frame) {
    if (!running_) {
        return false;
    }
    running_ = false;
    RaceResult result;
    result.kind = kind_;
    result.startFrame = startFrame_;
    result.endFrame = frame;
    result.time = Seconds(frame - startFrame_);
    result.stopped = true;
    result.seriesRace = series_;
    result.assisted = assisted_;
    seriesGoesOn_ = false;
    last_ = std::move(result);
    ++endings_;
    return true;
}
