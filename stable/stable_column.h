// StableColumn: the columns of the stable's list, in the order they are shown.
#pragma once

#include <optional>
#include <string_view>

enum class StableColumn {
    kName,
    // The plain race's expected time of a fresh bug of the genome, beside the name: what its
    // traits add up to.
    kExpected,
    kGeneration,
    kLife,
    kPower,
    kMass,
    kSpeed,
    kStamina,
    kRegeneration,
    kWins,
    kBestTime,
};

inline constexpr int kStableColumnCount = 11;

// The column's key in the state dump ("name", "generation", ...).
std::string_view StableColumnKey(StableColumn column);
// The column's heading as the panel shows it.
std::string_view StableColumnHeading(StableColumn column);
// The column whose dump key this is; none for an unknown key.
std::optional<StableColumn> StableColumnFromKey(std::string_view key);
// Whether a first click shows the largest values first: every number, where more is the
// better or the more telling end; names run A to Z, best and expected times fastest first.
bool StableColumnStartsDescending(StableColumn column);
