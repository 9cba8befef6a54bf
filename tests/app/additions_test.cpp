// The additions' shared ground in the running game: the key card and the overlay keys, clicks
// kept from the playfield under an open panel, notices, and the kind of race recorded.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/state_dump.h"
#include "scene/drom_object.h"
#include "stable/race_tracker.h"
#include "tests/app/game_fixture.h"
#include "ui/key_card.h"
#include "ui/notice_board.h"
#include "ui/overlay_switcher.h"

namespace {

bool DumpHas(const std::string& piece) {
    return StateDumpJson().find(piece) != std::string::npos;
}

std::string OpenOverlay() {
    const char* name = Overlays().OpenName();
    return name != nullptr ? name : "null";
}

}  // namespace

class AdditionsGround : public GameTest {};

TEST_F(AdditionsGround, F1TogglesTheKeyCardOnItsPressAndEscapeClosesIt) {
    Field(3);
    EXPECT_TRUE(DumpHas("\"overlay\":null,"));
    const struct {
        int key;
        int framesHeld;
        const char* open;
    } steps[] = {
        {HGE_KEY_F1, 30, "keys"},  // held for 30 frames: opens once, no flicker
        {HGE_KEY_F1, 1, "null"},     {HGE_KEY_F1, 1, "keys"},
        {HGE_KEY_ESCAPE, 1, "null"}, {HGE_KEY_ESCAPE, 1, "null"},
    };
    for (const auto& s : steps) {
        Hold(s.key);
        Step(s.framesHeld);
        Release(s.key);
        Step();
        EXPECT_EQ(OpenOverlay(), s.open) << s.key;
    }
    Press(HGE_KEY_F1);
    EXPECT_TRUE(DumpHas("\"overlay\":\"keys\",")) << StateDumpJson();
    // The game's own commands go on under the card.
    EXPECT_EQ(bugWorld.raceState, 0);
    Step(20);
    Press('R');
    Step();
    EXPECT_EQ(bugWorld.raceState, 2);
}

// Every key of the game, its own and the additions', is on the card.
TEST_F(AdditionsGround, TheKeyCardListsEveryKey) {
    Field(3);
    Press(HGE_KEY_F1);
    const std::vector<ScreenText> texts = StepReadingText();
    for (const char* key :
         {"N",      "R",      "E (hold)", "W",   "L",        "Pointer", "Drag",    "Right click",
          "F1",     "Tab",    "I",        "G",   "P, Space", "+ / -",   "F5",      "F9",
          "Ctrl+C", "Ctrl+V", "F11",      "F12", "Escape",   "M",       "Shift+M", "[ / ]"}) {
        EXPECT_NE(FindText(texts, key), nullptr) << key;
    }
    for (const char* group : {"Breeding and races", "Views", "Time", "Sound", "Files"}) {
        EXPECT_NE(FindText(texts, group), nullptr) << group;
    }
    // The game's own texts are still printed underneath.
    EXPECT_NE(FindText(texts, "Bugs 3"), nullptr);
    EXPECT_NE(FindText(texts, "Help & Credits"), nullptr);
}

// Under an open panel the playfield sees no click: nothing is dragged or deleted there. A
// press that began on the playfield stays the playfield's.
TEST_F(AdditionsGround, ClicksOnAnOpenPanelAreKeptFromThePlayfield) {
    Field(2);
    DROM_OBJECT* under = Bodies()[0];
    DROM_OBJECT* outside = Bodies()[1];
    under->SetX(480.0f);
    under->SetY(480.0f);
    outside->SetX(100.0f);
    outside->SetY(480.0f);
    Press(HGE_KEY_F1);
    Step();
    ASSERT_EQ(OpenOverlay(), "keys");

    MouseTo(480.0f, 480.0f);
    Step();
    Press(HGE_KEY_RBUTTON);
    Step();
    EXPECT_EQ(Bodies().size(), 2u);

    Hold(HGE_KEY_LBUTTON);
    MouseTo(600.0f, 600.0f);
    Step(3);
    Release(HGE_KEY_LBUTTON);
    Step();
    EXPECT_EQ(under->x, 480.0f);
    EXPECT_EQ(under->y, 480.0f);

    // Outside the panel the playfield's mouse works as ever.
    MouseTo(100.0f, 480.0f);
    Step();
    Hold(HGE_KEY_LBUTTON);
    Step();
    MouseTo(150.0f, 300.0f);
    Step(2);
    Release(HGE_KEY_LBUTTON);
    Step();
    EXPECT_EQ(outside->x, 150.0f);
    EXPECT_EQ(outside->y, 300.0f);

    // With the card closed, the same right click deletes the bug.
    Press(HGE_KEY_ESCAPE);
    MouseTo(480.0f, 480.0f);
    Step();
    Press(HGE_KEY_RBUTTON);
    Step();
    EXPECT_EQ(Bodies().size(), 1u);
}

// Without a program to open links, a footer click says so instead of doing nothing.
TEST_F(AdditionsGround, AFooterLinkWithoutAnOpenerGivesANoticeAndALogLine) {
    const char* oldPath = std::getenv("PATH");
    const std::optional<std::string> savedPath =
        oldPath != nullptr ? std::optional<std::string>(oldPath) : std::nullopt;
    setenv("PATH", scratch.Path().c_str(), 1);  // an empty folder
    Field(2);
    MouseTo(50.0f, 950.0f);
    Step(20);
    Press(HGE_KEY_LBUTTON);
    if (savedPath) {
        setenv("PATH", savedPath->c_str(), 1);
    } else {
        unsetenv("PATH");
    }
    EXPECT_TRUE(DumpHas("\"notice\":\"No program to open links was found\"")) << StateDumpJson();
    // The link itself was still handed over, as before.
    EXPECT_EQ(engine->System_GetLaunches().size(), 1u);
    Finish();
    const std::string log = [&] {
        std::ifstream in(scratch / "state" / "zemabugs" / "zemabugs.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_NE(log.find("No program to open links was found"), std::string::npos) << log;
}

TEST_F(AdditionsGround, NoticesLastThreeSecondsAndTheNewestWins) {
    Field(2);
    ShowNotice("Saved 12 bugs");
    Step(100);
    ShowNotice("Screenshot saved to /tmp/x.png");
    EXPECT_TRUE(DumpHas("\"notice\":\"Screenshot saved to /tmp/x.png\""));
    Step(149);
    EXPECT_FALSE(DumpHas("\"notice\":null"));
    Step();
    EXPECT_TRUE(DumpHas("\"notice\":null"));
}

TEST_F(AdditionsGround, AStoneRaceIsRecordedAsOne) {
    Field(2);
    Hold('W');
    Step();
    Release('W');  // the line-up frame still sees W: stones are put out
    Hold('W');
    Step();
    Release('W');
    ASSERT_EQ(bugWorld.raceState, 2);
    Step(20);
    Press('W');
    ASSERT_TRUE(Races().Last().has_value());
    EXPECT_EQ(Races().Last()->kind, RaceKind::Stone);
    EXPECT_TRUE(DumpHas("\"kind\":\"stone\""));
}

// Keys tapped between two frames, down and up before the next frame reads them: each counts as
// one press, and Ctrl counts when it was held the moment the key went down, even if it was let
// go before the frame.
struct QuickTap {
    const char* what;
    std::vector<std::pair<int, bool>> before;  // applied, then one frame runs
    std::vector<std::pair<int, bool>> tap;     // all between the next two frames
    bool copied;
    const char* overlay;
    const char* notice;  // what the notice starts with, or "" for none
};

void PrintTo(const QuickTap& c, std::ostream* os) {
    *os << c.what;
}

class QuickTaps : public GameTest, public ::testing::WithParamInterface<QuickTap> {};

TEST_P(QuickTaps, CountOnceWithTheCtrlHeldWhenTheKeyWentDown) {
    const QuickTap& c = GetParam();
    Field(3);
    DROM_OBJECT* bug = Bodies()[0];
    MouseTo(bug->x, bug->y);
    Step();
    const auto apply = [this](const std::vector<std::pair<int, bool>>& events) {
        for (const auto& [key, down] : events) {
            if (down) {
                Hold(key);
            } else {
                Release(key);
            }
        }
    };
    apply(c.before);
    Step();
    apply(c.tap);
    Step();
    std::string clipboard;
    EXPECT_EQ(engine->System_GetClipboard(clipboard), c.copied) << clipboard;
    EXPECT_EQ(OpenOverlay(), c.overlay);
    const char* notice = Notices().Text();
    if (c.notice[0] == '\0') {
        EXPECT_EQ(notice, nullptr) << notice;
    } else {
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(std::string(notice).rfind(c.notice, 0), 0u) << notice;
    }
}

constexpr int kCtrl = HGE_KEY_LCTRL;
constexpr int kRightCtrl = HGE_KEY_RCTRL;

INSTANTIATE_TEST_SUITE_P(
    AdditionsGround, QuickTaps,
    ::testing::Values(
        QuickTap{"Ctrl+C all between two frames",
                 {},
                 {{kCtrl, true}, {'C', true}, {'C', false}, {kCtrl, false}},
                 true,
                 "null",
                 "Copied"},
        QuickTap{"Ctrl held a frame and let go with C",
                 {{kRightCtrl, true}},
                 {{'C', true}, {'C', false}, {kRightCtrl, false}},
                 true,
                 "null",
                 "Copied"},
        QuickTap{"Ctrl let go before C went down",
                 {{kCtrl, true}},
                 {{kCtrl, false}, {'C', true}, {'C', false}},
                 false,
                 "null",
                 ""},
        QuickTap{"C, then Ctrl", {}, {{'C', true}, {'C', false}, {kCtrl, true}}, false, "null", ""},
        // A field made without the intro is in play, so the tap saves its bugs once.
        QuickTap{
            "F5", {}, {{HGE_KEY_F5, true}, {HGE_KEY_F5, false}}, false, "null", "Saved 3 bugs"},
        QuickTap{"Tab", {}, {{HGE_KEY_TAB, true}, {HGE_KEY_TAB, false}}, false, "stable", ""},
        QuickTap{"Ctrl+S",
                 {{kCtrl, true}},
                 {{'S', true}, {'S', false}, {kCtrl, false}},
                 false,
                 "null",
                 "Statistics saved to"},
        QuickTap{"F12 with another key in the same gap",
                 {},
                 {{HGE_KEY_F12, true}, {HGE_KEY_F12, false}, {'P', true}, {'P', false}},
                 false,
                 "null",
                 "Screenshot saved to"}),
    [](const ::testing::TestParamInfo<QuickTap>& tap) {
        std::string name;
        for (const char* p = tap.param.what; *p != '\0'; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });
