/*
 * Checks the text format that turns script lines into input events tagged with a frame number.
 * Tables of good and bad lines go through InputScript::Parse, and temporary files, a folder and an
 * endless device go through Load. Both report failure by returning false with a message that
 * starts with the file name, and Parse adds the line number. The tests also hold them to all or
 * nothing: after a failure the event list is empty, even when earlier lines were good or the list
 * was filled by a previous call.
 */
#include "engine/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using T = hgeInputEvent::Type;

// The expected event for one line. Letters and digits use their character code as key, mouse
// buttons share the key events under their own codes, and fields that an event does not use are
// expected to be 0.
struct GoodLine {
    const char* text;
    long long frame;
    T type;
    int key;
    float x;
    float y;
};

struct BadLine {
    const char* text;   // preceded by "5 key A down" so that the error sits on line 2
    const char* wrong;  // a piece of the expected message
};

}  // namespace

TEST(InputScript, EveryKindOfLineReadsAsItsEvent) {
    // Besides each kind of event, the lines cover tabs and repeated spaces, trailing comments, a
    // carriage return left by Windows line ends, and the highest frame accepted, 1000000000000.
    const GoodLine cases[] = {
        {"1 key A down", 1, T::KeyDown, 'A', 0, 0},
        {"2 key Z up", 2, T::KeyUp, 'Z', 0, 0},
        {"3 key 0 down", 3, T::KeyDown, '0', 0, 0},
        {"3 key 9 down", 3, T::KeyDown, '9', 0, 0},
        {"4 key SPACE down", 4, T::KeyDown, HGE_KEY_SPACE, 0, 0},
        {"4 key ESCAPE up", 4, T::KeyUp, HGE_KEY_ESCAPE, 0, 0},
        {"4 key ENTER down", 4, T::KeyDown, HGE_KEY_ENTER, 0, 0},
        {"4 key F12 down", 4, T::KeyDown, HGE_KEY_F12, 0, 0},
        {"5 mouse 480 380", 5, T::MouseMove, 0, 480.0f, 380.0f},
        {"\t5   mouse  -1.5 959.75  ", 5, T::MouseMove, 0, -1.5f, 959.75f},
        {"6 button left down", 6, T::KeyDown, HGE_KEY_LBUTTON, 0, 0},
        {"6 button right up # drop the bug", 6, T::KeyUp, HGE_KEY_RBUTTON, 0, 0},
        {"7 pointer leave", 7, T::PointerLeave, 0, 0, 0},
        {"7 pointer enter\r", 7, T::PointerEnter, 0, 0, 0},
        {"8 close", 8, T::Close, 0, 0, 0},
        {"8 close # the window's button", 8, T::Close, 0, 0, 0},
        {"1000000000000 key L down", 1000000000000LL, T::KeyDown, 'L', 0, 0},
    };
    for (const GoodLine& c : cases) {
        InputScript::Events events;
        std::string error;
        // These two checks are fatal because the lines after them read events[0], which must
        // exist.
        ASSERT_TRUE(InputScript::Parse(c.text, "s.txt", events, error)) << c.text << ": " << error;
        ASSERT_EQ(events.size(), 1u) << c.text;
        EXPECT_EQ(events[0].first, c.frame) << c.text;
        EXPECT_EQ(events[0].second.type, c.type) << c.text;
        EXPECT_EQ(events[0].second.key, c.key) << c.text;
        EXPECT_EQ(events[0].second.x, c.x) << c.text;
        EXPECT_EQ(events[0].second.y, c.y) << c.text;
    }
}

TEST(InputScript, MalformedLinesNameTheFileLineAndFault) {
    // The first case fails only because of the line before it: frame 3 follows frame 5.
    // 1000000000001 is one past the highest frame accepted, the longer number does not fit in 64
    // bits, and 1e999 is beyond the range of a double.
    const BadLine cases[] = {
        {"3 key A down", "must not go backwards"},
        {"0 key A down", "frame"},
        {"-5 key A down", "frame"},
        {"+6 key A down", "frame"},
        {"1000000000001 key A down", "frame"},
        {"99999999999999999999999 key A down", "frame"},
        {"5.5 key A down", "frame"},
        {"x key A down", "frame"},
        {"6", "missing event"},
        {"6 jump", "unknown event"},
        {"6 key a down", "unknown key"},
        {"6 key AB down", "unknown key"},
        {"6 key F13 down", "unknown key"},
        {"6 key A", "expected"},
        {"6 key A sideways", "'down' or 'up'"},
        {"6 key A down now", "expected"},
        {"6 mouse 1", "expected"},
        {"6 mouse 1 2 3", "expected"},
        {"6 mouse nan 2", "finite"},
        {"6 mouse 1 inf", "finite"},
        {"6 mouse 1e999 2", "finite"},
        {"6 mouse 1x 2", "finite"},
        {"6 button middle down", "'left' or 'right'"},
        {"6 button left", "expected"},
        {"6 pointer away", "'leave' or 'enter'"},
        {"6 pointer", "expected"},
        {"6 close now", "expected '<frame> close'"},
        {"6 closed", "unknown event"},
    };
    for (const BadLine& c : cases) {
        InputScript::Events events;
        std::string error;
        const std::string text = std::string("5 key A down\n") + c.text + "\n6 key A up\n";
        EXPECT_FALSE(InputScript::Parse(text, "run.txt", events, error)) << c.text;
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(error.rfind("run.txt:2: ", 0), 0u) << c.text << " -> " << error;
        EXPECT_NE(error.find(c.wrong), std::string::npos) << c.text << " -> " << error;
        EXPECT_TRUE(events.empty()) << c.text;
    }
}

TEST(InputScript, CommentsAndBlankLinesAreSkippedAndLinesCounted) {
    const std::string text =
        "# a drag from one bug to another\n"
        "\n"
        "   \t\n"
        "10 mouse 100 200\n"
        "10 button left down   # grab\r\n"
        "10 mouse 150 200\n"
        "12 button left up\n"
        "12 pointer";
    InputScript::Events events;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, "drag.txt", events, error));
    EXPECT_EQ(error.rfind("drag.txt:8: ", 0), 0u) << error;

    // Cutting off the faulty last line leaves four events. Three of them share frame 10, so equal
    // frame numbers are allowed and keep their order in the script.
    ASSERT_TRUE(
        InputScript::Parse(text.substr(0, text.rfind("12 pointer")), "drag.txt", events, error))
        << error;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].first, 10);
    EXPECT_EQ(events[1].second.type, T::KeyDown);
    EXPECT_EQ(events[2].second.x, 150.0f);
    EXPECT_EQ(events[3].first, 12);

    // events still holds the four from above, so an empty script must succeed and also clear the
    // list.
    EXPECT_TRUE(InputScript::Parse("", "empty.txt", events, error));
    EXPECT_TRUE(events.empty());
}

TEST(InputScript, LoadReadsAFileAndReportsAMissingOne) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "zema_input_script_test.txt";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // Load opens it.
    std::ofstream(path) << "1 key N down\n2 key N up\n";
    InputScript::Events events;
    std::string error;
    EXPECT_TRUE(InputScript::Load(path.string(), events, error)) << error;
    EXPECT_EQ(events.size(), 2u);
    std::filesystem::remove(path);

    // The same path, now removed, serves as the missing file, and the two events loaded before
    // must be gone.
    EXPECT_FALSE(InputScript::Load(path.string(), events, error));
    EXPECT_EQ(error.rfind(path.string() + ": ", 0), 0u) << error;
    EXPECT_TRUE(events.empty());

    // A folder opens like a file but fails on the first read, which the standard library
    // reports by throwing; it must be an ordinary error, not the end of the game.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "zema_input_script_test_folder";
    // Does not fail if a folder from an interrupted run is still there.
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(InputScript::Load(folder.string(), events, error));
    EXPECT_EQ(error, folder.string() + ": cannot read the input script");
    EXPECT_TRUE(events.empty());
    std::filesystem::remove(folder);
}

// What a script says back is escaped and short: a crafted word cannot drive the terminal or
// flood it, and the file name is treated the same way.
TEST(InputScript, ErrorsQuoteTheScriptEscaped) {
    struct Case {
        std::string text;
        std::string quoted;  // must appear in the error
    };
    // Control bytes and bytes outside ASCII come back as \x and two capital hex digits. The word
    // of 100 letters is cut to 40, followed by an ellipsis, which is the three bytes E2 80 A6 in
    // UTF-8.
    const Case cases[] = {
        {"6 key \x1b[31mN down", "unknown key '\\x1B[31mN'"},
        {"6 jump\x07", "unknown event 'jump\\x07'"},
        {"6 key N \xff\xfe", "found '\\xFF\\xFE'"},
        {"6 key " + std::string(100, 'Q') + " down",
         "unknown key '" + std::string(40, 'Q') + "\xE2\x80\xA6'"},
    };
    for (const Case& c : cases) {
        InputScript::Events events;
        std::string error;
        EXPECT_FALSE(
            InputScript::Parse("5 key A down\n" + c.text + "\n", "run\x1b.txt", events, error));
        EXPECT_EQ(error.rfind("run\\x1B.txt:2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.quoted), std::string::npos) << error;
    }
}

TEST(InputScript, ByteOrderMarkIsSkippedAndLongLinesRefused) {
    InputScript::Events events;
    std::string error;
    EXPECT_TRUE(
        InputScript::Parse("\xEF\xBB\xBF"
                           "1 key N down\n",
                           "bom.txt", events, error))
        << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, 1);

    // The "# " makes this line two characters longer than the limit, and it shows that the limit
    // holds for comments too, though they are otherwise skipped.
    const std::string longComment = "# " + std::string(InputScript::kMaxLineLength, 'x');
    EXPECT_FALSE(
        InputScript::Parse("1 key N down\n" + longComment + "\n", "long.txt", events, error));
    EXPECT_EQ(error, "long.txt:2: line longer than 65536 characters");
    EXPECT_TRUE(events.empty());
}

// Endless or huge files stop at the cap instead of filling the memory.
TEST(InputScript, LoadStopsAtTheSizeCap) {
    InputScript::Events events;
    std::string error;
    // This device never reports an end of file, so only a limit on the bytes read can stop the
    // load.
    EXPECT_FALSE(InputScript::Load("/dev/zero", events, error));
    EXPECT_EQ(error, "/dev/zero: the input script is larger than 64 MiB");

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "zema_input_script_sparse.txt";
    std::ofstream(path) << "1 key N down\n";
    // Growing the file fills it with zero bytes up to one past the cap, the smallest size that
    // must be refused, without writing 64 MiB of data from the test.
    std::filesystem::resize_file(path, InputScript::kMaxSize + 1);
    EXPECT_FALSE(InputScript::Load(path.string(), events, error));
    EXPECT_EQ(error, path.string() + ": the input script is larger than 64 MiB");
    std::filesystem::remove(path);
}
