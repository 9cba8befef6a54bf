/*
 * Keeps the printed text of a row's columns beside a 64-bit key made from the values shown. Update
 * derives each key and hands it to Set, which formats only when the key is new. Where the text
 * needs a UnitText or ExpectedText call first, Update asks Current beforehand, since Set's
 * arguments are worked out even when it then returns early.
 */
#include "ui/stable_row_texts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/float_bits.h"
#include "ui/expected_text.h"
#include "ui/unit_text.h"

namespace {

// Must agree with the rate UnitText::Clock divides by, or the life text could go stale under an
// unchanged key.
constexpr float kFramesPerSecond = 50.0f;

std::uint64_t KeyOf(float value) {
    return FloatBits(value);
}

std::uint64_t KeyOf(std::int32_t high, std::int32_t low) {
    // Each half passes through uint32_t so that a negative low value cannot spread its sign bits
    // over the high half.
    return (std::uint64_t{static_cast<std::uint32_t>(high)} << 32) |
           static_cast<std::uint32_t>(low);
}

}  // namespace

bool StableRowTexts::Current(StableColumn column, std::uint64_t key) const {
    const auto c = static_cast<std::size_t>(column);
    // Keys start at 0, which is also the real key of generation 0; written_ keeps that first text
    // from being skipped.
    return written_[c] && keys_[c] == key;
}

void StableRowTexts::Set(StableColumn column, std::uint64_t key, const char* format, ...) {
    const auto c = static_cast<std::size_t>(column);
    if (written_[c] && keys_[c] == key) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(texts_[c].data(), kTextSize, format, args);
    va_end(args);
    keys_[c] = key;
    written_[c] = true;
}

void StableRowTexts::Update(const StableRow& row) {
    Set(StableColumn::kGeneration, KeyOf(row.generation, 0), "%d", row.generation);
    // Keyed by whole seconds, not frames: lives of 3700 to 3749 frames all give 74, so the clock
    // is rewritten once a second.
    const int seconds = static_cast<int>(std::max(row.life, 0.0f) / kFramesPerSecond);
    char text[kTextSize];
    if (!Current(StableColumn::kLife, KeyOf(seconds, 0))) {
        Set(StableColumn::kLife, KeyOf(seconds, 0), "%s",
            UnitText::Clock(text, sizeof text, static_cast<double>(row.life)));
    }
    Set(StableColumn::kPower, KeyOf(row.power), "%.0f", static_cast<double>(row.power));
    Set(StableColumn::kMass, KeyOf(row.mass), "%.0f", static_cast<double>(row.mass));
    if (!Current(StableColumn::kSpeed, KeyOf(row.speed))) {
        Set(StableColumn::kSpeed, KeyOf(row.speed), "%s",
            UnitText::Speed(text, sizeof text, static_cast<double>(row.speed)));
    }
    Set(StableColumn::kStamina, KeyOf(row.stamina), "%.0f", static_cast<double>(row.stamina));
    if (!Current(StableColumn::kRegeneration, KeyOf(row.regeneration))) {
        Set(StableColumn::kRegeneration, KeyOf(row.regeneration), "%s",
            UnitText::Regeneration(text, sizeof text, static_cast<double>(row.regeneration)));
    }
    Set(StableColumn::kWins, KeyOf(row.wins, row.races), "%d/%d", row.wins, row.races);
    if (row.bestTime >= 0.0f) {
        if (!Current(StableColumn::kBestTime, KeyOf(row.bestTime))) {
            Set(StableColumn::kBestTime, KeyOf(row.bestTime), "%s",
                UnitText::Seconds(text, sizeof text, static_cast<double>(row.bestTime)));
        }
    } else {
        // Every time never set reads the same; its key is no float's.
        Set(StableColumn::kBestTime, std::uint64_t{1} << 32, "-");
    }
    // An unknown time reads as a blank, a time never reached as "-".
    const std::int32_t expected = row.expectedKnown ? row.expected.plain : 0;
    // The low half tells an unknown time from a known time of 0, which share the high half.
    if (!Current(StableColumn::kExpected, KeyOf(expected, row.expectedKnown ? 1 : 0))) {
        if (row.expectedKnown) {
            ExpectedText::Time(text, sizeof text, expected);
        } else {
            text[0] = '\0';
        }
        Set(StableColumn::kExpected, KeyOf(expected, row.expectedKnown ? 1 : 0), "%s", text);
    }
}
