/*
 * Works only on the names, times and snapshots handed in: nothing here opens, renames or deletes a
 * file, and no state is kept between calls. ParseName decides what belongs to the history;
 * FreeLine and ReadIndex rely on it, so it has to accept the names LineFile and EarlierFile build.
 * Prune takes entries already assigned to lines and picks surplus earlier saves first, then whole
 * quiet lines. WriteIndex and ReadIndex share one tab-separated field order and must change
 * together.
 */
#include "stable/save_history.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <map>
#include <set>

#include "core/char_conv.h"

namespace {

constexpr std::string_view kJson = ".json";
constexpr std::string_view kLegacyBackup = "population.json.bak";
constexpr std::size_t kStampLength = 15;  // YYYYMMDDTHHMMSS

bool AllDigits(std::string_view text) {
    // all_of accepts an empty text, hence the separate check. The cast is needed because isdigit
    // is undefined for a negative char.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// "population" or "population-N" with N from 2 on, without leading zeros.
bool IsLine(std::string_view line) {
    const std::string_view first = SaveHistory::kFirstLine;
    if (line == first) {
        return true;
    }
    // The size check comes before the index, so line[first.size()] stays in range and at least one
    // character follows the dash.
    if (!line.starts_with(first) || line.size() < first.size() + 2 || line[first.size()] != '-') {
        return false;
    }
    const std::string_view number = line.substr(first.size() + 1);
    // Nine digits at most keep N within a 32-bit integer. "population-12" passes; "population-1"
    // and "population-02" do not.
    return AllDigits(number) && number.front() != '0' && number.size() <= 9 && number != "1";
}

// YYYYMMDDTHHMMSS, then -N for N from 2 on.
bool IsStamp(std::string_view stamp) {
    // The length is tested first, so the index and both substr calls stay inside the text.
    if (stamp.size() < kStampLength || stamp[8] != 'T' || !AllDigits(stamp.substr(0, 8)) ||
        !AllDigits(stamp.substr(9, 6))) {
        return false;
    }
    if (stamp.size() == kStampLength) {
        return true;
    }
    const std::string_view rest = stamp.substr(kStampLength);
    // At most ten characters means the dash and nine digits. "-2" passes; "-", "-1" and "-02" do
    // not.
    return rest.size() >= 2 && rest[0] == '-' && AllDigits(rest.substr(1)) && rest[1] != '0' &&
           rest != "-1" && rest.size() <= 10;
}

bool IsAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

std::tm Utc(std::int64_t time) {
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return parts;
}

}  // namespace

bool SaveHistory::ParseName(std::string_view file, std::string& line, bool& newest) {
    // Matched whole and before the suffix test, which would turn it away because it does not end
    // in ".json".
    if (file == kLegacyBackup) {
        line = kFirstLine;
        newest = false;
        return true;
    }
    if (!file.ends_with(kJson)) {
        return false;
    }
    const std::string_view stem = file.substr(0, file.size() - kJson.size());
    if (IsLine(stem)) {
        line = std::string(stem);
        newest = true;
        return true;
    }
    // A line name holds no dot, so the last one must separate line and stamp:
    // "population-2.20260102T030405-3" splits into "population-2" and "20260102T030405-3". `line`
    // and `newest` are written only on success.
    const std::size_t dot = stem.rfind('.');
    if (dot == std::string_view::npos || !IsLine(stem.substr(0, dot)) ||
        !IsStamp(stem.substr(dot + 1))) {
        return false;
    }
    line = std::string(stem.substr(0, dot));
    newest = false;
    return true;
}

std::string SaveHistory::LineFile(std::string_view line) {
    return std::string(line) + std::string(kJson);
}

// For line "population-2", time 0 and n = 3 this gives "population-2.19700101T000000-3.json"; with
// n = 1 the "-3" is left out.
std::string SaveHistory::EarlierFile(std::string_view line, std::int64_t time, int n) {
    std::string name = std::string(line) + "." + Stamp(time);
    if (n > 1) {
        name += "-" + std::to_string(n);
    }
    return name + std::string(kJson);
}

std::string SaveHistory::Stamp(std::int64_t time) {
    const std::tm parts = Utc(time);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &parts);
    return text;
}

std::string SaveHistory::ShownTime(std::int64_t time) {
    const std::tm parts = Utc(time);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

std::string SaveHistory::FreeLine(const std::vector<std::string>& names) {
    std::set<std::string> used;
    for (const std::string& name : names) {
        std::string line;
        bool newest = false;
        if (ParseName(name, line, newest)) {
            // A set, because a line's own file and its earlier saves all yield the same line name.
            used.insert(line);
        } else if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
            // A line's file set aside, or anything else named after a line, keeps it taken.
            used.insert(name.substr(0, dot));
        }
    }
    // Ends because `names` is finite. With "population.json" and "population-2.json.damaged"
    // present, the first two names are taken and "population-3" is returned.
    for (int n = 1;; ++n) {
        const std::string line =
            n == 1 ? std::string(kFirstLine) : std::string(kFirstLine) + "-" + std::to_string(n);
        if (used.count(line) == 0) {
            return line;
        }
    }
}

std::string SaveHistory::AsideName(std::string_view file, bool newer,
                                   const std::vector<std::string>& names) {
    // The suffix goes after ".json", so ParseName no longer accepts the name, while FreeLine still
    // finds the line before the first dot.
    const std::string base = std::string(file) + (newer ? ".newer" : ".damaged");
    const std::set<std::string> taken(names.begin(), names.end());
    for (int n = 1;; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (taken.count(name) == 0) {
            return name;
        }
    }
}

bool SaveHistory::IsStaleTemporary(std::string_view name, std::int64_t modified, std::int64_t now) {
    constexpr std::string_view kPart = ".part";
    constexpr std::size_t kRandom = 6;
    bool ours = false;
    // More than 12 characters: ".part", six random ones, the dot before them and at least one of
    // NAME. This also keeps the index below in range.
    if (name.ends_with(kPart) && name.size() > kPart.size() + kRandom + 1) {
        // NAME.XXXXXX.part, as the safe writer makes them.
        const std::string_view random = name.substr(name.size() - kPart.size() - kRandom, kRandom);
        ours = name[name.size() - kPart.size() - kRandom - 1] == '.' &&
               std::all_of(random.begin(), random.end(), IsAlnum);
    } else if (name.size() > kRandom + 5) {
        // NAME.bak.XXXXXX, as earlier versions wrote their backup.
        const std::string_view random = name.substr(name.size() - kRandom);
        ours = name.substr(name.size() - kRandom - 5, 5) == ".bak." &&
               std::all_of(random.begin(), random.end(), IsAlnum);
    }
    // Exactly 60 seconds is not yet stale, nor is a file whose time lies after `now`, since the
    // difference is then negative.
    return ours && now - modified > kStaleTemporarySeconds;
}

std::vector<std::string> SaveHistory::Prune(const std::vector<SaveEntry>& entries, std::int64_t now,
                                            std::string_view playing) {
    // The map holds pointers into `entries`, which stay valid because the vector is not changed
    // here; the result holds copies of the names.
    std::map<std::string, std::vector<const SaveEntry*>> lines;
    for (const SaveEntry& entry : entries) {
        lines[entry.line].push_back(&entry);
    }
    std::vector<std::string> gone;
    // Each line: its own file and its newest earlier saves.
    for (auto& [line, files] : lines) {
        std::vector<const SaveEntry*> earlier;
        for (const SaveEntry* entry : files) {
            if (!entry->newest) {
                earlier.push_back(entry);
            }
        }
        // Newest first; equal times fall back to the file name, so the choice does not depend on
        // the order of `entries`.
        std::sort(earlier.begin(), earlier.end(), [](const SaveEntry* a, const SaveEntry* b) {
            return a->time != b->time ? a->time > b->time : a->file > b->file;
        });
        // With seven earlier saves, indices 5 and 6 go. This cut applies to the line in `playing`
        // too; a line's own file is never among them.
        for (std::size_t i = kEarlierSavesKept; i < earlier.size(); ++i) {
            gone.push_back(earlier[i]->file);
        }
    }
    // Too many lines: the quiet ones go, the longest quiet first.
    if (lines.size() > static_cast<std::size_t>(kLinesKept)) {
        std::vector<std::pair<std::int64_t, std::string>> quiet;
        for (const auto& [line, files] : lines) {
            std::int64_t last = 0;
            for (const SaveEntry* entry : files) {
                last = std::max(last, entry->time);
            }
            // A line is as recent as its latest file of either sort. Exactly 90 days is not yet
            // quiet.
            if (line != playing && now - last > kQuietLineSeconds) {
                quiet.emplace_back(last, line);
            }
        }
        std::sort(quiet.begin(), quiet.end());
        // Counts every line, quiet or not. With 53 lines of which two are quiet, both go and 51
        // stay: the limit never removes a line saved recently.
        std::size_t count = lines.size();
        for (const auto& [last, line] : quiet) {
            if (count <= static_cast<std::size_t>(kLinesKept)) {
                break;
            }
            for (const SaveEntry* entry : lines[line]) {
                // The line's surplus earlier saves may already be listed from the first step; each
                // name should be returned once.
                if (std::find(gone.begin(), gone.end(), entry->file) == gone.end()) {
                    gone.push_back(entry->file);
                }
            }
            --count;
        }
    }
    return gone;
}

SaveSummary SaveHistory::Summarize(const PopulationSnapshot& snapshot) {
    SaveSummary summary;
    summary.bugs = snapshot.bugs.size();
    const SavedBug* best = nullptr;
    // True when `a` ranks strictly ahead. Each criterion counts only when those before it are
    // equal, and the id settles the rest.
    auto better = [](const SavedBug& a, const SavedBug& b) {
        if (a.records.wins != b.records.wins) {
            return a.records.wins > b.records.wins;
        }
        // A bug without a best time gets a huge one, so it ranks behind any bug with a real time,
        // and two without one tie and go on to the generation.
        const double aTime = a.records.bestTime.value_or(1e300);
        const double bTime = b.records.bestTime.value_or(1e300);
        if (aTime != bTime) {
            return aTime < bTime;
        }
        if (a.generation != b.generation) {
            return a.generation > b.generation;
        }
        return a.id < b.id;
    };
    for (const SavedBug& bug : snapshot.bugs) {
        summary.generation = std::max(summary.generation, static_cast<int>(bug.generation));
        if (best == nullptr || better(bug, *best)) {
            best = &bug;
        }
    }
    if (best != nullptr) {
        summary.bestName = best->name;
        summary.bestGenome = best->genome;
    }
    return summary;
}

void SaveHistory::SortNewestFirst(std::vector<SaveEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const SaveEntry& a, const SaveEntry& b) {
        if (a.time != b.time) {
            return a.time > b.time;
        }
        // At equal times the line's own file comes before an earlier save.
        if (a.newest != b.newest) {
            return a.newest;
        }
        return a.file > b.file;
    });
}

namespace {

// One field of an index line, up to the next tab (or the end).
std::string_view NextField(std::string_view& line) {
    // Without a tab, substr takes the whole rest and `line` becomes empty, so further calls return
    // empty fields, which ParseNumber refuses.
    const std::size_t tab = line.find('\t');
    const std::string_view field = line.substr(0, tab);
    line = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return field;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    // The number must use up the whole field: "12x" is refused rather than read as 12.
    const auto [end, error] = CharConv::FromChars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string SaveHistory::WriteIndex(const std::vector<IndexedSave>& saves) {
    std::string text;
    for (const IndexedSave& save : saves) {
        // Works on a copy. A tab or line break in the name would split the record, so each becomes
        // a space; the name is written last.
        std::string name = save.summary.bestName;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
            ' ');
        text += save.file + "\t" + std::to_string(save.size) + "\t" + std::to_string(save.inode) +
                "\t" + std::to_string(save.time) + "\t" + std::to_string(save.summary.bugs) + "\t" +
                std::to_string(save.summary.generation) + "\t" +
                std::to_string(save.summary.bestGenome) + "\t" + name + "\n";
    }
    return text;
}

std::vector<IndexedSave> SaveHistory::ReadIndex(std::string_view text) {
    std::vector<IndexedSave> saves;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        IndexedSave save;
        save.file = std::string(NextField(line));
        std::string owner;
        bool newest = false;
        // The fields are read in the order WriteIndex puts them. || evaluates left to right, so
        // each NextField call takes the next field, and the first failure drops the line.
        if (!ParseName(save.file, owner, newest) || !ParseNumber(NextField(line), save.size) ||
            !ParseNumber(NextField(line), save.inode) || !ParseNumber(NextField(line), save.time) ||
            !ParseNumber(NextField(line), save.summary.bugs) ||
            !ParseNumber(NextField(line), save.summary.generation) ||
            !ParseNumber(NextField(line), save.summary.bestGenome)) {
            continue;
        }
        // Whatever is left after the seven parsed fields is the name, which may be empty.
        save.summary.bestName = std::string(line);
        saves.push_back(std::move(save));
    }
    return saves;
}
