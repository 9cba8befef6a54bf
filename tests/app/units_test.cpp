// One set of units in every panel: the same bug's speed, regeneration, stamina and life span
// read the same in the stable, the inspector's birth card and the graphs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/additions.h"
#include "scene/drom_object.h"
#include "tests/app/game_fixture.h"
#include "ui/overlay_switcher.h"
#include "world/zbug.h"
#include "world/zbug_data.h"

namespace {

std::string Whole(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

std::string OnePlace(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string MinutesSeconds(double seconds) {
    const long whole = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

bool Shows(const std::vector<ScreenText>& texts, const std::string& wanted) {
    return FindText(texts, wanted) != nullptr;
}

}  // namespace

class Units : public GameTest {};

TEST_F(Units, EveryPanelWritesTheSameBugInTheSameUnits) {
    Field(1);
    DROM_OBJECT* bug = Bodies()[0];
    bug->SetX(700.0f);
    bug->SetY(700.0f);
    // Values that would be written differently in the old units: speed and regeneration per
    // frame were printed to two places, life span in seconds.
    SetGene(bug, "speed", 9);
    SetGene(bug, "regeneration", 5);
    SetGene(bug, "life", 17);
    const ZBUGDATA& record = RecordOf(bug);
    const double speed = ZBUG::Trait(&record, "speed") * 50.0;
    const double regeneration = ZBUG::Trait(&record, "regeneration") * 50.0;
    const double stamina = ZBUG::Trait(&record, "stamina");
    const double lifeSpan = ZBUG::Trait(&record, "life") / 50.0;
    MouseTo(700.0f, 700.0f);
    Step(60);  // past a sample of the population

    Press(HGE_KEY_TAB);
    ASSERT_STREQ(Overlays().OpenName(), "stable");
    const std::vector<ScreenText> stable = StepReadingText();
    Press(HGE_KEY_TAB);
    Press('I');
    ASSERT_STREQ(Overlays().OpenName(), "inspector");
    const std::vector<ScreenText> card = StepReadingText();
    Press('I');
    Press('G');
    ASSERT_STREQ(Overlays().OpenName(), "graphs");
    const std::vector<ScreenText> graphs = StepReadingText();

    const struct {
        const char* what;
        std::string text;
        bool inStable;
        bool onCard;
    } table[] = {
        {"speed, px/s", Whole(speed), true, true},
        {"regeneration, points/s", OnePlace(regeneration), true, true},
        {"stamina, points", Whole(stamina), true, true},
        {"life span, m:ss", MinutesSeconds(lifeSpan), false, true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Shows(stable, row.text), row.inStable);
        EXPECT_EQ(Shows(card, row.text), row.onCard);
        // One bug: its value is the population's mean and maximum.
        EXPECT_TRUE(Shows(graphs, "mean " + row.text));
        EXPECT_TRUE(Shows(graphs, "max " + row.text));
    }
    // The old per-frame figures are gone from every panel.
    char perFrame[32];
    std::snprintf(perFrame, sizeof perFrame, "%.2f", ZBUG::Trait(&record, "speed"));
    for (const auto* texts : {&stable, &card, &graphs}) {
        EXPECT_FALSE(Shows(*texts, perFrame));
    }
}
