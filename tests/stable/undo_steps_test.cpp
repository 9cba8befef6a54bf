// The undo steps: newest first out, bounded in count and in memory with the newest always
// kept, and room for every step of a 10,000-bug population.
#include "stable/undo_steps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

PopulationSnapshot Population(std::size_t bugs, std::size_t ancestors, const std::string& name) {
    PopulationSnapshot snapshot;
    for (std::size_t i = 0; i < bugs; ++i) {
        SavedBug bug;
        bug.id = i + 1;
        bug.name = name + "-" + std::to_string(i);
        bug.lineage.hatched = false;
        bug.lineage.parents = std::array<std::uint64_t, 2>{1, 2};
        snapshot.bugs.push_back(bug);
    }
    for (std::size_t i = 0; i < ancestors; ++i) {
        SavedAncestor ancestor;
        ancestor.id = bugs + i + 1;
        ancestor.name = name;
        snapshot.ancestors.push_back(ancestor);
    }
    snapshot.nextId = bugs + ancestors + 1;
    return snapshot;
}

TEST(UndoStepsTest, TheNewestStepComesOffFirstWithItsPopulationWhole) {
    UndoSteps steps;
    EXPECT_FALSE(steps.Pop().has_value());
    steps.Push(UndoSteps::Kind::NewPopulation, "53 bugs", Population(53, 4, "Tavo"));
    steps.Push(UndoSteps::Kind::Delete, "Steibra", Population(2, 0, "Steibra"));
    EXPECT_EQ(steps.Count(), 2u);
    std::optional<UndoSteps::Step> step = steps.Pop();
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->kind, UndoSteps::Kind::Delete);
    EXPECT_EQ(step->what, "Steibra");
    step = steps.Pop();
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->kind, UndoSteps::Kind::NewPopulation);
    EXPECT_EQ(step->before, Population(53, 4, "Tavo"));
    EXPECT_EQ(steps.Count(), 0u);
    EXPECT_EQ(steps.Bytes(), 0u);
}

TEST(UndoStepsTest, OldStepsGoPastTheCountAndTheMemoryBoundButNeverTheNewest) {
    UndoSteps steps;
    for (std::size_t i = 1; i <= UndoSteps::kMaxSteps + 5; ++i) {
        steps.Push(UndoSteps::Kind::Hatch, std::to_string(i), Population(i, 0, "Bug"));
    }
    ASSERT_EQ(steps.Count(), UndoSteps::kMaxSteps);
    EXPECT_EQ(steps.Steps().front().what, "6");
    EXPECT_EQ(steps.Steps().back().what, std::to_string(UndoSteps::kMaxSteps + 5));

    // Past the memory bound the oldest go; a population too large for the bound on its own is
    // still the one step kept.
    UndoSteps bounded(UndoSteps::kMaxSteps, 100 * sizeof(SavedBug));
    bounded.Push(UndoSteps::Kind::Load, "first", Population(40, 0, "Bug"));
    bounded.Push(UndoSteps::Kind::Load, "second", Population(40, 0, "Bug"));
    ASSERT_EQ(bounded.Count(), 2u);
    bounded.Push(UndoSteps::Kind::Load, "third", Population(40, 0, "Bug"));
    ASSERT_EQ(bounded.Count(), 2u);
    EXPECT_EQ(bounded.Steps().front().what, "second");
    EXPECT_LE(bounded.Bytes(), 100 * sizeof(SavedBug));
    bounded.Push(UndoSteps::Kind::Load, "huge", Population(150, 0, "Bug"));
    ASSERT_EQ(bounded.Count(), 1u);
    EXPECT_EQ(bounded.Steps().back().what, "huge");
    // Long names are counted too.
    UndoSteps named;
    const std::string longName(200, 'x');
    named.Push(UndoSteps::Kind::Load, "", Population(1000, 0, longName));
    EXPECT_GT(named.Bytes(), 1000u * (sizeof(SavedBug) + 200));
}

// The bound is stated for 10,000 bugs with 2,000 remembered ancestors: every one of the steps
// fits, each under 2.5 MB.
TEST(UndoStepsTest, EveryStepOfTenThousandBugsFitsTheBound) {
    UndoSteps steps;
    for (std::size_t i = 0; i < UndoSteps::kMaxSteps; ++i) {
        steps.Push(UndoSteps::Kind::NewPopulation, "10000 bugs",
                   Population(10000, 2000, "Mirek-" + std::to_string(i)));
    }
    EXPECT_EQ(steps.Count(), UndoSteps::kMaxSteps);
    EXPECT_LT(steps.Bytes() / steps.Count(), std::size_t{5} << 19);
    EXPECT_LE(steps.Bytes(), UndoSteps::kMaxBytes);
}

}  // namespace
