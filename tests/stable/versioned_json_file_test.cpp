// The reader the player's small files share: the head of format and version checked before any
// field, the fields' own reason passed on, and a file that cannot be read set aside beside
// itself, never deleted, never written over, an earlier one set aside kept as well.
#include "stable/versioned_json_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The tests below lean on these numbers: version 3 is the one accepted, and a text of 201 bytes is
// one too large.
const VersionedJsonFile::Kind kKind{"zemabugs-test", "test file", 3, 200};

// Gives an empty text when the file cannot be opened, so a comparison with a text that is not
// empty also proves that the file is there.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the whole text is in the
// file before the next call reads it. An existing file is replaced.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// The fields of the test file: one "size" of 1 to 9.
bool ReadSize(std::string_view text, int& size, std::string& reason) {
    JsonValue root;
    // Parse checks the head and fills in the reason itself, so a refusal here is handed on without
    // touching it.
    if (!VersionedJsonFile::Parse(text, kKind, root, reason)) {
        return false;
    }
    long long read = 0;
    const JsonValue* value = root.Find("size");
    // A missing size and one out of bounds give the same reason. WholeNumber writes to a local, so
    // the caller's size changes only when the whole text is accepted.
    if (value == nullptr || !VersionedJsonFile::WholeNumber(*value, 1, 9, read)) {
        reason = "size must be 1 to 9";
        return false;
    }
    size = static_cast<int>(read);
    return true;
}

// Gives each test a folder named after it, so tests running side by side do not see each other's
// files. The file itself is not created here, which lets a test start from a missing one.
class VersionedFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zema_versioned_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was cut short may have left files behind, and an old ".bad" file would shift
        // the names that the tests expect.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Path() const { return (folder_ / "file.json").string(); }

    // Loads the test file through ReadSize, which leaves the accepted value in size_. Load may
    // move a bad file aside; the last test calls Read instead, which does not.
    VersionedJsonFile::Outcome Load() {
        return VersionedJsonFile::Load(Path(), kKind, [this](std::string_view text, auto& why) {
            return ReadSize(text, size_, why);
        });
    }

    fs::path folder_;
    int size_ = 0;
};

}  // namespace

TEST(VersionedJsonFileHead, IsCheckedBeforeAnyFieldWithItsReason) {
    struct Case {
        const char* what;
        const char* text;
        const char* reason;  // a piece of it; empty for a file that reads
    };
    // The version is judged by how it is written as well as by its value: 3.0 equals 3 but is
    // refused, and so is a number too long for a 64-bit integer. Versions 2 and 4 are well formed,
    // so their reason names the version found.
    const Case cases[] = {
        {"good", R"({"format":"zemabugs-test","version":3,"size":4})", ""},
        {"not JSON", R"({"format":)", "cut short"},
        {"a list", "[1]", "it is not a JSON object"},
        {"another format", R"({"format":"zemabugs-other","version":3})",
         "it is not a test file of the game"},
        {"format not a text", R"({"format":7,"version":3})", "it is not a test file"},
        {"no version", R"({"format":"zemabugs-test"})", "its version is missing"},
        {"version as text", R"({"format":"zemabugs-test","version":"3"})", "not a whole number"},
        {"fractional version", R"({"format":"zemabugs-test","version":3.0})", "not a whole number"},
        {"version 0", R"({"format":"zemabugs-test","version":0})", "not a whole number"},
        {"endless version", R"({"format":"zemabugs-test","version":30000000000000000000})",
         "not a whole number"},
        {"older version", R"({"format":"zemabugs-test","version":2})",
         "it is of version 2, this game reads version 3"},
        {"newer version", R"({"format":"zemabugs-test","version":4})", "of version 4"},
        // The head is right: the fields' own reason comes through.
        {"bad field", R"({"format":"zemabugs-test","version":3,"size":10})", "size must be 1 to 9"},
    };
    for (const Case& c : cases) {
        int size = 0;
        std::string reason;
        const bool read = ReadSize(c.text, size, reason);
        // An empty reason marks the one text that must read. The search below then holds of
        // itself, because an empty piece is found in any text.
        EXPECT_EQ(read, c.reason[0] == '\0') << c.what << ": " << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
}

TEST(VersionedJsonFileNumber, TakesOnlyWholeNumbersWithinTheirBounds) {
    struct Case {
        const char* literal;
        bool number;  // a JSON number rather than a text
        bool taken;
        long long value;
    };
    // The bounds are -5 and 100, both included, with -6 and 101 just outside. 1e2 equals 100 but
    // is refused, since a whole number has to be written in plain digits.
    const Case cases[] = {
        {"0", true, true, 0},
        {"-5", true, true, -5},
        {"100", true, true, 100},
        {"101", true, false, 0},
        {"-6", true, false, 0},
        {"1.5", true, false, 0},
        {"1e2", true, false, 0},
        {"-", true, false, 0},
        {"", true, false, 0},
        {"5", false, false, 0},
        {"999999999999", true, false, 0},
        {"99999999999999999999999", true, false, 0},
    };
    for (const Case& c : cases) {
        // The value is built by hand instead of parsed, so that literals no JSON text could hold
        // as a number, such as a lone minus sign or nothing at all, reach WholeNumber too.
        JsonValue value;
        value.kind = c.number ? JsonValue::Kind::Number : JsonValue::Kind::String;
        value.text = c.literal;
        // 42 is within the bounds but is no case's value, so finding it afterwards shows that a
        // refused number left the output alone.
        long long out = 42;
        EXPECT_EQ(VersionedJsonFile::WholeNumber(value, -5, 100, out), c.taken) << c.literal;
        EXPECT_EQ(out, c.taken ? c.value : 42) << c.literal;
    }
}

TEST_F(VersionedFolder, AMissingFileIsNoFaultAndCreatesNothing) {
    const VersionedJsonFile::Outcome outcome = Load();
    EXPECT_EQ(outcome.status, VersionedJsonFile::Status::Missing);
    EXPECT_TRUE(outcome.MayWrite());
    EXPECT_TRUE(fs::is_empty(folder_));
    // An empty path counts as missing too. The callback accepts any text, so this outcome does not
    // come from the fields.
    const VersionedJsonFile::Outcome nowhere =
        VersionedJsonFile::Load("", kKind, [](std::string_view, std::string&) { return true; });
    EXPECT_EQ(nowhere.status, VersionedJsonFile::Status::Missing);
}

TEST_F(VersionedFolder, AGoodFileReadsAndStaysWhereItIs) {
    Write(Path(), R"({"format":"zemabugs-test","version":3,"size":7})");
    const VersionedJsonFile::Outcome outcome = Load();
    EXPECT_EQ(outcome.status, VersionedJsonFile::Status::Read);
    EXPECT_EQ(size_, 7);
    EXPECT_TRUE(outcome.reason.empty());
    EXPECT_TRUE(fs::exists(Path()));
}

// Each round leaves its bad file under a name of its own, so the next one has to take the next
// number: ".bad", then ".2.bad", then ".3.bad". The three fail at different stages: a field, the
// JSON itself, and the size.
TEST_F(VersionedFolder, BadFilesAreSetAsideOneBesideTheOther) {
    const std::string texts[] = {R"({"format":"zemabugs-test","version":3,"size":0})",
                                 "not JSON at all", std::string(kKind.maxBytes + 1, ' ')};
    const char* const reasons[] = {"size must be 1 to 9", "not JSON", "larger"};
    const std::string names[] = {Path() + ".bad", Path() + ".2.bad", Path() + ".3.bad"};
    for (int i = 0; i < 3; ++i) {
        Write(Path(), texts[i]);
        const VersionedJsonFile::Outcome outcome = Load();
        EXPECT_EQ(outcome.status, VersionedJsonFile::Status::Bad) << i;
        EXPECT_NE(outcome.reason.find(reasons[i]), std::string::npos) << outcome.reason;
        EXPECT_EQ(outcome.keptAs, names[i]);
        // Writing is allowed again because the bad file has left the path, so a new one cannot
        // destroy it.
        EXPECT_TRUE(outcome.MayWrite());
        EXPECT_FALSE(fs::exists(Path()));
    }
    // Every one of them is still there as it was.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadAll(names[i]), texts[i]) << names[i];
    }
}

TEST_F(VersionedFolder, ABadFileThatCannotBeMovedIsLeftAndNeverWrittenOver) {
    // A folder in the way of the name it would be set aside as.
    fs::create_directories(Path() + ".bad/inside");
    Write(Path(), "not JSON");
    const VersionedJsonFile::Outcome outcome = Load();
    EXPECT_EQ(outcome.status, VersionedJsonFile::Status::Bad);
    EXPECT_TRUE(outcome.keptAs.empty());
    // The bad file is still at its own path and is the only copy, so saving there would lose it.
    // Callers have to ask MayWrite before they write.
    EXPECT_FALSE(outcome.MayWrite());
    EXPECT_EQ(ReadAll(Path()), "not JSON");
}

// Read judges the file as Load does and gives the reason, but leaves it where it is and makes no
// ".bad" copy.
TEST_F(VersionedFolder, ReadRefusesABadFileButMovesNothing) {
    Write(Path(), R"({"format":"zemabugs-test","version":9})");
    const VersionedJsonFile::Outcome outcome = VersionedJsonFile::Read(
        Path(), kKind,
        [this](std::string_view text, std::string& why) { return ReadSize(text, size_, why); });
    EXPECT_EQ(outcome.status, VersionedJsonFile::Status::Bad);
    EXPECT_NE(outcome.reason.find("version 9"), std::string::npos) << outcome.reason;
    EXPECT_TRUE(fs::exists(Path()));
    EXPECT_FALSE(fs::exists(Path() + ".bad"));
}
