#include "ui/expected_text.h"

#include <cstdio>

#include "ui/unit_text.h"
#include "world/race_model.h"

namespace ExpectedText {

const char* Time(char* out, std::size_t size, std::int32_t frames) {
    if (frames < 0) {
        std::snprintf(out, size, "%s", "-");
        return out;
    }
    return UnitText::Seconds(out, size, static_cast<double>(frames) / UnitText::kFramesPerSecond);
}

const char* TimeWithUnit(char* out, std::size_t size, std::int32_t frames) {
    if (frames < 0) {
        return Time(out, size, frames);
    }
    std::snprintf(out, size, "%.2f %s", static_cast<double>(frames) / UnitText::kFramesPerSecond,
                  UnitText::kSecondsUnit);
    return out;
}

const char* Limit(const ExpectedTimes& times) {
    if (times.plain < 0) {
        // Its life span is shorter than its race.
        return "would not live to the finish";
    }
    switch (times.limit) {
        case RaceLimit::TopSpeed:
            return "limited by top speed";
        case RaceLimit::Stamina:
            return "runs out of stamina";
        case RaceLimit::Power:
            break;
    }
    // Its push against its weight never brings it up to its top speed.
    return "limited by power and mass";
}

}  // namespace ExpectedText
