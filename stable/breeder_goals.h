// BreederGoals: the breeder's goals, from first steps to mastery, each with what counts toward
// it and how much it needs; GoalFacts is what the game has seen that they are measured by.
#pragma once

#include <array>
#include <span>

#include "stable/race_medal.h"
#include "stable/race_result.h"

struct GoalFacts {
    // Children bred in this session.
    int bred = 0;
    // The highest generation among the bugs bred or hatched in this session.
    int highestGeneration = 0;
    // Races won per kind (assisted races count for nothing).
    std::array<int, kRaceKindCount> wins{};
    // The best medal per kind ever earned.
    std::array<Medal, kRaceKindCount> medals{};
    // One bug won all three races of an endurance series.
    bool seriesOfThree = false;
    // A bug, its parent, grandparent and great-grandparent alive at once.
    bool fourGenerations = false;
    // A bug with every gene at its maximum.
    bool everyGeneMax = false;
    // Colours in the colour book.
    int colours = 0;
    std::array<int, kRaceKindCount> classesWon{};
};

struct BreederGoal {
    // The goal's name in the profile and the dump.
    const char* id;
    // As the goals panel and the notice say it.
    const char* title;
    int need;
    int (*have)(const GoalFacts& facts);
};

namespace BreederGoals {

std::span<const BreederGoal> All();
// How far along a goal is, at most its need.
int Progress(const BreederGoal& goal, const GoalFacts& facts);
bool Reached(const BreederGoal& goal, const GoalFacts& facts);

}  // namespace BreederGoals
