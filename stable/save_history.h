// SaveHistory: the rules of the save folder's history of populations: which file belongs to
// which line (one line per game played on from its own start or load), the names of earlier
// saves and of files set aside, what a saved population shows in the load panel, and which
// files the bounded history lets go.
//
// The folder holds, for each line L:
//   L.json                   the line's newest population (the first line is "population", so
//                            population.json is the slot of earlier versions)
//   L.YYYYMMDDTHHMMSS.json   an earlier save of the line, named by the time it was made (UTC),
//                            with "-2", "-3", ... when two fall in one second
// and population.json.bak, the backup of earlier versions, counted as an earlier save of the
// line "population". Files that cannot be read get ".damaged" (or ".newer") after their name
// and are no longer part of the history.
//
// What is kept: every line's newest population and its last 5 earlier saves. Lines nobody has
// saved for 90 days are let go, oldest first, only while more than 50 lines exist; the line a
// game is playing is never let go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stable/population_snapshot.h"

// What a saved population shows in the load panel.
struct SaveSummary {
    std::size_t bugs = 0;
    // The highest generation among the living; 0 without bugs.
    int generation = 0;
    // The bug with the most wins (then the best time, the highest generation, the lowest id);
    // no name without bugs.
    std::string bestName;
    std::uint64_t bestGenome = 0;
};

// One population in the history.
struct SaveEntry {
    // Its name in the save folder.
    std::string file;
    std::string line;
    // The line's own file (L.json) rather than an earlier save.
    bool newest = false;
    // When it was saved, in seconds since the epoch.
    std::int64_t time = 0;
    bool readable = false;
    // Why it cannot be read, when it cannot.
    std::string reason;
    SaveSummary summary;
};

// What the history's index remembers of one readable file, so that a start reads again only
// the files that changed since.
struct IndexedSave {
    std::string file;
    std::uint64_t size = 0;
    std::uint64_t inode = 0;
    std::int64_t time = 0;
    SaveSummary summary;
};

class SaveHistory {
  public:
    // The index's name in the save folder.
    static constexpr const char* kIndexFile = ".history-index";
    static constexpr const char* kFirstLine = "population";
    static constexpr int kEarlierSavesKept = 5;
    static constexpr int kLinesKept = 50;
    static constexpr std::int64_t kQuietLineSeconds = 90LL * 24 * 60 * 60;
    // Our temporary files this old are left from a run that was killed.
    static constexpr std::int64_t kStaleTemporarySeconds = 60;

    // The line and kind of a file of the history; false for any other name.
    static bool ParseName(std::string_view file, std::string& line, bool& newest);
    static std::string LineFile(std::string_view line);
    // The name of an earlier save of the line made at `time`, with `-n` for n > 1.
    static std::string EarlierFile(std::string_view line, std::int64_t time, int n);
    // YYYYMMDDTHHMMSS in UTC.
    static std::string Stamp(std::int64_t time);
    // "2026-12-14 19:37" in UTC, for the panel and the dump.
    static std::string ShownTime(std::int64_t time);

    // The first line name ("population", "population-2", ...) that no file in `names` uses.
    static std::string FreeLine(const std::vector<std::string>& names);
    // The name a file that cannot be read is set aside under: FILE.damaged, or FILE.newer for a
    // newer version's file, with "-2", ... when taken in `names`.
    static std::string AsideName(std::string_view file, bool newer,
                                 const std::vector<std::string>& names);
    // Whether a file of this name is the game's own temporary file (NAME.XXXXXX.part from a
    // save, NAME.bak.XXXXXX from an earlier version's backup) and old enough at `now` to be
    // left over from a run that was killed.
    static bool IsStaleTemporary(std::string_view name, std::int64_t modified, std::int64_t now);

    // The files of `entries` that the bounded history lets go at `now`; the line `playing`
    // keeps all it has.
    static std::vector<std::string> Prune(const std::vector<SaveEntry>& entries, std::int64_t now,
                                          std::string_view playing);

    static SaveSummary Summarize(const PopulationSnapshot& snapshot);

    // The index as text, one file a line; and read back, skipping lines that do not parse.
    static std::string WriteIndex(const std::vector<IndexedSave>& saves);
    static std::vector<IndexedSave> ReadIndex(std::string_view text);
    // Newest first (then by name, the line's own file before its earlier saves).
    static void SortNewestFirst(std::vector<SaveEntry>& entries);
};
