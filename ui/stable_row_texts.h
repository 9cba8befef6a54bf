// StableRowTexts: the texts of one shown row of the stable, column by column, written again only
// when the value a column shows has changed, so a still list costs no formatting.
#pragma once

#include <array>
#include <cstdint>

#include "stable/stable_column.h"
#include "stable/stable_row.h"

class StableRowTexts {
  public:
    static constexpr std::size_t kTextSize = 24;

    // Brings every column's text up to the row's values.
    void Update(const StableRow& row);
    // The text of a column as last updated; empty for the name, which is printed as it is.
    const char* Text(StableColumn column) const {
        return texts_[static_cast<std::size_t>(column)].data();
    }

  private:
    // Whether the column's text was made from this key already.
    bool Current(StableColumn column, std::uint64_t key) const;
    void Set(StableColumn column, std::uint64_t key, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 4, 5)))
#endif
        ;

    std::array<std::array<char, kTextSize>, kStableColumnCount> texts_{};
    // What each text was made from; a column is written when its key differs or it was never
    // written.
    std::array<std::uint64_t, kStableColumnCount> keys_{};
    std::array<bool, kStableColumnCount> written_{};
};
