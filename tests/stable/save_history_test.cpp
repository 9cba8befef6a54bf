// The save history's rules: which names belong to which line, the names of earlier saves and of
// files set aside, our stale temporary files, the best bug a saved population shows, and the
// bounded history kept over a year of saves.
#include "stable/save_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;
// 2026-01-01 00:00 UTC.
constexpr std::int64_t kNewYear = 1767225600;

TEST(SaveHistoryTest, NamesOfTheHistoryAndOnlyThose) {
    struct Case {
        const char* file;
        bool ours;
        const char* line;
        bool newest;
    };
    const Case cases[] = {
        {"population.json", true, "population", true},
        {"population-2.json", true, "population-2", true},
        {"population-17.json", true, "population-17", true},
        {"population.20261214T193700.json", true, "population", false},
        {"population-3.20261214T193700-2.json", true, "population-3", false},
        {"population.json.bak", true, "population", false},
        // Not ours: set aside, temporary, another stem, a bad number or stamp.
        {"population.json.damaged", false, "", false},
        {"population.json.newer-2", false, "", false},
        {"population.json.a1B2c3.part", false, "", false},
        {"settings.json", false, "", false},
        {"population-1.json", false, "", false},
        {"population-02.json", false, "", false},
        {"population-.json", false, "", false},
        {"population.2026121T193700.json", false, "", false},
        {"population.20261214X193700.json", false, "", false},
        {"population.20261214T193700-1.json", false, "", false},
        {"population.20261214T193700-.json", false, "", false},
        {"../population.json", false, "", false},
        {"", false, "", false},
    };
    for (const Case& c : cases) {
        std::string line;
        bool newest = false;
        EXPECT_EQ(SaveHistory::ParseName(c.file, line, newest), c.ours) << c.file;
        if (c.ours) {
            EXPECT_EQ(line, c.line) << c.file;
            EXPECT_EQ(newest, c.newest) << c.file;
        }
    }
    // The names the history writes are its own.
    for (const std::string& made : {SaveHistory::LineFile("population-4"),
                                    SaveHistory::EarlierFile("population-4", kNewYear + 3661, 1),
                                    SaveHistory::EarlierFile("population-4", kNewYear + 3661, 7)}) {
        std::string line;
        bool newest = false;
        EXPECT_TRUE(SaveHistory::ParseName(made, line, newest)) << made;
        EXPECT_EQ(line, "population-4") << made;
    }
    EXPECT_EQ(SaveHistory::EarlierFile("population", kNewYear + 3661, 2),
              "population.20260101T010101-2.json");
    EXPECT_EQ(SaveHistory::ShownTime(kNewYear + 3661), "2026-01-01 01:01");
}

TEST(SaveHistoryTest, FreshNamesNeverTakeAnOccupiedOne) {
    EXPECT_EQ(SaveHistory::FreeLine({}), "population");
    EXPECT_EQ(SaveHistory::FreeLine({"settings.json", ".lock"}), "population");
    // A line counts as taken by its own file, an earlier save, or a file set aside.
    EXPECT_EQ(SaveHistory::FreeLine({"population.json"}), "population-2");
    EXPECT_EQ(SaveHistory::FreeLine({"population.20261214T193700.json"}), "population-2");
    EXPECT_EQ(SaveHistory::FreeLine({"population.json.damaged", "population-2.json"}),
              "population-3");
    EXPECT_EQ(SaveHistory::FreeLine({"population.json", "population-3.json"}), "population-2");

    EXPECT_EQ(SaveHistory::AsideName("population.json", false, {}), "population.json.damaged");
    EXPECT_EQ(SaveHistory::AsideName("population.json", true, {}), "population.json.newer");
    EXPECT_EQ(SaveHistory::AsideName("population.json", false,
                                     {"population.json.damaged", "population.json.damaged-2"}),
              "population.json.damaged-3");
}

TEST(SaveHistoryTest, OnlyOurOwnTemporaryFilesOlderThanAMinuteAreStale) {
    const std::int64_t now = kNewYear;
    struct Case {
        const char* name;
        std::int64_t age;
        bool stale;
    };
    const Case cases[] = {
        {"population.json.a1B2c3.part", 61, true},
        {"population.json.a1B2c3.part", 59, false},
        {"population.json.bak.Xy12Zq", 3600, true},
        {"dump.json.zzzzzz.part", 3600, true},
        // Not made by us: no random part, or a different shape.
        {"population.json.part", 3600, false},
        {"notes.part", 3600, false},
        {"population.json.a1-2c3.part", 3600, false},
        {"population.json", 3600, false},
        {"population.json.bak", 3600, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveHistory::IsStaleTemporary(c.name, now - c.age, now), c.stale) << c.name;
    }
}

TEST(SaveHistoryTest, TheBestBugHasTheMostWinsThenTheBestTime) {
    PopulationSnapshot snapshot;
    auto add = [&](std::uint64_t id, const char* name, int wins, std::optional<double> best,
                   int generation) {
        SavedBug bug;
        bug.id = id;
        bug.name = name;
        bug.genome = id * 3;
        bug.generation = generation;
        bug.records.wins = wins;
        bug.records.bestTime = best;
        snapshot.bugs.push_back(bug);
    };
    EXPECT_EQ(SaveHistory::Summarize(snapshot).bugs, 0u);
    EXPECT_EQ(SaveHistory::Summarize(snapshot).bestName, "");
    add(1, "Tavo", 0, std::nullopt, 7);
    EXPECT_EQ(SaveHistory::Summarize(snapshot).bestName, "Tavo");
    add(2, "Mirek", 2, 9.5, 1);
    add(3, "Steibra", 2, 8.25, 3);
    add(4, "Olan", 1, 5.0, 4);
    const SaveSummary summary = SaveHistory::Summarize(snapshot);
    EXPECT_EQ(summary.bugs, 4u);
    EXPECT_EQ(summary.generation, 7);
    EXPECT_EQ(summary.bestName, "Steibra");
    EXPECT_EQ(summary.bestGenome, 9u);
}

// The index gives back what it was given; lines that do not parse (another game's garbage, a
// cut-off write, a name outside the history) are skipped, never trusted.
TEST(SaveHistoryTest, TheIndexReadsBackWhatItWroteAndSkipsTheRest) {
    std::vector<IndexedSave> saves(2);
    saves[0] = {"population.json", 2072, 41, kNewYear, {5, 3, "Tavo", 123}};
    saves[1] = {"population-2.20260101T000000.json", 9, 7, kNewYear - 5, {0, 0, "", 0}};
    const std::string text = SaveHistory::WriteIndex(saves);
    const std::vector<IndexedSave> back = SaveHistory::ReadIndex(text);
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].file, saves[i].file);
        EXPECT_EQ(back[i].size, saves[i].size);
        EXPECT_EQ(back[i].inode, saves[i].inode);
        EXPECT_EQ(back[i].time, saves[i].time);
        EXPECT_EQ(back[i].summary.bugs, saves[i].summary.bugs);
        EXPECT_EQ(back[i].summary.generation, saves[i].summary.generation);
        EXPECT_EQ(back[i].summary.bestGenome, saves[i].summary.bestGenome);
        EXPECT_EQ(back[i].summary.bestName, saves[i].summary.bestName);
    }
    // A name with a tab or a line break cannot break the lines apart.
    saves[0].summary.bestName = "Mi\trek\nx";
    EXPECT_EQ(SaveHistory::ReadIndex(SaveHistory::WriteIndex(saves)).at(0).summary.bestName,
              "Mi rek x");
    const std::string garbage =
        "population.json\t12\n"
        "notes.txt\t1\t2\t3\t4\t5\t6\tX\n"
        "population.json\t-1\t2\t3\t4\t5\t6\tX\n"
        "population.json\t1\t2\t3\t4\tfive\t6\tX\n" +
        text.substr(0, text.size() / 3);
    for (const IndexedSave& save : SaveHistory::ReadIndex(garbage)) {
        EXPECT_EQ(save.file, "population.json");
        EXPECT_EQ(save.size, 2072u);
    }
}

// A year of play in a folder the history prunes after every save: 70 lines, each played on a
// stretch of days of its own, several saves a day. At every step each line keeps its newest
// population and its 5 newest earlier saves, the line being played loses nothing, and lines go
// only when more than 50 exist and they have been quiet for 90 days.
TEST(SaveHistoryTest, AYearOfSavesKeepsTheBoundedHistory) {
    std::map<std::string, SaveEntry> folder;  // file -> entry
    // Every save ever made, per line, newest last.
    std::map<std::string, std::vector<std::int64_t>> made;
    int savesMade = 0;
    for (int day = 0; day < 365; ++day) {
        const std::int64_t now = kNewYear + day * kDay;
        // Line k is played on days 5k .. 5k+20 (and line 0 all year).
        for (int k = 0; k < 70; ++k) {
            if (k != 0 && (day < 5 * k || day > 5 * k + 20)) {
                continue;
            }
            const std::string line =
                k == 0 ? std::string("population") : "population-" + std::to_string(k + 1);
            for (int save = 0; save < 3; ++save) {
                const std::int64_t time = now + save * 3600 + k;
                const std::string own = SaveHistory::LineFile(line);
                if (auto it = folder.find(own); it != folder.end()) {
                    SaveEntry earlier = it->second;
                    earlier.newest = false;
                    earlier.file = SaveHistory::EarlierFile(line, earlier.time, 1);
                    ASSERT_EQ(folder.count(earlier.file), 0u) << earlier.file;
                    folder[earlier.file] = earlier;
                }
                SaveEntry entry;
                entry.file = own;
                entry.line = line;
                entry.newest = true;
                entry.time = time;
                entry.readable = true;
                folder[own] = entry;
                made[line].push_back(time);
                ++savesMade;

                std::vector<SaveEntry> entries;
                for (const auto& [file, e] : folder) {
                    entries.push_back(e);
                }
                for (const std::string& gone : SaveHistory::Prune(entries, time, line)) {
                    ASSERT_EQ(folder.count(gone), 1u) << gone;
                    folder.erase(gone);
                }
                ASSERT_EQ(folder.count(own), 1u) << "the line being played lost its save";

                std::map<std::string, std::vector<std::int64_t>> kept;
                std::map<std::string, std::int64_t> last;
                for (const auto& [file, e] : folder) {
                    if (!e.newest) {
                        kept[e.line].push_back(e.time);
                    }
                    last[e.line] = std::max(last[e.line], e.time);
                }
                for (const auto& [name, times] : made) {
                    if (last.count(name) == 0) {
                        // A line let go: only while more than 50 existed, and quiet 90 days.
                        EXPECT_GT(time - times.back(), SaveHistory::kQuietLineSeconds) << name;
                        continue;
                    }
                    ASSERT_EQ(folder.count(SaveHistory::LineFile(name)), 1u) << name;
                    // Exactly the 5 newest earlier saves, or all of them while fewer.
                    std::vector<std::int64_t> expected(times.begin(), times.end() - 1);
                    if (expected.size() > 5) {
                        expected.erase(expected.begin(), expected.end() - 5);
                    }
                    std::vector<std::int64_t> got = kept[name];
                    std::sort(got.begin(), got.end());
                    ASSERT_EQ(got, expected) << name << " on day " << day;
                }
                std::size_t quietLines = 0;
                for (const auto& [name, when] : last) {
                    quietLines += time - when > SaveHistory::kQuietLineSeconds ? 1 : 0;
                }
                if (last.size() > static_cast<std::size_t>(SaveHistory::kLinesKept)) {
                    EXPECT_EQ(quietLines, 0u) << "too many lines kept on day " << day;
                }
            }
        }
    }
    // Lines were let go during the year, and not too many.
    std::set<std::string> lines;
    for (const auto& [file, e] : folder) {
        lines.insert(e.line);
    }
    EXPECT_LT(lines.size(), made.size());
    EXPECT_GE(lines.size(), static_cast<std::size_t>(SaveHistory::kLinesKept));
    EXPECT_LE(folder.size(), lines.size() * 6);
    EXPECT_GT(savesMade, 2000);
}

}  // namespace
