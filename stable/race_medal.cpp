/*
 * Rates a race time against the best time known for its kind. Each medal allows a margin above
 * that best time, turned into a whole number of frames, and a time earns the first medal whose
 * limit it meets.
 */
#include "stable/race_medal.h"

#include <cmath>
#include <cstring>

#include "stable/best_race_times.h"

namespace {

// Per cent above the best time, per medal.
constexpr double kGoldMargin = 0.02;
// Fractions of the best time: 0.08 allows 8 % more.
constexpr double kSilverMargin = 0.08;
constexpr double kBronzeMargin = 0.20;

}  // namespace

// These words are also what ParseMedal accepts, so changing one changes the input it understands.
const char* MedalName(Medal medal) {
    switch (medal) {
        case Medal::Gold:
            return "gold";
        case Medal::Silver:
            return "silver";
        case Medal::Bronze:
            return "bronze";
        case Medal::None:
            break;
    }
    return "none";
}

const char* MedalTitle(Medal medal) {
    switch (medal) {
        case Medal::Gold:
            return "Gold";
        case Medal::Silver:
            return "Silver";
        case Medal::Bronze:
            return "Bronze";
        case Medal::None:
            break;
    }
    return "";
}

// The tiny addend keeps a product that rounds to just under a whole number from losing a frame:
// 1050 frames with the gold margin give 1071. An unknown kind gets 0, which no time of at least
// one frame can meet.
std::int64_t MedalLimit(RaceKind kind, Medal medal) {
    const auto index = static_cast<int>(kind);
    if (index < 0 || index >= kRaceKindCount || medal == Medal::None) {
        return 0;
    }
    const double margin = medal == Medal::Gold     ? kGoldMargin
                          : medal == Medal::Silver ? kSilverMargin
                                                   : kBronzeMargin;
    // Whole frames only: the longest time that stays within the margin.
    return static_cast<std::int64_t>(
        std::floor(static_cast<double>(kBestRaceTimes[index].frames) * (1.0 + margin) + 1e-9));
}

Medal MedalFor(RaceKind kind, std::int64_t frames) {
    if (frames < 1) {
        return Medal::None;
    }
    // Strictest first, since a gold time is within the other limits too.
    for (const Medal medal : {Medal::Gold, Medal::Silver, Medal::Bronze}) {
        if (frames <= MedalLimit(kind, medal)) {
            return medal;
        }
    }
    return Medal::None;
}

bool ParseMedal(const char* name, Medal& medal) {
    if (name == nullptr) {
        return false;
    }
    for (const Medal candidate : {Medal::None, Medal::Bronze, Medal::Silver, Medal::Gold}) {
        if (std::strcmp(name, MedalName(candidate)) == 0) {
            medal = candidate;
            return true;
        }
    }
    // An unknown name leaves the caller's medal untouched; case matters, so "Gold" is not found.
    return false;
}
