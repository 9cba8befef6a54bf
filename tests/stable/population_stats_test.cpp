// The population's series over game time: merging keeps its span, its sampling count and its
// means, and its size stays bounded however long the session runs.
#include <gtest/gtest.h>

#include "stable/population_stats.h"

#include <optional>

#include "stable/history_snapshot.h"

namespace {

// A trait value that grows along game time, so merged means and maxima can be checked.
double Rising(double frame) {
    return 0.5 + frame * 0.001;
}

// The sampling of game frame `frame`: bugs and every trait's mean follow Rising, maxima twice.
PopulationSample SampleAt(long long frame) {
    PopulationSample sample;
    sample.firstFrame = frame;
    sample.lastFrame = frame;
    sample.frame = static_cast<double>(frame);
    sample.bugs = Rising(static_cast<double>(frame));
    sample.maxGeneration = static_cast<std::int32_t>(frame / 500 + 1);
    for (PopulationSample::Summary& trait : sample.traits) {
        trait.mean = Rising(static_cast<double>(frame));
        trait.max = 2.0 * trait.mean;
    }
    return sample;
}

// Adds samplings at frames 50, 100, ... as the game takes them.
void Fill(PopulationStats& stats, long long samplings) {
    for (long long i = 1; i <= samplings; ++i) {
        stats.Add(SampleAt(i * PopulationStats::kSampleEvery));
    }
}

TEST(PopulationSampleMerge, SpansBothWeighsMeansBySamplingsAndKeepsTheHigherMaxima) {
    PopulationSample older = SampleAt(100);
    older.samplings = 3;
    older.bugs = 10.0;
    older.traits[0] = {1.0, 5.0};
    older.maxGeneration = 7;
    PopulationSample newer = SampleAt(400);
    newer.bugs = 2.0;
    newer.traits[0] = {5.0, 4.0};
    newer.maxGeneration = 4;

    const PopulationSample merged = PopulationSample::Merge(older, newer);
    EXPECT_EQ(merged.firstFrame, 100);
    EXPECT_EQ(merged.lastFrame, 400);
    EXPECT_EQ(merged.samplings, 4);
    EXPECT_DOUBLE_EQ(merged.frame, (100.0 * 3 + 400.0) / 4);
    EXPECT_DOUBLE_EQ(merged.bugs, (10.0 * 3 + 2.0) / 4);
    EXPECT_DOUBLE_EQ(merged.traits[0].mean, (1.0 * 3 + 5.0) / 4);
    EXPECT_DOUBLE_EQ(merged.traits[0].max, 5.0);
    EXPECT_EQ(merged.maxGeneration, 7);
}

TEST(PopulationStatsTest, UpToTheLimitEverySamplingStaysAsItCame) {
    PopulationStats stats;
    Fill(stats, static_cast<long long>(PopulationStats::kMaxSamples));
    ASSERT_EQ(stats.Samples().size(), PopulationStats::kMaxSamples);
    for (std::size_t i = 0; i < stats.Samples().size(); ++i) {
        EXPECT_EQ(stats.Samples()[i].samplings, 1);
        EXPECT_EQ(stats.Samples()[i].lastFrame, static_cast<long long>(i + 1) * 50);
    }
}

// Sessions of different lengths: past the limit the series shrinks by merging, and every
// sample still describes exactly the samplings it holds.
TEST(PopulationStatsTest, LongSessionsStayBoundedAndKeepTheirSpanCountAndMeans) {
    for (const long long samplings : {2001LL, 2500LL, 7777LL, 100000LL}) {
        SCOPED_TRACE(samplings);
        PopulationStats stats;
        const std::size_t capacity = stats.Samples().capacity();
        Fill(stats, samplings);
        const auto& samples = stats.Samples();

        EXPECT_LE(samples.size(), PopulationStats::kMaxSamples);
        EXPECT_GE(samples.size(), PopulationStats::kMaxSamples / 2);
        // No growth beyond what was reserved at the start.
        EXPECT_EQ(samples.capacity(), capacity);
        EXPECT_EQ(stats.Samplings(), samplings);
        EXPECT_EQ(samples.front().firstFrame, 50);
        EXPECT_EQ(samples.back().lastFrame, samplings * 50);

        long long counted = 0;
        long long expectedFirst = 50;
        for (const PopulationSample& sample : samples) {
            // Neighbours meet without gap or overlap.
            ASSERT_EQ(sample.firstFrame, expectedFirst);
            expectedFirst = sample.lastFrame + 50;
            ASSERT_EQ(sample.lastFrame - sample.firstFrame, (sample.samplings - 1) * 50);
            counted += sample.samplings;
            // Evenly spaced samplings: the mean time is the middle of the span, and a mean
            // that grows linearly is its value there; the maximum is that of the last one.
            const double middle =
                (static_cast<double>(sample.firstFrame) + static_cast<double>(sample.lastFrame)) /
                2.0;
            EXPECT_NEAR(sample.frame, middle, 1e-6);
            EXPECT_NEAR(sample.bugs, Rising(middle), 1e-9);
            for (const PopulationSample::Summary& trait : sample.traits) {
                EXPECT_NEAR(trait.mean, Rising(middle), 1e-9);
                EXPECT_DOUBLE_EQ(trait.max, 2.0 * Rising(static_cast<double>(sample.lastFrame)));
            }
            EXPECT_EQ(sample.maxGeneration, sample.lastFrame / 500 + 1);
        }
        EXPECT_EQ(counted, samplings);
    }
}

TEST(PopulationStatsTest, ClearForgetsEverything) {
    PopulationStats stats;
    Fill(stats, 3000);
    stats.Clear();
    EXPECT_TRUE(stats.Empty());
    EXPECT_EQ(stats.Samplings(), 0);
    stats.Add(SampleAt(50));
    EXPECT_EQ(stats.Samples().size(), 1u);
}

}  // namespace

namespace {

// Past the limit old races are thinned out, never the first or the newest, and the kept ones
// stay in order.
TEST(PopulationStatsTest, RacesStayBoundedAndKeepTheirSpan) {
    PopulationStats stats;
    const std::size_t capacity = stats.Races().capacity();
    constexpr long long kRaces = 9000;
    for (long long i = 1; i <= kRaces; ++i) {
        stats.AddRace({i * 300, i % 2 == 0 ? "race" : "stone", static_cast<double>(i) / 10});
    }
    const auto& races = stats.Races();
    EXPECT_LE(races.size(), PopulationStats::kMaxRaces);
    EXPECT_GE(races.size(), PopulationStats::kMaxRaces / 2);
    EXPECT_EQ(races.capacity(), capacity);
    EXPECT_EQ(stats.RacesRun(), kRaces);
    EXPECT_EQ(races.front().endFrame, 300);
    EXPECT_EQ(races.back().endFrame, kRaces * 300);
    for (std::size_t i = 1; i < races.size(); ++i) {
        ASSERT_LT(races[i - 1].endFrame, races[i].endFrame);
        // Each kept race is still whole.
        const long long number = races[i].endFrame / 300;
        EXPECT_EQ(races[i].kind, number % 2 == 0 ? "race" : "stone");
        EXPECT_DOUBLE_EQ(races[i].winningSeconds, static_cast<double>(number) / 10);
    }
}

}  // namespace

// A history kept in a file goes on where it was saved: samples and races taken after it land
// later on its time line, whatever frame the new game has reached; HistorySnapshot takes it
// out and puts it back unchanged, and a file without one leaves nothing of the old series.
TEST(PopulationStatsHistory, ARestoredHistoryGoesOnWhereItWasSaved) {
    PopulationStats saved;
    Fill(saved, 40);  // frames 50 .. 2000
    saved.AddRace({1500, "plain", 4.5});
    const SavedHistory history = HistorySnapshot::Take(saved, 2010);
    EXPECT_EQ(history.frame, 2010);
    ASSERT_EQ(history.races.size(), 1u);
    EXPECT_EQ(history.races[0].kind, RaceKind::Plain);

    PopulationStats stats;
    Fill(stats, 3);  // the random bugs of the new run, before the load
    HistorySnapshot::Restore(history, stats, 13);
    EXPECT_EQ(stats.Samples(), saved.Samples());
    EXPECT_EQ(stats.Samplings(), 40);
    EXPECT_EQ(stats.LoadedSamples(), std::optional<std::size_t>(40));
    ASSERT_EQ(stats.Races().size(), 1u);
    EXPECT_EQ(stats.Races()[0].kind, "plain");

    // The new run's game frame 50 is 37 frames after the load: 2047 on the history's line.
    stats.Add(SampleAt(50));
    EXPECT_EQ(stats.Last().firstFrame, 2047);
    EXPECT_EQ(stats.Last().frame, 2047.0);
    stats.AddRace({60, "stone", 9.0});
    EXPECT_EQ(stats.Races().back().endFrame, 2057);
    EXPECT_EQ(HistorySnapshot::Take(stats, 70).frame, 2067);

    // A file without a history: the old series is gone, the time line is the game's own.
    HistorySnapshot::Restore(std::nullopt, stats, 500);
    EXPECT_TRUE(stats.Empty());
    EXPECT_TRUE(stats.Races().empty());
    EXPECT_EQ(stats.LoadedSamples(), std::optional<std::size_t>(0));
    stats.Add(SampleAt(550));
    EXPECT_EQ(stats.Last().firstFrame, 550);

    stats.Clear();
    EXPECT_FALSE(stats.LoadedSamples().has_value());
}

// A sample taken at once (bugs brought back by an undo) joins the series at its own frame,
// paused or not, and never rewrites what was sampled before it.
TEST(PopulationStatsTest, ASampleOfNowJoinsTheSeriesWithoutRewritingIt) {
    struct Case {
        const char* what;
        // Regular samplings first, at frames 50, 100, ...; -1 for one sample merged of the
        // samplings at 100 and 150.
        long long samplings;
        long long offset;     // a restored history's time line moved on by this
        long long now;        // the game frame of the sample of now
        std::size_t samples;  // the series' length after it
        long long samplingsAfter;
        bool taken;  // the last sample is the one of now
    };
    const Case cases[] = {
        {"into an empty series", 0, 0, 37, 1, 1, true},
        {"between two samplings", 3, 0, 170, 4, 4, true},
        {"at the frame of the last sampling: in its place", 3, 0, 150, 3, 3, true},
        {"before the last sampling: nothing", 3, 0, 120, 3, 3, false},
        {"on a loaded time line", 3, 1000, 170, 4, 4, true},
        {"at a merged sample's last frame: nothing", -1, 0, 150, 1, 2, false},
    };
    for (const Case& c : cases) {
        PopulationStats stats;
        if (c.offset != 0) {
            HistorySnapshot::Restore(SavedHistory{c.offset, 0, 0, {}, {}}, stats, 0);
        }
        if (c.samplings < 0) {
            stats.Add(PopulationSample::Merge(SampleAt(100), SampleAt(150)));
        } else {
            Fill(stats, c.samplings);
        }
        const std::vector<PopulationSample> before = stats.Samples();
        const long long samplingsBefore = stats.Samplings();
        PopulationSample now = SampleAt(c.now);
        now.bugs = 99.0;
        stats.AddNow(now);
        EXPECT_EQ(stats.Samples().size(), c.samples) << c.what;
        EXPECT_EQ(stats.Samplings(), c.samplingsAfter) << c.what;
        EXPECT_EQ(stats.Last().bugs == 99.0, c.taken) << c.what;
        if (c.taken) {
            EXPECT_EQ(stats.Last().firstFrame, c.now + c.offset) << c.what;
            // Everything before it is as it was.
            const std::size_t kept = stats.Samples().size() - 1;
            ASSERT_LE(kept, before.size()) << c.what;
            for (std::size_t i = 0; i < kept; ++i) {
                EXPECT_EQ(stats.Samples()[i], before[i]) << c.what << ", sample " << i;
            }
        } else {
            EXPECT_EQ(stats.Samples(), before) << c.what;
            EXPECT_EQ(stats.Samplings(), samplingsBefore) << c.what;
        }
    }
}
