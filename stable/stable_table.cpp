/*
 * Keeps the rows in display order and updates them in place from frame to frame. A refresh marks
 * the rows it touches in seen_, parks new ones in added_, and only at its end drops the unmarked
 * rows, appends the new ones and sorts if the order broke. Touch finds rows through index_, so a
 * change of positions in rows_ must be followed by RebuildIndex. Changing the sort column or
 * direction goes through the same SortIfNeeded.
 */
#include "stable/stable_table.h"

#include <algorithm>

namespace {

// -1, 0 or 1 as a is below, equal to or above b.
template <typename T>
int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// Whether a is shown before b. With distinct ids and no NaN among the values, two different rows
// never tie, so the sorted list does not depend on the order the rows were in before.
bool StableTable::Less(const StableRow& a, const StableRow& b) const {
    int order = 0;
    switch (sortBy_) {
        case StableColumn::kName:
            order = a.name.compare(b.name);
            order = order < 0 ? -1 : (order > 0 ? 1 : 0);
            break;
        case StableColumn::kGeneration:
            order = Compare(a.generation, b.generation);
            break;
        case StableColumn::kLife:
            order = Compare(a.life, b.life);
            break;
        case StableColumn::kPower:
            order = Compare(a.power, b.power);
            break;
        case StableColumn::kMass:
            order = Compare(a.mass, b.mass);
            break;
        case StableColumn::kSpeed:
            order = Compare(a.speed, b.speed);
            break;
        case StableColumn::kStamina:
            order = Compare(a.stamina, b.stamina);
            break;
        case StableColumn::kRegeneration:
            order = Compare(a.regeneration, b.regeneration);
            break;
        case StableColumn::kWins:
            order = Compare(a.wins, b.wins);
            // Equal wins are told apart by races started from the same direction: descending, 3
            // wins in 9 races come before 3 wins in 5.
            if (order == 0) {
                order = Compare(a.races, b.races);
            }
            break;
        case StableColumn::kBestTime: {
            // A bug that never won has no time and stays below every timed bug both ways.
            const bool aTimed = a.bestTime >= 0.0f;
            const bool bTimed = b.bestTime >= 0.0f;
            // Returning here skips the reversal by descending_ below, which would otherwise put
            // the untimed bugs first.
            if (aTimed != bTimed) {
                return aTimed;
            }
            order = Compare(a.bestTime, b.bestTime);
            break;
        }
        case StableColumn::kExpected: {
            // So does a bug that would not finish, or whose time is not known.
            const bool aTimed = a.expectedKnown && a.expected.plain >= 0;
            const bool bTimed = b.expectedKnown && b.expected.plain >= 0;
            if (aTimed != bTimed) {
                return aTimed;
            }
            // Two untimed bugs count as equal and fall through to their ids, so a time that is not
            // known never decides.
            order = aTimed ? Compare(a.expected.plain, b.expected.plain) : 0;
            break;
        }
    }
    if (order != 0) {
        return descending_ ? order > 0 : order < 0;
    }
    // Equal values keep one order whichever way the column runs.
    return a.id < b.id;
}

void StableTable::Refresh(const std::vector<StableRow>& living) {
    BeginRefresh();
    for (const StableRow& row : living) {
        if (StableRow* listed = Touch(row.id)) {
            *listed = row;
        } else {
            Add(row);
        }
    }
    FinishRefresh();
}

void StableTable::BeginRefresh() {
    seen_.assign(rows_.size(), 0);
    added_.clear();
}

// The pointer stays good until FinishRefresh, since Add leaves rows_ alone. The row's id must not
// be changed through it, or index_ would no longer match.
StableRow* StableTable::Touch(LineageId id) {
    const int at = IndexOf(id);
    if (at < 0) {
        return nullptr;
    }
    seen_[static_cast<std::size_t>(at)] = 1;
    return &rows_[static_cast<std::size_t>(at)];
}

void StableTable::Add(const StableRow& row) {
    added_.push_back(row);
}

void StableTable::FinishRefresh() {
    const bool anyGone = std::find(seen_.begin(), seen_.end(), 0) != seen_.end();
    if (anyGone || !added_.empty()) {
        // Closes the gaps while keeping the order: with seen_ 1, 0, 1 the third row moves to place
        // 1 and kept ends at 2. Skipping kept == i avoids moving a row onto itself.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (seen_[i] != 0) {
                if (kept != i) {
                    rows_[kept] = std::move(rows_[i]);
                }
                ++kept;
            }
        }
        rows_.resize(kept);
        for (const StableRow& row : added_) {
            rows_.push_back(row);
        }
        // Needed even though a sort rebuilds the index too: SortIfNeeded returns early when the
        // rows are already in order.
        RebuildIndex();
    }
    SortIfNeeded();
}

void StableTable::SortIfNeeded() {
    const auto less = [this](const StableRow& a, const StableRow& b) { return Less(a, b); };
    if (std::is_sorted(rows_.begin(), rows_.end(), less)) {
        return;
    }
    std::sort(rows_.begin(), rows_.end(), less);
    ++sortCount_;
    RebuildIndex();
}

void StableTable::RebuildIndex() {
    index_.clear();
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        index_.emplace_back(rows_[static_cast<std::size_t>(i)].id, i);
    }
    std::sort(index_.begin(), index_.end());
}

int StableTable::IndexOf(LineageId id) const {
    // Positions are never negative, so (id, 0) sorts no later than the id's own entry: for id 7 at
    // position 3 the search for (7, 0) lands on (7, 3).
    const auto found = std::lower_bound(index_.begin(), index_.end(), std::make_pair(id, 0));
    if (found == index_.end() || found->first != id) {
        return -1;
    }
    return found->second;
}

void StableTable::ClickColumn(StableColumn column) {
    if (column == sortBy_) {
        SetSort(column, !descending_);
    } else {
        SetSort(column, StableColumnStartsDescending(column));
    }
}

void StableTable::SetSort(StableColumn column, bool descending) {
    sortBy_ = column;
    descending_ = descending;
    SortIfNeeded();
}

void StableTable::Scroll(int delta, int visibleRows) {
    firstRow_ += delta;
    ClampFirstRow(visibleRows);
}

void StableTable::ClampFirstRow(int visibleRows) {
    // With 30 rows and 12 visible the last first row is 18; with 5 rows it is 0. A visibleRows
    // below 1 counts as 1.
    const int last = std::max(0, static_cast<int>(rows_.size()) - std::max(visibleRows, 1));
    firstRow_ = std::clamp(firstRow_, 0, last);
}
