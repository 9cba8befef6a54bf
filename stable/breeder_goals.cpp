/*
 * Measures the goals in a fixed table against the GoalFacts a caller passes in. Each row pairs a
 * needed amount with a function that reads the matching count, and yes-or-no facts become 0 or 1
 * so that one comparison serves both sorts. Progress and Reached call that function afresh and
 * store nothing, so a goal counts as reached just as long as the facts say so.
 */
#include "stable/breeder_goals.h"

#include <algorithm>

namespace {

// These index the per-kind arrays in GoalFacts, so the enum's values must stay within
// kRaceKindCount.
constexpr int kPlain = static_cast<int>(RaceKind::Plain);
constexpr int kEndurance = static_cast<int>(RaceKind::Endurance);
constexpr int kStone = static_cast<int>(RaceKind::Stone);

int Flag(bool value) {
    return value ? 1 : 0;
}

int Gold(const GoalFacts& facts, int kind) {
    return Flag(facts.medals[kind] == Medal::Gold);
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// BreederGoal::have.
constexpr BreederGoal kGoals[] = {
    {"breed-child", "Breed a child", 1, [](const GoalFacts& f) { return f.bred; }},
    {"generation-5", "Breed generation 5", 5,
     [](const GoalFacts& f) { return f.highestGeneration; }},
    {"generation-10", "Breed generation 10", 10,
     [](const GoalFacts& f) { return f.highestGeneration; }},
    {"generation-25", "Breed generation 25", 25,
     [](const GoalFacts& f) { return f.highestGeneration; }},
    {"win-plain", "Win a race (R)", 1, [](const GoalFacts& f) { return f.wins[kPlain]; }},
    {"win-endurance", "Win an endurance race (E)", 1,
     [](const GoalFacts& f) { return f.wins[kEndurance]; }},
    {"win-stone", "Win a rolling-stone race (W)", 1,
     [](const GoalFacts& f) { return f.wins[kStone]; }},
    {"medal", "Earn a medal", 1,
     [](const GoalFacts& f) {
         return Flag(std::any_of(f.medals.begin(), f.medals.end(),
                                 [](Medal m) { return m != Medal::None; }));
     }},
    {"gold-plain", "Gold in a race", 1, [](const GoalFacts& f) { return Gold(f, kPlain); }},
    {"gold-endurance", "Gold in an endurance race", 1,
     [](const GoalFacts& f) { return Gold(f, kEndurance); }},
    {"gold-stone", "Gold in a rolling-stone race", 1,
     [](const GoalFacts& f) { return Gold(f, kStone); }},
    {"series-of-three", "One bug wins an endurance series of three", 1,
     [](const GoalFacts& f) { return Flag(f.seriesOfThree); }},
    {"four-generations", "Four generations alive at once", 1,
     [](const GoalFacts& f) { return Flag(f.fourGenerations); }},
    {"every-gene-max", "A bug with every gene at its maximum", 1,
     [](const GoalFacts& f) { return Flag(f.everyGeneMax); }},
    {"colours-16", "16 colours in the colour book", 16,
     [](const GoalFacts& f) { return f.colours; }},
    {"colours-64", "All 64 colours", 64, [](const GoalFacts& f) { return f.colours; }},
    {"first-class", "Win a race class", 1,
     [](const GoalFacts& f) {
         // Classes add up across the kinds, so one win in any of them is enough; the top-class
         // goals below need 4 within a single kind.
         return f.classesWon[kPlain] + f.classesWon[kEndurance] + f.classesWon[kStone];
     }},
    {"top-plain", "Win the top race class", 4,
     [](const GoalFacts& f) { return f.classesWon[kPlain]; }},
    {"top-endurance", "Win the top endurance class", 4,
     [](const GoalFacts& f) { return f.classesWon[kEndurance]; }},
    {"top-stone", "Win the top rolling-stone class", 4,
     [](const GoalFacts& f) { return f.classesWon[kStone]; }},
};

}  // namespace

namespace BreederGoals {

// The span views a static table, so it stays valid for the whole run.
std::span<const BreederGoal> All() {
    return kGoals;
}

int Progress(const BreederGoal& goal, const GoalFacts& facts) {
    // With 37 colours, the 16-colour goal shows 16 and the 64-colour goal shows 37.
    return std::clamp(goal.have(facts), 0, goal.need);
}

bool Reached(const BreederGoal& goal, const GoalFacts& facts) {
    // The unclamped count is compared, so overshooting still counts: generation 12 reaches the
    // goal of 10 but not that of 25.
    return goal.have(facts) >= goal.need;
}

}  // namespace BreederGoals
