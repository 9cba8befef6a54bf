// The interface scale in the running game: Ctrl+= / Ctrl+- / Ctrl+0 size the breeder's panels
// and texts without touching the game's speed, the choice is kept in the settings beside the
// sound's, and every panel keeps between the header's counter and the footer's links at every
// scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/game_time.h"
#include "app/state_dump.h"
#include "app/time_tags.h"
#include "stable/player_settings.h"
#include "tests/app/game_fixture.h"
#include "ui/interface_scale.h"
#include "ui/notice_board.h"
#include "ui/overlay_switcher.h"
#include "ui/panel_painter.h"
#include "ui/panel_style.h"
#include "ui/stable_panel.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InterfaceScaleTest : public GameTest {
  protected:
    fs::path SettingsPath() const { return scratch / "config" / "zemabugs" / "settings.json"; }

    PlayerSettings KeptSettings() const {
        PlayerSettings settings;
        std::string reason;
        EXPECT_TRUE(PlayerSettingsFile::FromJson(ReadAll(SettingsPath()), settings, reason))
            << reason;
        return settings;
    }

    void PressWithCtrl(int key) {
        Hold(HGE_KEY_LCTRL);
        Press(key);
        Release(HGE_KEY_LCTRL);
        Step();
    }

    int DumpedScale() {
        const std::string dump = StateDumpJson();
        const std::string key = "\"interfaceScale\":";
        const std::size_t at = dump.find(key);
        EXPECT_NE(at, std::string::npos);
        return at == std::string::npos ? 0 : std::stoi(dump.substr(at + key.size()));
    }
};

TEST_F(InterfaceScaleTest, CtrlKeysStepTheScaleAndLeaveTheSpeedAlone) {
    Start();
    StartPlay(5);
    Step();
    ASSERT_EQ(Painter()->ScalePercent(), 100);
    const struct {
        int key;
        int percent;
    } steps[] = {
        {HGE_KEY_PLUS, 125},  {HGE_KEY_PLUS, 150}, {HGE_KEY_PLUS, 150},   // held at the largest
        {HGE_KEY_MINUS, 125}, {'0', 100},          {HGE_KEY_MINUS, 100},  // and at the smallest
        {HGE_KEY_PLUS, 125},
    };
    for (const auto& step : steps) {
        PressWithCtrl(step.key);
        EXPECT_EQ(Painter()->ScalePercent(), step.percent) << "after key " << step.key;
        EXPECT_EQ(DumpedScale(), step.percent);
        EXPECT_EQ(KeptSettings().interfaceScale, step.percent);
        // With Ctrl held, + and - are the scale's keys only.
        EXPECT_EQ(timeControl.Speed(), 1);
    }
    EXPECT_STREQ(Notices().Text(), "Panels and texts at 125%");
    // Without Ctrl the same key is the game's speed, and the scale stays.
    Press(HGE_KEY_PLUS);
    Step();
    EXPECT_EQ(timeControl.Speed(), 2);
    EXPECT_EQ(Painter()->ScalePercent(), 125);
}

TEST_F(InterfaceScaleTest, TheScaleAndTheSoundShareTheSettingsFile) {
    // A scale chosen, then the sound muted, then the scale again: each change keeps the
    // other's, so neither writes back what it read at the start over the other's choice.
    Start();
    StartPlay(5);
    Step();
    PressWithCtrl(HGE_KEY_PLUS);
    Press('M');
    Step();
    PlayerSettings kept = KeptSettings();
    EXPECT_EQ(kept.interfaceScale, 125);
    EXPECT_TRUE(kept.muted);
    PressWithCtrl(HGE_KEY_PLUS);
    kept = KeptSettings();
    EXPECT_EQ(kept.interfaceScale, 150);
    EXPECT_TRUE(kept.muted);
}

TEST_F(InterfaceScaleTest, TheKeptScaleComesBackAtTheNextStart) {
    KeepInterfaceScale(150);
    Start();
    StartPlay(5);
    Step();
    EXPECT_EQ(Painter()->ScalePercent(), 150);
    EXPECT_EQ(DumpedScale(), 150);
}

TEST_F(InterfaceScaleTest, AnUnreadableSettingsFileIsNeverWrittenOver) {
    // A damaged file that cannot be set aside (a folder stands where its set-aside copy would
    // go) stays as it was, and the scale still works for this game.
    fs::create_directories(SettingsPath().parent_path());
    std::ofstream(SettingsPath()) << "{\"version\":1,\"interfaceScale\":\"big\"}";
    fs::create_directories(SettingsPath().string() + ".bad/keep");
    Start();
    StartPlay(5);
    Step();
    PressWithCtrl(HGE_KEY_PLUS);
    EXPECT_EQ(Painter()->ScalePercent(), 125);
    EXPECT_EQ(ReadAll(SettingsPath()), "{\"version\":1,\"interfaceScale\":\"big\"}");
}

TEST_F(InterfaceScaleTest, TheKeyCardScrollsToItsLastRowWhenItDoesNotFit) {
    // At 150 % the card is taller than the room between the header and the footer: it shows
    // the rows that fit, and the wheel brings the last ones into view, never past them.
    KeepInterfaceScale(150);
    // The wheel turns from the script, as a player's hand would between frames.
    Start(1, "60 mouse 480 480\n61 key F1 down\n62 key F1 up\n70 wheel -20\n");
    StartPlay(5);
    const auto stepTo = [this](long long frame) {
        while (engine->System_GetFrameCount() < frame - 1) {
            Step();
        }
    };
    const char* firstRow = "New population";
    const char* lastRow = "Save the statistics as CSV in the state folder";
    stepTo(65);
    std::vector<ScreenText> texts = StepReadingText();
    EXPECT_NE(FindText(texts, firstRow), nullptr);
    EXPECT_EQ(FindText(texts, lastRow), nullptr);
    stepTo(72);
    texts = StepReadingText();
    EXPECT_EQ(FindText(texts, firstRow), nullptr);
    EXPECT_NE(FindText(texts, lastRow), nullptr);
    EXPECT_NE(FindText(texts, "Keys"), nullptr);
    // Back at 100 % every row shows at once.
    PressWithCtrl('0');
    texts = StepReadingText();
    EXPECT_NE(FindText(texts, firstRow), nullptr);
    EXPECT_NE(FindText(texts, lastRow), nullptr);
}

// The status under the counter stays readable with any panel open: where the panel reaches up
// beside the counter (the stable's corner; every panel at the larger scales) it is drawn over
// it, after every backdrop of the frame that lies there, from the frame that opens the panel
// on; elsewhere it keeps its place below the panel.
TEST_F(InterfaceScaleTest, TheStatusIsNeverHiddenByAnOpenPanel) {
    for (const int percent : {100, 150}) {
        for (const int key :
             {static_cast<int>(HGE_KEY_TAB), static_cast<int>(HGE_KEY_F1), static_cast<int>('G')}) {
            SCOPED_TRACE(std::to_string(percent) + "%, key " + std::to_string(key));
            KeepInterfaceScale(percent);
            Start();
            StartPlay(5);
            Step();
            MouseTo(-50.0f, -50.0f);
            for (int i = 0; i < 3; ++i) {
                Press(HGE_KEY_PLUS);
                Step(2);
            }
            Press('P');
            const std::string shown = TimeTagText(true, timeControl.Speed());
            // The frame that opens the panel, whose first drawing may move it (the graphs keep
            // below the status at the larger scales).
            Hold(key);
            const std::vector<hgeDrawCall> calls = StepRecorded();
            Release(key);
            ASSERT_NE(Overlays().Open(), nullptr);
            const std::vector<ScreenText> all = reader.Read(calls);
            const ScreenText* status = FindText(all, shown);
            ASSERT_NE(status, nullptr) << shown;
            // The last backdrop drawn over the status's place comes before a status.
            std::size_t lastOver = 0;
            for (std::size_t i = 0; i < calls.size(); ++i) {
                const hgeDrawCall& call = calls[i];
                if (call.kind == hgeDrawCall::Kind::Quad && call.quad.tex == 0 &&
                    call.quad.v[0].col == PanelStyle::kBackdrop &&
                    call.quad.v[0].x < status->right && call.quad.v[1].x > status->left &&
                    call.quad.v[0].y < status->top + 10.0f && call.quad.v[2].y > status->top) {
                    lastOver = i;
                }
            }
            const std::vector<ScreenText> after = reader.Read(std::vector<hgeDrawCall>(
                calls.begin() + static_cast<std::ptrdiff_t>(lastOver), calls.end()));
            EXPECT_NE(FindText(after, shown), nullptr) << "a panel hides the status";
            Finish();
        }
    }
}

// Every panel drawn at each scale stays inside the playfield's band between the header's
// counter and the footer's links: its drawing starts with its backdrop, and no quad corner or
// line end of it leaves the band.
struct FitCase {
    const char* name;
    // Sets the field up and opens the panel.
    std::function<void(InterfaceScaleTest&)> open;
};

class PanelFit : public InterfaceScaleTest,
                 public ::testing::WithParamInterface<std::tuple<FitCase, int>> {
  public:
    using GameTest::Bodies;
    using GameTest::Breed;
    using GameTest::Hold;
    using GameTest::MouseTo;
    using GameTest::Press;
    using GameTest::Release;
    using GameTest::StartPlay;
    using GameTest::Step;
};

TEST_P(PanelFit, StaysBetweenTheHeaderAndTheFooter) {
    const auto& [fit, percent] = GetParam();
    KeepInterfaceScale(percent);
    // The first-run hint is a line above the footer's links, not a panel.
    KeepFirstRunHintDone();
    Start();
    StartPlay(40);
    Step();
    fit.open(*this);
    ASSERT_EQ(Painter()->ScalePercent(), percent);
    const std::vector<hgeDrawCall> calls = StepRecorded();
    std::size_t first = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == hgeDrawCall::Kind::Quad && calls[i].quad.tex == 0 &&
            calls[i].quad.v[0].col == PanelStyle::kBackdrop) {
            first = i;
            break;
        }
    }
    ASSERT_LT(first, calls.size()) << "no panel drawn";
    const float top = PanelStyle::kClearTop - 0.5f;
    const float bottom = static_cast<float>(screenHeight) - PanelStyle::kClearBottom + 0.5f;
    const float right = static_cast<float>(screenWidth) + 0.5f;
    int outside = 0;
    for (std::size_t i = first; i < calls.size(); ++i) {
        const hgeDrawCall& call = calls[i];
        std::vector<std::pair<float, float>> points;
        if (call.kind == hgeDrawCall::Kind::Quad) {
            for (const hgeVertex& v : call.quad.v) {
                points.emplace_back(v.x, v.y);
            }
        } else if (call.kind == hgeDrawCall::Kind::Line) {
            points = {{call.x1, call.y1}, {call.x2, call.y2}};
        }
        for (const auto& [x, y] : points) {
            if (x < -0.5f || x > right || y < top || y > bottom) {
                if (++outside <= 3) {
                    ADD_FAILURE() << fit.name << " at " << percent << "%: a point at (" << x << ", "
                                  << y << ")";
                }
            }
        }
    }
    EXPECT_EQ(outside, 0);

    // No text reaches a border: every line the panel prints keeps at least half the padding
    // inside the backdrops it lies on.
    float panelLeft = static_cast<float>(screenWidth);
    float panelRight = 0.0f;
    for (std::size_t i = first; i < calls.size(); ++i) {
        const hgeDrawCall& call = calls[i];
        if (call.kind == hgeDrawCall::Kind::Quad && call.quad.tex == 0 &&
            call.quad.v[0].col == PanelStyle::kBackdrop) {
            panelLeft = std::min(panelLeft, call.quad.v[0].x);
            panelRight = std::max(panelRight, call.quad.v[1].x);
        }
    }
    const std::vector<hgeDrawCall> panel(calls.begin() + static_cast<std::ptrdiff_t>(first),
                                         calls.end());
    const std::vector<ScreenText> texts = reader.Read(panel);
    EXPECT_FALSE(texts.empty()) << fit.name << ": no text read";
    for (const ScreenText& text : texts) {
        EXPECT_GE(text.left, panelLeft + 4.0f)
            << fit.name << " at " << percent << "%: " << text.text;
        EXPECT_LE(text.right, panelRight - 4.0f)
            << fit.name << " at " << percent << "%: " << text.text;
    }
}

void OpenWithKey(InterfaceScaleTest& test, int key) {
    auto& fit = static_cast<PanelFit&>(test);
    fit.MouseTo(-50.0f, -50.0f);
    fit.Press(key);
    fit.Step();
}

const FitCase kFitCases[] = {
    {"keys", [](InterfaceScaleTest& t) { OpenWithKey(t, HGE_KEY_F1); }},
    {"stable", [](InterfaceScaleTest& t) { OpenWithKey(t, HGE_KEY_TAB); }},
    {"stable_note",
     [](InterfaceScaleTest& t) {
         // The note of the lowest row in view: under the row while the panel has room for it,
         // over the row when not.
         OpenWithKey(t, HGE_KEY_TAB);
         auto& fit = static_cast<PanelFit&>(t);
         const float scale = static_cast<float>(Painter()->ScalePercent()) / 100.0f;
         const int rows =
             std::min(40, static_cast<int>((StablePanel::kTop + StablePanel::kHeight / scale -
                                            PanelStyle::kPadding - StablePanel::kRowsTop) /
                                           StablePanel::kRowHeight));
         const float right = StablePanel::kLeft + StablePanel::kWidth;
         const float rowY =
             StablePanel::kRowsTop + (static_cast<float>(rows) - 0.5f) * StablePanel::kRowHeight;
         fit.MouseTo(right + (StablePanel::kLeft + 200.0f - right) * scale,
                     StablePanel::kTop + (rowY - StablePanel::kTop) * scale);
         fit.Step();
         ASSERT_NE(StateDumpJson().find("\"limit\":\""), std::string::npos);
     }},
    {"graphs", [](InterfaceScaleTest& t) { OpenWithKey(t, 'G'); }},
    // The goals fill the playfield already, so they keep their size at every scale.
    {"goals", [](InterfaceScaleTest& t) { OpenWithKey(t, 'O'); }},
    {"saves",
     [](InterfaceScaleTest& t) {
         // Two saves of this game's line, then F9 lists them.
         auto& fit = static_cast<PanelFit&>(t);
         OpenWithKey(t, HGE_KEY_F5);
         fit.Step(30);
         OpenWithKey(t, HGE_KEY_F5);
         fit.Step(30);
         OpenWithKey(t, HGE_KEY_F9);
         ASSERT_STREQ(Overlays().OpenName(), "saves");
     }},
    {"status_and_notice",
     [](InterfaceScaleTest& t) {
         // "Saved 40 bugs" above the start line, and "Paused   Speed 2x" under the counter.
         OpenWithKey(t, HGE_KEY_F5);
         OpenWithKey(t, HGE_KEY_PLUS);
         OpenWithKey(t, 'P');
     }},
    {"inspector",
     [](InterfaceScaleTest& t) {
         auto& fit = static_cast<PanelFit&>(t);
         std::vector<DROM_OBJECT*> bugs = fit.Bodies();
         DROM_OBJECT* child = fit.Breed(bugs[0], bugs[1]);
         ASSERT_NE(child, nullptr);
         DROM_OBJECT* grandchild = fit.Breed(child, bugs[2]);
         ASSERT_NE(grandchild, nullptr);
         fit.MouseTo(grandchild->x, grandchild->y);
         fit.Step();
         fit.Press('I');
         fit.Step();
     }},
};

INSTANTIATE_TEST_SUITE_P(Panels, PanelFit,
                         ::testing::Combine(::testing::ValuesIn(kFitCases),
                                            ::testing::ValuesIn(InterfaceScale::kPercents)),
                         [](const auto& entry) {
                             return std::string(std::get<0>(entry.param).name) + "_" +
                                    std::to_string(std::get<1>(entry.param));
                         });

}  // namespace
