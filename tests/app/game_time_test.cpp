// The game's time under the player's hand: speed k runs k game frames per shown frame and ends
// where 1x would after k times as many frames; a pause stops everything and leaves no trace;
// the keys, the tags under the counter and the screenshot keep working while time is stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/additions.h"
#include "app/game_globals.h"
#include "app/game_time.h"
#include "app/state_dump.h"
#include "stable/race_tracker.h"
#include "tests/app/game_fixture.h"
#include "ui/overlay_switcher.h"
#include "ui/panel_painter.h"

namespace {

// A field of the dump's top level, which comes before any bug's fields of the same name.
std::string TopField(const std::string& dump, const std::string& key) {
    const std::string quoted = "\"" + key + "\":";
    const std::size_t at = dump.find(quoted);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t end = dump.find_first_of(",}", at);
    return dump.substr(at + quoted.size(), end - at - quoted.size());
}

// The dump without the given top-level fields (a number, or an object with all it holds).
std::string Without(std::string dump, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const std::size_t at = dump.find("\"" + key + "\":");
        if (at == std::string::npos) {
            continue;
        }
        std::size_t end = at + key.size() + 3;
        if (end < dump.size() && dump[end] == '{') {
            // The object's end: braces counted, none of them inside a string.
            int depth = 0;
            bool inString = false;
            for (; end < dump.size(); ++end) {
                const char c = dump[end];
                if (inString) {
                    if (c == '\\') {
                        ++end;
                    } else if (c == '"') {
                        inString = false;
                    }
                } else if (c == '"') {
                    inString = true;
                } else if (c == '{') {
                    ++depth;
                } else if (c == '}' && --depth == 0) {
                    ++end;
                    break;
                }
            }
        } else {
            end = dump.find_first_of(",}", at);
        }
        // Take a comma with it: the one after, or the one before when it was the last field.
        if (end < dump.size() && dump[end] == ',') {
            dump.erase(at, end + 1 - at);
        } else if (at > 0 && dump[at - 1] == ',') {
            dump.erase(at - 1, end - (at - 1));
        } else {
            dump.erase(at, end - at);
        }
    }
    return dump;
}

// Input given in frames of game time (each one 1 more than a multiple of 8, so that every speed
// sees it at the start of a shown frame): the intro, races with R, labels, an endurance race
// held with E, a rolling-stone race and the mouse sweeping over the bugs.
const std::vector<std::pair<long long, std::string>> kGameInput = {
    {465, "key R down"},     {545, "key R up"},    {609, "key L down"},  {617, "key L up"},
    {641, "mouse 480 500"},  {705, "key E down"},  {1001, "key E up"},   {1009, "mouse 200 700"},
    {1105, "key W down"},    {1113, "key W up"},   {1297, "key W down"}, {1305, "key W up"},
    {1313, "mouse 640 300"}, {1401, "key R down"}, {1561, "key R up"},   {1569, "mouse 100 100"},
};
constexpr long long kGameFrames = 1600;

// The input above for a run at `speed`: game frame g becomes shown frame (g - 1) / speed + 1.
std::string ScriptAt(int speed) {
    std::ostringstream script;
    for (const auto& [frame, event] : kGameInput) {
        script << (frame - 1) / speed + 1 << ' ' << event << '\n';
    }
    return script.str();
}

using GameTimeTest = GameTest;

TEST_F(GameTimeTest, SpeedKForFShownFramesEndsWhere1xEndsAfterKTimesF) {
    Start(11, ScriptAt(1));
    Step(static_cast<int>(kGameFrames));
    const std::string normal = StateDumpJson();
    Finish();
    ASSERT_EQ(TopField(normal, "gameFrames"), "1600");
    // The run must have done something worth comparing.
    ASSERT_EQ(TopField(normal, "bugCount"), "5");
    ASSERT_NE(populationStats.Samplings(), 0);

    for (const int speed : {2, 4, 8}) {
        SCOPED_TRACE(speed);
        Start(11, ScriptAt(speed));
        timeControl.SetSpeed(speed);
        Step(static_cast<int>(kGameFrames / speed));
        const std::string fast = StateDumpJson();
        Finish();
        EXPECT_EQ(TopField(fast, "frame"), std::to_string(kGameFrames / speed));
        EXPECT_EQ(TopField(fast, "speed"), std::to_string(speed));
        // The sound plays in shown time (960 samples and one coalescing per shown frame), so
        // the audio part differs by nature between speeds.
        EXPECT_EQ(Without(fast, {"frame", "speed", "audio"}),
                  Without(normal, {"frame", "speed", "audio"}));
    }
}

// A pause after the intro, during which the mouse moves and R is pressed and let go: the run
// ends in the state of the same run without the pause, whose later input comes that much
// earlier.
TEST_F(GameTimeTest, APauseStopsEverythingAndLeavesNoTrace) {
    constexpr int kPause = 40;
    const std::string before = "1 key N down\n3 key N up\n20 key R down\n30 key R up\n";
    Start(5, before + "100 key P down\n100 key P up\n" +
                 "110 mouse 480 480\n112 key R down\n113 key R up\n" +
                 "140 key SPACE down\n141 key SPACE up\n" + "150 key L down\n152 key L up\n");
    Step(100);
    const std::string atPause = StateDumpJson();
    EXPECT_EQ(TopField(atPause, "paused"), "true");
    Step(39);
    EXPECT_EQ(Without(StateDumpJson(), {"frame"}), Without(atPause, {"frame"}));
    Step(61);
    const std::string paused = StateDumpJson();
    Finish();
    EXPECT_EQ(TopField(paused, "paused"), "false");
    EXPECT_EQ(TopField(paused, "gameFrames"), std::to_string(200 - kPause));

    Start(5, before + "100 mouse 480 480\n110 key L down\n112 key L up\n");
    Step(200 - kPause);
    const std::string plain = StateDumpJson();
    EXPECT_EQ(Without(paused, {"frame"}), Without(plain, {"frame"}));
}

// While the logo is up every key hurries the intro on, the pause keys too; the pause itself
// waits for play.
TEST_F(GameTimeTest, ThePauseKeysOnlyHurryTheIntro) {
    Start(1, "10 key P down\n11 key P up\n");
    Step(11);
    EXPECT_FALSE(timeControl.Paused());
    EXPECT_EQ(LogoAlpha(), 229);
    EXPECT_EQ(engine->System_GetGameFrameCount(), 11);
}

TEST_F(GameTimeTest, TagsUnderTheCounterSayPauseAndSpeed) {
    Start(3,
          "1 key N down\n3 key N up\n"
          "10 key PLUS down\n11 key PLUS up\n12 key PLUS down\n13 key PLUS up\n"
          "20 key P down\n21 key P up\n30 key P down\n31 key P up\n"
          "40 key MINUS down\n41 key MINUS up\n42 key MINUS down\n43 key MINUS up\n");
    struct Expected {
        int frame;
        const char* tag;  // empty: no tag
    };
    const Expected table[] = {
        {9, ""}, {15, "Speed 4x"}, {25, "Paused   Speed 4x"}, {35, "Speed 4x"}, {45, ""},
    };
    const ScreenText* counter = nullptr;
    for (const Expected& e : table) {
        SCOPED_TRACE(e.frame);
        Step(e.frame - 1 - static_cast<int>(engine->System_GetFrameCount()));
        const std::vector<ScreenText> texts = StepReadingText();
        counter = FindText(texts, "Bugs 5");
        ASSERT_NE(counter, nullptr);
        const float counterBottom = counter->top + counter->font->GetHeight();
        std::vector<std::string> below;
        for (const ScreenText& text : texts) {
            if (text.font == Painter()->BodyFont() && text.top >= counterBottom &&
                text.top < counterBottom + 20.0f) {
                below.push_back(text.text);
            }
        }
        if (e.tag[0] == '\0') {
            EXPECT_TRUE(below.empty());
        } else {
            EXPECT_EQ(below, std::vector<std::string>{e.tag});
        }
    }
}

// F12 saves one screenshot per press, at any speed and while paused.
TEST_F(GameTimeTest, F12SavesOnePictureAPressAtAnySpeedAndWhilePaused) {
    const char* old = std::getenv("XDG_PICTURES_DIR");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_PICTURES_DIR", scratch.Path().c_str(), 1);
    Start(3,
          "1 key N down\n3 key N up\n10 key F12 down\n11 key F12 up\n"
          "20 key P down\n21 key P up\n30 key F12 down\n31 key F12 up\n");
    timeControl.SetSpeed(8);
    Step(40);
    Finish();
    std::ifstream log(scratch / "state" / "zemabugs" / "zemabugs.log");
    int saves = 0;
    for (std::string line; std::getline(log, line);) {
        saves += line.find("Screenshot saved to") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(saves, 2);
    if (saved) {
        setenv("XDG_PICTURES_DIR", saved->c_str(), 1);
    } else {
        unsetenv("XDG_PICTURES_DIR");
    }
}

}  // namespace

namespace {

// The number after `"key":` following `from` in a dump's text.
double NumberAfter(const std::string& text, std::size_t from, const std::string& key) {
    const std::size_t at = text.find("\"" + key + "\":", from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << key;
        return 0.0;
    }
    return std::strtod(text.c_str() + at + key.size() + 3, nullptr);
}

std::vector<std::string> CsvCells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) {
        cells.push_back(cell);
    }
    return cells;
}

// A played run with --stats and --dump: the table has a row per sample of the dump, and its last
// row is the dump's last sample; the races file sits beside it.
TEST_F(GameTimeTest, TheStatisticsTableAgreesWithTheDump) {
    options.statsPath = (scratch / "stats.csv").string();
    options.dumpPath = (scratch / "dump.json").string();
    Start(9,
          "1 key N down\n3 key N up\n5 key PLUS down\n6 key PLUS up\n"
          "40 key R down\n200 key R up\n");
    Step(300);
    ASSERT_EQ(Finish(), 0);
    std::ifstream dumpFile(options.dumpPath);
    const std::string dump((std::istreambuf_iterator<char>(dumpFile)),
                           std::istreambuf_iterator<char>());
    std::ifstream csv(options.statsPath);
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) {
        lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 2u);
    const std::vector<std::string> header = CsvCells(lines.front());
    EXPECT_EQ(header.front(), "time_s");
    EXPECT_EQ(header.back(), "life_span_max_s");
    EXPECT_EQ(header.size(), 16u);

    const std::size_t stats = dump.find("\"stats\":");
    ASSERT_NE(stats, std::string::npos);
    EXPECT_EQ(static_cast<double>(lines.size() - 1), NumberAfter(dump, stats, "samples"));
    const std::size_t last = dump.find("\"last\":", stats);
    const std::vector<std::string> row = CsvCells(lines.back());
    ASSERT_EQ(row.size(), header.size());
    auto cell = [&](const std::string& name) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i] == name) {
                return std::strtod(row[i].c_str(), nullptr);
            }
        }
        ADD_FAILURE() << "no column " << name;
        return 0.0;
    };
    EXPECT_DOUBLE_EQ(cell("time_s"), NumberAfter(dump, last, "frame") / 50);
    EXPECT_DOUBLE_EQ(cell("last_s"), NumberAfter(dump, last, "lastFrame") / 50);
    EXPECT_DOUBLE_EQ(cell("bugs"), NumberAfter(dump, last, "bugs"));
    EXPECT_DOUBLE_EQ(cell("max_generation"), NumberAfter(dump, last, "maxGeneration"));
    for (const char* trait :
         {"acceleration", "max_speed", "stamina", "regeneration", "life_span"}) {
        SCOPED_TRACE(trait);
        const std::size_t at = dump.find(std::string("\"") + trait + "\":", last);
        double mean = 0.0;
        double max = 0.0;
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i].rfind(std::string(trait) + "_mean_", 0) == 0) {
                mean = std::strtod(row[i].c_str(), nullptr);
            }
            if (header[i].rfind(std::string(trait) + "_max_", 0) == 0) {
                max = std::strtod(row[i].c_str(), nullptr);
            }
        }
        EXPECT_NEAR(mean, NumberAfter(dump, at, "mean"), 1e-8 * std::abs(mean));
        EXPECT_NEAR(max, NumberAfter(dump, at, "max"), 1e-8 * std::abs(max));
    }
    std::ifstream races(scratch / "stats-races.csv");
    std::string racesHeader;
    std::getline(races, racesHeader);
    EXPECT_EQ(racesHeader, "end_s,kind,winning_time_s");
}

}  // namespace

namespace {

// G opens the graphs over the finished screen, within the panel (clear of the counter and the
// footer), with every chart's title and unit and the latest values of the series; a held G
// toggles once, and Escape closes the panel.
TEST_F(GameTimeTest, GraphsShowEverySeriesWithItsLatestValues) {
    Start(4,
          "1 key N down\n3 key N up\n5 key PLUS down\n6 key PLUS up\n"
          "300 key G down\n305 key G up\n315 key ESCAPE down\n316 key ESCAPE up\n");
    Step(299);
    ASSERT_EQ(Overlays().OpenName(), nullptr);
    ASSERT_FALSE(populationStats.Empty());
    Step(3);
    EXPECT_STREQ(Overlays().OpenName(), "graphs");
    EXPECT_EQ(TopField(StateDumpJson(), "overlay"), "\"graphs\"");
    Step(10);
    EXPECT_STREQ(Overlays().OpenName(), "graphs");

    std::vector<hgeDrawCall> calls = StepRecorded();
    const PopulationSample& last = populationStats.Last();
    // The overlay comes after the footer's last text; from its backdrop on, everything lies on
    // the panel.
    std::size_t backdrop = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == hgeDrawCall::Kind::Quad && calls[i].quad.tex == 0 &&
            calls[i].quad.v[0].x == 16.0f && calls[i].quad.v[0].y == 46.0f) {
            backdrop = i;
        }
    }
    ASSERT_LT(backdrop, calls.size());
    for (std::size_t i = backdrop; i < calls.size(); ++i) {
        const hgeDrawCall& call = calls[i];
        if (call.kind == hgeDrawCall::Kind::Line) {
            ASSERT_GE(std::min(call.x1, call.x2), 16.0f);
            ASSERT_LE(std::max(call.x1, call.x2), 944.0f);
            ASSERT_GE(std::min(call.y1, call.y2), 46.0f);
            ASSERT_LE(std::max(call.y1, call.y2), 930.0f);
        } else if (call.kind == hgeDrawCall::Kind::Quad) {
            for (const hgeVertex& v : call.quad.v) {
                ASSERT_GE(v.x, 16.0f);
                ASSERT_LE(v.x, 944.0f);
                ASSERT_GE(v.y, 46.0f);
                ASSERT_LE(v.y, 930.0f);
            }
        }
    }
    const std::vector<ScreenText> texts = reader.Read(std::vector<hgeDrawCall>(
        calls.begin() + static_cast<std::ptrdiff_t>(backdrop), calls.end()));
    for (const char* wanted :
         {"Bugs", "Highest generation", "Acceleration", "Max. speed", "Stamina", "Regeneration",
          "Life span", "Winning time", "no races yet"}) {
        EXPECT_NE(FindText(texts, wanted), nullptr) << wanted;
    }
    // Units stand beside the top value of their axis.
    for (const char* unit : {"px/s^2", "px/s", "points", "points/s", "m:ss", "gen."}) {
        bool found = false;
        for (const ScreenText& text : texts) {
            found = found || (text.text.size() >= std::string_view(unit).size() &&
                              text.text.compare(text.text.size() - std::string_view(unit).size(),
                                                std::string::npos, unit) == 0);
        }
        EXPECT_TRUE(found) << unit;
    }
    char latest[64];
    std::snprintf(latest, sizeof latest, "now %.4g", last.bugs);
    EXPECT_NE(FindText(texts, latest), nullptr) << latest;
    // Max. speed, sampled in px/s, in whole px/s as every panel writes it, each value after
    // a stroke of its line's colour.
    std::snprintf(latest, sizeof latest, "mean %.0f", last.traits[1].mean);
    EXPECT_NE(FindText(texts, latest), nullptr) << latest;
    std::snprintf(latest, sizeof latest, "max %.0f", last.traits[1].max);
    EXPECT_NE(FindText(texts, latest), nullptr) << latest;

    Step(2);
    EXPECT_EQ(Overlays().OpenName(), nullptr);
    EXPECT_EQ(TopField(StateDumpJson(), "overlay"), "null");
}

}  // namespace

namespace {

// Races finished at 4x are kept with their kind and winning time in game seconds; while paused
// the key card (F1) still opens, and Ctrl+S writes both tables into the state folder with a
// notice naming the first.
TEST_F(GameTimeTest, RacesReachTheStatisticsAndCtrlSSavesThemWhilePaused) {
    Start(2,
          "1 key N down\n3 key N up\n5 key PLUS down\n6 key PLUS up\n7 key PLUS down\n"
          "8 key PLUS up\n20 key R down\n21 key R up\n"
          "400 key P down\n401 key P up\n405 key F1 down\n406 key F1 up\n"
          "410 key LCTRL down\n411 key S down\n412 key S up\n413 key LCTRL up\n");
    Step(399);
    ASSERT_FALSE(populationStats.Races().empty());
    const RaceTime& race = populationStats.Races().front();
    EXPECT_EQ(race.kind, "plain");
    ASSERT_TRUE(Races().Last().has_value());
    EXPECT_DOUBLE_EQ(race.winningSeconds, Races().Last()->time);
    EXPECT_EQ(populationStats.Races().size(), 1u);
    EXPECT_GT(race.winningSeconds, 0.0);

    Step(10);
    EXPECT_TRUE(timeControl.Paused());
    EXPECT_STREQ(Overlays().OpenName(), "keys");
    const long long gameFrames = engine->System_GetGameFrameCount();
    Step(5);
    EXPECT_EQ(engine->System_GetGameFrameCount(), gameFrames);
    const std::filesystem::path saved = scratch / "state" / "zemabugs" / "zemabugs-stats.csv";
    ASSERT_TRUE(std::filesystem::exists(saved));
    EXPECT_TRUE(
        std::filesystem::exists(scratch / "state" / "zemabugs" / "zemabugs-stats-races.csv"));
    EXPECT_EQ(TopField(StateDumpJson(), "notice"),
              "\"Statistics saved to " + saved.string() + "\"");
}

}  // namespace
