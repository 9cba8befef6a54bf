/*
 * Feeds argument lists to ParseCommandLine and checks the result it returns together with the
 * options, output and error text it fills in. Each test goes through Parse, which gathers all four
 * in one value, and looks at the result first, because that says which of the others matter: the
 * options for Run, the output for ExitOk, the error for UsageError. Refused input and genome codes
 * are checked from tables, where a new case is one more row.
 */
#include "app/game_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"

namespace {

struct Parsed {
    CommandLineResult result;
    GameOptions options;
    std::string out;
    std::string error;
};

// Puts the program name in front, as argv[0], so callers list options only. The list is taken by
// value, so a table row passed in stays as it was. No null follows the last pointer, so the count
// is the only end the parser is given.
Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zemabugs");
    Parsed parsed;
    parsed.result = ParseCommandLine(static_cast<int>(args.size()), args.data(), parsed.options,
                                     parsed.out, parsed.error);
    return parsed;
}

}  // namespace

TEST(GameOptions, ReadsEveryOption) {
    // --headless has to be in this list: --frames and --autosave are refused without it, as the
    // table of bad arguments shows.
    const Parsed p =
        Parse({"--headless", "--seed", "18446744073709551615", "--frames", "100", "--input",
               "in.txt", "--screenshot", "shot.png", "--dump", "d.json", "--bugs", "1000", "--save",
               "out.json", "--load", "in.json", "--autosave"});
    ASSERT_EQ(p.result, CommandLineResult::Run) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(p.options.seeded);
    // 2^64 - 1 is the largest seed 64 bits hold; reading it through a signed number or a double
    // would not give it back exactly.
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    EXPECT_EQ(p.options.frames, 100);
    EXPECT_EQ(p.options.inputPath, "in.txt");
    EXPECT_EQ(p.options.screenshotPath, "shot.png");
    EXPECT_EQ(p.options.dumpPath, "d.json");
    EXPECT_EQ(p.options.bugs, 1000);
    EXPECT_EQ(p.options.savePath, "out.json");
    EXPECT_EQ(p.options.loadPath, "in.json");
    EXPECT_TRUE(p.options.autosave);
}

TEST(GameOptions, DefaultsMatchAPlainStart) {
    const Parsed p = Parse({});
    ASSERT_EQ(p.result, CommandLineResult::Run);
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.seeded);
    // -1 cannot be mistaken for a given count, since --frames refuses 0 and negative numbers.
    EXPECT_EQ(p.options.frames, -1);
    EXPECT_EQ(p.options.bugs, 5);
    EXPECT_FALSE(p.options.autosave);
}

TEST(GameOptions, HelpAndVersionStopWithoutAnError) {
    const Parsed help = Parse({"--help"});
    EXPECT_EQ(help.result, CommandLineResult::ExitOk);
    for (const char* option :
         {"--seed", "--bugs", "--headless", "--frames", "--input", "--screenshot", "--dump",
          "--version", "--save", "--load", "--code", "--autosave"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.result, CommandLineResult::ExitOk);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the name.
    EXPECT_EQ(version.out.rfind("zemabugs ", 0), 0u);
}

// --version names the libraries as loaded, so a bug report tells which ones the game ran with.
TEST(GameOptions, VersionNamesTheGameAndTheLibrariesItRunsWith) {
    const Parsed version = Parse({"--version"});
    // The newline after the version pins the whole first line: a longer version that merely starts
    // the same would not match.
    EXPECT_EQ(version.out.rfind(std::string("zemabugs ") + ZEMA_VERSION + "\n", 0), 0u)
        << version.out;
    const std::string text = version.out;
    const auto sdl = text.find("SDL 2.");
    const auto zip = text.find("libzip 1.");
    EXPECT_NE(sdl, std::string::npos) << text;
    EXPECT_NE(zip, std::string::npos) << text;
    EXPECT_EQ(text.find("unknown"), std::string::npos) << text;
}

TEST(GameOptions, BadArgumentsNameTheOption) {
    struct Case {
        std::vector<const char*> args;
        // Text the error must contain. It is not always an argument that was given: "--frames 10"
        // alone has to name the missing --headless.
        const char* named;
    };
    // Numbers fail in several ways here: a sign, a leading blank, trailing letters, an empty text,
    // a value outside the range, or one too big for 64 bits, such as 99999999999999999999, which
    // is above 2^64 - 1 (about 1.8e19).
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        // Raw bytes never reach the terminal: the escape sequence is shown escaped.
        {{"--\x1b[2J"}, "--\\x1B[2J"},
        {{"--seed", "1\x1b]0;owned\x07"}, "1\\x1B]0;owned\\x07"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        // strtoull skips blanks and wraps a minus: " -1" would seed with 2^64-1.
        {{"--seed", " -1"}, "--seed"},
        {{"--seed", "\t7"}, "--seed"},
        {{"--headless", "--frames", " 5"}, "--frames"},
        {{"--seed", "12x"}, "--seed"},
        {{"--seed", "99999999999999999999999"}, "--seed"},
        {{"--headless", "--frames", "-5"}, "--frames"},
        {{"--headless", "--frames", "0"}, "--frames"},
        {{"--headless", "--frames", "99999999999999999999"}, "--frames"},
        {{"--headless", "--frames", ""}, "--frames"},
        {{"--bugs", "0"}, "--bugs"},
        {{"--bugs", "10001"}, "--bugs"},
        {{"--headless", "--input", ""}, "--input"},
        {{"--save", ""}, "--save"},
        {{"--load"}, "--load"},
        {{"--frames", "10"}, "--headless"},
        {{"--autosave"}, "--autosave needs --headless"},
        // The whole line is read before --code prints: nothing after it goes unread.
        {{"--code", "BQ3AXK9D", "--bogus"}, "--bogus"},
        {{"--code", "BQ3AXK9D", "--code", "XXXX"}, "--code is given twice"},
        {{"--headless", "--code", "BQ3AXK9D"}, "--code takes no other option, not --headless"},
        {{"--code", "BQ3AXK9D", "--dump", "d.json"}, "not --dump"},
        {{"--version", "--bogus"}, "--bogus"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.result, CommandLineResult::UsageError) << c.args.front();
        // Bytes below 0x20 include escape (0x1B), bell (0x07) and newline. The cast matters where
        // char is signed: a byte from 0x80 up would be negative there and wrongly count as below
        // 0x20.
        for (char ch : p.error) {
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << p.error;
        }
        EXPECT_NE(p.error.find(c.named), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
}

// --code prints the genes and traits of the lowest and the highest genome, read by hand from
// the trait rules, and refuses a mistyped code in one line.
TEST(GameOptions, CodePrintsGenesAndTraitsOrRefusesInOneLine) {
    struct Case {
        const char* code;
        // Each entry is searched for anywhere in the output. The newline at its end keeps a value
        // from matching the start of a longer one, as "0  3" would match "0  30".
        std::vector<std::string> lines;
    };
    // The columns are the gene and the trait it gives. Life is written in frames and in seconds at
    // 50 frames a second: 5000 / 50 = 100 s for gene 0, and 315000 / 50 = 6300 s for gene 31.
    const Case cases[] = {
        {"22222222",
         {"power             0  1\n", "mass              0  5\n", "regeneration      0  0.01\n",
          "speed             0  3\n", "blue              0  48\n",
          "life              0  5000 frames (100 s)\n"}},
        {"BQ3AXK9D",
         {"Code BQ3AXK9D\n", "power            31  32\n", "mass             15  20\n",
          "stamina          31  32\n", "regeneration     15  0.16\n", "speed            15  6.75\n",
          "red               3  240\n", "green             3  240\n",
          "life             31  315000 frames (6300 s)\n"}},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse({"--code", c.code});
        ASSERT_EQ(p.result, CommandLineResult::ExitOk) << c.code << ": " << p.error;
        for (const std::string& line : c.lines) {
            EXPECT_NE(p.out.find(line), std::string::npos) << c.code << " lacks " << line << p.out;
        }
    }
    // In turn: two characters swapped, one missing, the last one changed, an escape sequence, and
    // nothing at all.
    for (const char* bad : {"QB3AXK9D", "BQ3AXK9", "BQ3AXK90", "\x1b[2J", ""}) {
        const Parsed p = Parse({"--code", bad});
        EXPECT_EQ(p.result, CommandLineResult::UsageError) << bad;
        EXPECT_NE(p.error.find("not a genome code"), std::string::npos) << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos);
        // The refused code may hold an escape byte, which must not come back raw in the message.
        EXPECT_EQ(p.error.find('\x1b'), std::string::npos);
    }
}
