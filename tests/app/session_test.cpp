// Whole games in one process: a second game starts like the first, and a seed with an input
// script replays the same game, state and picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_globals.h"
#include "app/state_dump.h"
#include "tests/app/game_fixture.h"

namespace {

// The intro cut short, a drag across the field, labels, a race, a new population, a stone
// race and hovering over the footer.
constexpr const char* kScript =
    "2 key N down\n3 key N up\n"
    "10 mouse 300 300\n12 button left down\n14 mouse 500 420\n30 mouse 620 500\n"
    "40 button left up\n45 mouse 480 480\n"
    "50 key L down\n52 key L up\n"
    "70 key R down\n71 key R up\n"
    "200 key N down\n201 key N up\n"
    "230 key W down\n231 key W up\n"
    "300 mouse 480 950\n";

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::uint32_t> Frame() {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    engine->Gfx_ReadFrame(pixels, &width, &height);
    return pixels;
}

}  // namespace

using SessionTest = GameTest;

TEST_F(SessionTest, SameSeedAndScriptReplayTheSameGame) {
    struct Outcome {
        std::string dump;
        std::string screenshot;
    };
    auto play = [this](std::uint64_t seed, const std::string& name) {
        options.dumpPath = (scratch / (name + ".json")).string();
        options.screenshotPath = (scratch / (name + ".png")).string();
        Start(seed, kScript);
        Step(320);
        EXPECT_EQ(Finish(), 0);
        return Outcome{ReadAll(options.dumpPath), ReadAll(options.screenshotPath)};
    };
    const Outcome first = play(7, "first");
    const Outcome second = play(7, "second");
    const Outcome otherSeed = play(8, "other");
    ASSERT_FALSE(first.dump.empty());
    ASSERT_FALSE(first.screenshot.empty());
    EXPECT_NE(first.dump.find("\"bugCount\":5,"), std::string::npos) << first.dump;
    EXPECT_NE(first.dump.find("\"raceState\":2,"), std::string::npos) << first.dump;
    EXPECT_EQ(first.dump, second.dump);
    EXPECT_TRUE(first.screenshot == second.screenshot) << "the screenshots differ";
    EXPECT_NE(first.dump, otherSeed.dump) << "the seed made no difference";
}

// Everything one game leaves behind (messages, launches, counts, held keys, the fade speed)
// is gone when the next one starts.
TEST_F(SessionTest, ASecondGameStartsAsFreshAsTheFirst) {
    Start(1, "5 key A down\n6 key A up\n");  // a fast fade
    const std::string freshDump = StateDumpJson();
    Step();
    const std::vector<std::uint32_t> freshFrame = Frame();
    Step(5);
    ASSERT_EQ(logoFadeStep, 0.1f);

    StartPlay(31);
    Hold('W');
    MouseTo(10.0f, 950.0f);
    Hold(HGE_KEY_LBUTTON);
    Step(2);  // refused stone race, and a link on the next turn
    Release('W');
    Step(18);
    Hold('L');
    Step(18);
    ASSERT_FALSE(shownMessages.empty());
    ASSERT_FALSE(launchedCommands.empty());
    ASSERT_EQ(bugWorld.showLabels, 1);
    EXPECT_EQ(Finish(), 0);

    options = GameOptions{};
    Start();
    EXPECT_EQ(StateDumpJson(), freshDump);
    EXPECT_TRUE(engine->System_GetMessages().empty());
    EXPECT_TRUE(engine->System_GetLaunches().empty());
    EXPECT_EQ(logoFadeStep, 0.001f);
    Step();
    EXPECT_TRUE(Frame() == freshFrame) << "the first frame of the second game looks different";
    Step(30);
    EXPECT_EQ(bugWorld.showLabels, 0) << "a key of the last game is still held";
    EXPECT_TRUE(launchedCommands.empty());
    EXPECT_EQ(LogoAlpha(), 255);
}
