// StableTable: the stable's list of living bugs in the order shown, with its sort column, its
// direction and the first row in view. It sorts only when the rows fall out of order.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "stable/stable_column.h"
#include "stable/stable_row.h"

class StableTable {
  public:
    // Takes this frame's living bugs, in any order, each id once. Rows keep their place; new bugs
    // are added at the end; gone bugs are dropped. The list is sorted again only when it is no
    // longer in order, so a frame in which nothing that the order depends on changed costs one
    // pass.
    void Refresh(const std::vector<StableRow>& living);

    // The same refresh, one bug at a time and without copying rows that are already listed:
    // BeginRefresh, then for each living bug Touch (its listed row, to update in place, or null
    // when it is new) or Add (a new bug's row), then FinishRefresh.
    void BeginRefresh();
    StableRow* Touch(LineageId id);
    void Add(const StableRow& row);
    void FinishRefresh();

    // A click on a column heading: the same column again reverses the order; another column
    // sorts by it in its natural direction.
    void ClickColumn(StableColumn column);
    void SetSort(StableColumn column, bool descending);
    StableColumn sortBy() const { return sortBy_; }
    bool descending() const { return descending_; }

    const std::vector<StableRow>& rows() const { return rows_; }
    // Position of the bug in the shown order, or -1.
    int IndexOf(LineageId id) const;

    // First row in view, kept so that a panel of `visibleRows` rows is as full as it can be.
    int firstRow() const { return firstRow_; }
    void Scroll(int delta, int visibleRows);
    void ClampFirstRow(int visibleRows);

    // How many times the rows were sorted (they are in order again after each).
    std::uint64_t sortCount() const { return sortCount_; }

  private:
    bool Less(const StableRow& a, const StableRow& b) const;
    void SortIfNeeded();
    void RebuildIndex();

    StableColumn sortBy_ = StableColumn::kName;
    bool descending_ = false;
    int firstRow_ = 0;
    std::uint64_t sortCount_ = 0;
    std::vector<StableRow> rows_;
    // (id, position in rows_), ordered by id.
    std::vector<std::pair<LineageId, int>> index_;
    // Scratch of Refresh, kept to reuse its memory.
    std::vector<char> seen_;
    std::vector<StableRow> added_;
};
