/*
 * Maps each table column to its key, its heading and its first sort direction, and a key back to
 * its column.
 */
#include "stable/stable_column.h"

#include <array>

namespace {

struct ColumnText {
    std::string_view key;
    std::string_view heading;
};

// Indexed by the column's enum value, so the rows must stay in the order of StableColumn.
constexpr std::array<ColumnText, kStableColumnCount> kTexts{{
    {"name", "Name"},
    {"expected", "Expected"},
    {"generation", "Gen"},
    {"life", "Life"},
    {"power", "Power"},
    {"mass", "Mass"},
    {"speed", "Speed"},
    {"stamina", "Stamina"},
    {"regeneration", "Regen"},
    {"wins", "Wins"},
    {"bestTime", "Best"},
}};

}  // namespace

std::string_view StableColumnKey(StableColumn column) {
    return kTexts[static_cast<std::size_t>(column)].key;
}

std::string_view StableColumnHeading(StableColumn column) {
    return kTexts[static_cast<std::size_t>(column)].heading;
}

// Compares keys exactly, not headings: "generation" is found, "Gen" gives nullopt.
std::optional<StableColumn> StableColumnFromKey(std::string_view key) {
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        if (kTexts[i].key == key) {
            return static_cast<StableColumn>(i);
        }
    }
    return std::nullopt;
}

// Name, best time and expected start ascending; the other columns start with the largest value.
bool StableColumnStartsDescending(StableColumn column) {
    return column != StableColumn::kName && column != StableColumn::kBestTime &&
           column != StableColumn::kExpected;
}
