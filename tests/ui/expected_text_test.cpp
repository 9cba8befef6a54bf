// How the panels word a bug's expected races: times in seconds to two places from frames, a race
// never finished as "-", and what holds the bug back, a race it would not live through first.
#include "ui/expected_text.h"

#include <gtest/gtest.h>

#include <string>

#include "world/race_model.h"

namespace {

TEST(ExpectedTextTest, FramesReadAsSecondsToTwoPlaces) {
    struct Case {
        std::int32_t frames;
        const char* time;
        const char* withUnit;
    };
    const Case cases[] = {
        {129, "2.58", "2.58 s"},            // the plain race of a fast bred line
        {0, "0.00", "0.00 s"},              // finished in its first update
        {1, "0.02", "0.02 s"},              // one frame is a fiftieth of a second
        {5201, "104.02", "104.02 s"},       // a heavy, weak bug's long climb
        {ExpectedTimes::kNever, "-", "-"},  // it dies of age before the finish
        {-7, "-", "-"},
    };
    for (const Case& c : cases) {
        char out[16];
        EXPECT_STREQ(ExpectedText::Time(out, sizeof out, c.frames), c.time) << c.frames;
        EXPECT_STREQ(ExpectedText::TimeWithUnit(out, sizeof out, c.frames), c.withUnit) << c.frames;
    }
    // A short buffer is cut and ended, never overrun.
    char tiny[4];
    EXPECT_STREQ(ExpectedText::TimeWithUnit(tiny, sizeof tiny, 5201), "104");
}

TEST(ExpectedTextTest, LimitTellsWhatHoldsTheBugBack) {
    struct Case {
        RaceLimit limit;
        std::int32_t plain;
        const char* text;
    };
    const Case cases[] = {
        {RaceLimit::TopSpeed, 129, "limited by top speed"},
        {RaceLimit::Stamina, 400, "runs out of stamina"},
        {RaceLimit::Power, 2000, "limited by power and mass"},
        // Whatever slowed it, a bug that would not finish is told so.
        {RaceLimit::Power, ExpectedTimes::kNever, "would not live to the finish"},
        {RaceLimit::Stamina, ExpectedTimes::kNever, "would not live to the finish"},
    };
    for (const Case& c : cases) {
        ExpectedTimes times;
        times.limit = c.limit;
        times.plain = c.plain;
        EXPECT_STREQ(ExpectedText::Limit(times), c.text) << c.plain;
    }
}

}  // namespace
