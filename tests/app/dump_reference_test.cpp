// The bytes of the --dump file and of the saved population for one busy, seeded session: a
// loaded population, a child bred, a plain race run to its end at double speed, the stable
// sorted with a row picked, the population saved with F5, then the inspector open and the game
// paused. Readers of both files compare them as text, so every float's digits, every escape
// and every comma must stay as they are; the references in tests/data/app were written by the
// game itself and are only ever replaced on purpose, when the files are meant to change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/app/game_run.h"

namespace fs = std::filesystem;
using game_run::CaseFolder;
using game_run::ReadText;
using game_run::RunResult;

namespace {

const fs::path kData = fs::path(ZEMA_SOURCE_DIR) / "tests/data/app";

// Every occurrence of `from` in `text` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Where two texts first differ, with a little of each around it: the dump is one long line,
// so a plain comparison would print it whole.
std::string FirstDifference(const std::string& want, const std::string& got) {
    const auto mismatch = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
    const std::size_t at = static_cast<std::size_t>(mismatch.first - want.begin());
    const std::size_t from = at < 60 ? 0 : at - 60;
    return "first difference at byte " + std::to_string(at) + "\n  want: ..." +
           want.substr(from, 120) + "\n  got:  ..." + got.substr(from, 120);
}

struct Ending {
    const char* what;
    const char* frames;
    const char* reference;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.what;
}

class DumpReference : public ::testing::TestWithParam<Ending> {};

}  // namespace

TEST_P(DumpReference, MatchesByteForByte) {
    const Ending& ending = GetParam();
    CaseFolder folder(std::string("dump_reference_") + ending.what);
    folder.UseGamePack();
    fs::copy_file(kData / "busy_population.json", folder.Work() / "busy_population.json");
    fs::copy_file(kData / "busy_run.txt", folder.Work() / "busy_run.txt");
    const RunResult run =
        folder.RunGame({"--headless", "--seed", "11", "--load", "busy_population.json", "--input",
                        "busy_run.txt", "--frames", ending.frames, "--dump", "dump.json"},
                       {"XDG_DATA_HOME=" + (folder.Home() / "data").string()}, 120);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The save folder's path depends on where the case runs, a save's time on when.
    const std::string dump = std::regex_replace(
        Replaced(ReadText(folder.Work() / "dump.json"), folder.Root().string(), "CASE"),
        std::regex(R"("time":"\d{4}-\d\d-\d\d \d\d:\d\d")"), R"("time":"TIME")");
    const std::string saved = ReadText(folder.Home() / "data/zemabugs/population.json");
    if (const char* update = std::getenv("ZEMA_UPDATE_REFERENCE");
        update != nullptr && std::string(update) == "1") {
        // A change meant to alter the dump writes the new references, to be read in review.
        std::ofstream(kData / ending.reference, std::ios::binary) << dump;
        std::ofstream(kData / "busy_saved_population.json", std::ios::binary) << saved;
        GTEST_SKIP() << "references rewritten: " << ending.reference;
    }
    const std::string wantDump = ReadText(kData / ending.reference);
    ASSERT_FALSE(wantDump.empty()) << ending.reference;
    EXPECT_TRUE(dump == wantDump) << FirstDifference(wantDump, dump);

    const std::string wantSaved = ReadText(kData / "busy_saved_population.json");
    ASSERT_FALSE(wantSaved.empty());
    EXPECT_TRUE(saved == wantSaved) << FirstDifference(wantSaved, saved);
}

INSTANTIATE_TEST_SUITE_P(
    Session, DumpReference,
    ::testing::Values(Ending{"stable", "736", "busy_dump_stable.json"},
                      Ending{"inspector", "800", "busy_dump_family_tree.json"}),
    [](const ::testing::TestParamInfo<Ending>& param) { return std::string(param.param.what); });
