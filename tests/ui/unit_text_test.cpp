// The one set of units the panels write a bug's numbers in, from the game's own measures.
#include "ui/unit_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

TEST(UnitText, EachMeasureIsWrittenInItsShownUnit) {
    using Writer = const char* (*)(char*, std::size_t, double);
    const struct {
        const char* what;
        Writer write;
        double value;
        const char* want;
    } cases[] = {
        // Frames of game time, 50 a second, as m:ss, the seconds cut rather than rounded.
        {"life", UnitText::Clock, 61.0 * 50.0 + 49.0, "1:01"},
        {"a minute less a frame", UnitText::Clock, 3000.0 - 1.0, "0:59"},
        {"the longest life", UnitText::Clock, 6300.0 * 50.0, "105:00"},
        {"life run out", UnitText::Clock, -3.0, "0:00"},
        {"not a number", UnitText::Clock, std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {"far beyond any life", UnitText::Clock, 1e300, "16666666666666:40"},
        // Pixels per frame as whole px/s.
        {"speed", UnitText::Speed, 6.5, "325"},
        {"speed, rounded", UnitText::Speed, 1.234, "62"},
        // Pixels per frame squared as whole px/s^2.
        {"acceleration", UnitText::Acceleration, 0.05, "125"},
        {"acceleration, small", UnitText::Acceleration, 0.0001, "0"},
        {"stamina", UnitText::Stamina, 30.0, "30"},
        // Points per frame as points/s to one place.
        {"regeneration", UnitText::Regeneration, 0.14, "7.0"},
        {"regeneration, rounded", UnitText::Regeneration, 0.0333, "1.7"},
        {"race time", UnitText::Seconds, 6.156, "6.16"},
    };
    for (const auto& c : cases) {
        char out[32];
        EXPECT_STREQ(c.write(out, sizeof out, c.value), c.want) << c.what;
    }
}

TEST(UnitText, ATextLongerThanItsRoomIsCutAndEnded) {
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_STREQ(UnitText::Clock(out, sizeof out, 6300.0 * 50.0), "105");
    EXPECT_STREQ(UnitText::Speed(out, sizeof out, 1000.0), "500");
}
