// The player's profile file: a full profile written and read back the same, every kind of bad
// file refused with a reason, and a bad file set aside as PATH.bad (never deleted) while the
// game goes on with an empty profile.
#include "stable/player_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Saves, loads and spoils profile files in a temporary folder that each test has to itself. The
// fixture clears that folder before and after a test but does not create it, so a test starts with
// no profile on disk. One test sends a filled profile through Save and Load, while the
// parameterised suite writes one bad text per run and expects Load to move it aside and hand back
// a default profile. This helper reads the moved file so that its text can be compared with what
// was written.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

PlayerProfile FullProfile() {
    PlayerProfile profile;
    // The values sit at the edges of what the reader takes: 4 and 0 classes won, and the first and
    // last colour, 0 and 63. One step further, 5 classes or colour 64, is among the bad profiles
    // below.
    profile.medals = {Medal::Gold, Medal::None, Medal::Bronze};
    profile.classesWon = {4, 0, 2};
    profile.colours[0] = {true, "Tavo", 3.12, 1};
    // The quotes and the two-byte letter in the name must be escaped or passed through intact for
    // the profile to compare equal. A time of -1 has to be accepted as well, although -2 is
    // refused below.
    profile.colours[PlayerProfile::ColourIndex(3, 0, 1)] = {true, "Mirek-2 \"the\" \xC3\xA9", -1.0,
                                                            7};
    profile.colours[63] = {true, "", 2.6, 25};
    profile.goals = {"breed-child", "generation-5", "gold-plain"};
    profile.raced = true;
    return profile;
}

class ProfileFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zema_profile_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted earlier run may have left; a folder that does not exist is
        // no error here.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    // Depends on folder_, so it is valid only once SetUp has run.
    std::string Path() const { return (folder_ / "zemabugs" / "profile.json").string(); }

    fs::path folder_;
};

}  // namespace

TEST(ProfilePath, LivesBesideTheSavesInTheDataFolder) {
    // The lookup is handed in as a function, so the test needs no change to the real environment.
    const auto path = PlayerProfileFile::Path([](const char* name) -> const char* {
        return std::string(name) == "XDG_DATA_HOME" ? "/data" : nullptr;
    });
    EXPECT_EQ(path, "/data/zemabugs/profile.json");
    EXPECT_EQ(PlayerProfileFile::Path([](const char*) -> const char* { return nullptr; }), "");
}

TEST_F(ProfileFolder, FullProfileRoundTrips) {
    const PlayerProfile profile = FullProfile();
    std::string error;
    // Neither folder above the file exists yet, so this also requires Save to create them.
    ASSERT_TRUE(PlayerProfileFile::Save(Path(), profile, error)) << error;
    const PlayerProfileFile::Loaded loaded = PlayerProfileFile::Load(Path());
    EXPECT_EQ(loaded.status, PlayerProfileFile::Status::Read) << loaded.reason;
    EXPECT_TRUE(loaded.profile == profile);
    EXPECT_EQ(loaded.profile.ColoursFound(), 3);
}

TEST_F(ProfileFolder, MissingFileIsAnEmptyProfile) {
    const PlayerProfileFile::Loaded loaded = PlayerProfileFile::Load(Path());
    // Missing is kept apart from Bad: a first start has no file to set aside.
    EXPECT_EQ(loaded.status, PlayerProfileFile::Status::Missing);
    EXPECT_TRUE(loaded.profile == PlayerProfile());
}

struct BadProfile {
    const char* what;
    std::string text;
    const char* reason;  // a piece of the reason given
};

class BadProfiles : public ProfileFolder, public ::testing::WithParamInterface<BadProfile> {};

TEST_P(BadProfiles, AreSetAsideWithAReason) {
    // An output stream creates the file but not its folders, so they have to be there first.
    fs::create_directories(fs::path(Path()).parent_path());
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(Path()) << GetParam().text;
    const PlayerProfileFile::Loaded loaded = PlayerProfileFile::Load(Path());
    EXPECT_EQ(loaded.status, PlayerProfileFile::Status::Bad);
    EXPECT_NE(loaded.reason.find(GetParam().reason), std::string::npos) << loaded.reason;
    // Nothing read before the fault may stay. In the case of a colour listed twice, the first
    // entry is valid by itself and must still be gone.
    EXPECT_TRUE(loaded.profile == PlayerProfile());
    // Kept whole beside, never deleted; the path is free for a clean profile.
    EXPECT_EQ(loaded.keptAs, Path() + ".bad");
    EXPECT_EQ(Read(Path() + ".bad"), GetParam().text);
    EXPECT_FALSE(fs::exists(Path()));
}

// Left open on purpose: each case adds one section and the closing brace. With a correct format
// and version in front, the refusal has to come from that section.
const std::string kHead = R"({"format":"zemabugs-profile","version":1,)";

INSTANTIATE_TEST_SUITE_P(
    Files, BadProfiles,
    ::testing::Values(
        BadProfile{"not json", "{medals", ""}, BadProfile{"empty", "", ""},
        BadProfile{"a list", "[]", "not a JSON object"},
        BadProfile{"another format", R"({"format":"zemabugs-settings","version":1})",
                   "not a profile"},
        BadProfile{"a later version", R"({"format":"zemabugs-profile","version":2})", "version 2"},
        BadProfile{"no version", R"({"format":"zemabugs-profile"})", "version"},
        BadProfile{"unknown medal", kHead + R"("medals":{"plain":"platinum"}})", "plain medal"},
        BadProfile{"too many classes", kHead + R"("classes":{"stone":5}})", "0 to 4"},
        BadProfile{"negative classes", kHead + R"("classes":{"plain":-1}})", "0 to 4"},
        BadProfile{"colour out of the book",
                   kHead + R"("colours":[{"colour":64,"bug":"A","time":1,"generation":1}]})",
                   "0 to 63"},
        BadProfile{
            "colour twice",
            kHead +
                R"("colours":[{"colour":3,"bug":"A","time":1,"generation":1},{"colour":3,"bug":"B","time":1,"generation":1}]})",
            "listed twice"},
        BadProfile{"colour without generation",
                   kHead + R"("colours":[{"colour":3,"bug":"A","time":1}]})", "generation"},
        BadProfile{"negative time",
                   kHead + R"("colours":[{"colour":3,"bug":"A","time":-2,"generation":1}]})",
                   "time"},
        BadProfile{"goal not a word", kHead + R"("goals":["../etc"]})", "goal"},
        BadProfile{"goal not text", kHead + R"("goals":[5]})", "goal"},
        BadProfile{"raced not a flag", kHead + R"("raced":"yes"})", "raced"}),
    [](const ::testing::TestParamInfo<BadProfile>& param) {
        std::string name;
        for (const char c : std::string(param.param.what)) {
            // Test names may hold only letters, digits and underscores, so "not json" becomes
            // not_json. Two descriptions must not turn into the same name.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });
