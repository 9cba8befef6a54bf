/*
 * Writes small packs with WritePack, with libzip directly or with the zip tool, then opens them
 * through ResourcePack::Open and compares what Read returns with the bytes that went in. Between
 * writing and opening, several tests cut the archive short or patch its header bytes, so the same
 * route also shows what is refused. A failed read must return false, and wherever the buffer is
 * checked it must come back empty. The WritePack tests look at the other side: which files become
 * entries, in what order, and what remains on disk after a failure. The last test runs the packing
 * tool as a separate process and judges it by exit code, printed text and resulting pack. Tests
 * share no files, since each works in its own TempDir.
 */
#include "engine/resource_pack.h"

#include "tools/make_pack/pack_writer.h"

#include "build_settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Must keep the form WritePack accepts: four characters, capital letters and digits only. Any
// other form makes GoodPack::SetUp and the other packing steps fail before anything is read.
const std::string kPassword = "Z7B4";

// The closing zero of a C string is not included, so the result is exactly as long as the text.
Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The same seed gives the same bytes on every run, so a failure can be repeated. Such data hardly
// compresses, which keeps an entry's stored data nearly as long as its content; the test that
// flips a bit 1000 bytes into bug.png's data relies on that.
Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 engine(seed);
    Bytes bytes(size);
    for (unsigned char& b : bytes) {
        b = static_cast<unsigned char>(engine() & 0xFF);
    }
    return bytes;
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    // An ofstream does not create folders, so without this a nested path such as
    // src/graphics/bug.png could not be opened for writing.
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // With no bytes this writes nothing, but opening the stream has already created or emptied the
    // file. The stream closes on return, so the caller can open the file at once.
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // Stream-buffer iterators take every byte, whitespace included. A file that cannot be opened
    // gives an empty result rather than an error.
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string ToString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::random_device random;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        path_ = fs::temp_directory_path() / ("zema_pack_test_" + std::to_string(random()));
        fs::create_directories(path_);
    }
    // A copy would hold the same path, and whichever object was destroyed first would delete the
    // folder under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        // The overload with an error code does not report failure by throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// A pack made by make_pack's own writer from a small folder of game files.
class GoodPack : public ::testing::Test {
  protected:
    void SetUp() override {
        // One entry of each awkward sort: large and incompressible, short text, empty, and one
        // folder deeper. The 200 * 1024 bytes of bug.png are repeated in DamagedEntriesAreRefused,
        // so change both together.
        files_ = {
            {"graphics/bug.png", RandomBytes(200 * 1024, 7)},
            {"graphics/font.fnt", ToBytes("[HGEFONT]\nBitmap=font.png\nChar=\" \",1,1,3,3,0,0\n")},
            {"graphics/empty.txt", {}},
            {"graphics/sub/deep.bin", RandomBytes(5000, 11)},
        };
        for (const auto& [name, bytes] : files_) {
            WriteFile(source_.path() / name, bytes);
        }
        std::string error;
        // WritePack gives the number of entries it wrote, so a skipped file fails here. A fatal
        // failure in SetUp keeps the test body from running on a missing pack.
        ASSERT_EQ(WritePack(packPath(), source_.path(), kPassword, error), files_.size()) << error;
    }

    // Lies in a different TempDir from the source files, so the pack is never inside the folder
    // being packed.
    fs::path packPath() const { return out_.path() / "Graphics.paq"; }
    // at() throws on a name that is not in the table, where operator[] would quietly add an empty
    // entry and compare against that.
    const Bytes& file(const std::string& name) { return files_.at(name); }

    TempDir source_;
    TempDir out_;
    // Kept sorted by name, which is also the order EntryNames is expected to give.
    std::map<std::string, Bytes> files_;
};

// Builds an archive with libzip directly, for encryptions that make_pack never writes.
bool MakeArchive(const fs::path& path, const std::map<std::string, Bytes>& entries,
                 zip_uint16_t method, const std::string& password) {
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (zip == nullptr) {
        return false;
    }
    for (const auto& [name, bytes] : entries) {
        // The final 0 tells libzip not to free the bytes. It does not copy them either and reads
        // them only in zip_close, so the map must outlive that call; binding name and bytes by
        // reference keeps the pointers aimed at the caller's map.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, 0);
        if (index < 0 || zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index), method,
                                                 password.c_str()) != 0) {
            // Drops the archive without writing anything to the path.
            zip_discard(zip);
            return false;
        }
    }
    // Compressing, encrypting and writing all happen here, so an error in any of them appears only
    // in this result.
    return zip_close(zip) == 0;
}

// Lowest byte first, as ZIP stores its numbers: the bytes 50 4b 03 04 read as 0x04034b50. The
// caller must make sure that four bytes exist from `at` on.
std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}
// Two bytes, lowest first, with the same demand on the caller as Get32.
std::uint16_t Get16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// The inverse of Get32, overwriting in place so no offset in the archive moves. For 204801
// (0x00032001) the bytes written are 01 20 03 00.
void Put32(Bytes& b, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// Offsets of an entry's local header and central directory record, found by signature and name.
struct EntryHeaders {
    // Marks a header that was not found. Zero could not serve, because the first local header
    // normally sits at offset 0.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t local = kNone;
    std::size_t central = kNone;
};

// Tries every offset instead of following the archive's own directory. An offset counts only when
// signature, name length and name all agree, so a longer name with the same beginning does not
// match. Should several offsets match, the last one wins; a header without a match stays kNone.
EntryHeaders FindHeaders(const Bytes& zip, const std::string& name) {
    EntryHeaders found{};
    // The length test comes first, so std::equal never runs past the end of the archive.
    auto nameAt = [&](std::size_t at) {
        return at + name.size() <= zip.size() &&
               std::equal(name.begin(), name.end(), zip.begin() + static_cast<long>(at));
    };
    // 46 bytes is the fixed part of a central record, the larger of the two headers, so each Get32
    // and Get16 below stays in range. An archive shorter than that skips the loop. No local header
    // is missed, since at least one central record follows it.
    for (std::size_t i = 0; i + 46 <= zip.size(); ++i) {
        const std::uint32_t signature = Get32(zip, i);
        // A local header keeps its name length at offset 26 and the name at 30; in a central
        // record these are at 28 and 46.
        if (signature == 0x04034b50 && Get16(zip, i + 26) == name.size() && nameAt(i + 30)) {
            found.local = i;
        } else if (signature == 0x02014b50 && Get16(zip, i + 28) == name.size() && nameAt(i + 46)) {
            found.central = i;
        }
    }
    return found;
}

// Rewrites the uncompressed size an entry declares, in both places a reader may look.
void SetDeclaredSize(Bytes& zip, const std::string& name, std::uint32_t size) {
    const EntryHeaders headers = FindHeaders(zip, name);
    // A failed ASSERT leaves only this helper, not the test that called it. The caller notices
    // because the bytes are then still equal to the original.
    ASSERT_NE(headers.local, EntryHeaders::kNone) << name;
    ASSERT_NE(headers.central, EntryHeaders::kNone) << name;
    Put32(zip, headers.local + 22, size);
    Put32(zip, headers.central + 24, size);
}

}  // namespace

// Builds one good pack and derives the bad files from it or from scratch. Open must return null
// for all of them except the case with another password, where it may succeed and the read must
// fail instead.
TEST(ResourcePackOpen, BadPacksFailCleanly) {
    TempDir dir;
    const fs::path good = dir.path() / "good.paq";
    WriteFile(dir.path() / "src/graphics/bug.png", RandomBytes(4000, 3));
    std::string error;
    ASSERT_TRUE(WritePack(good, dir.path() / "src", kPassword, error)) << error;
    const Bytes goodBytes = ReadFile(good);

    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;  // writes the bad pack, or nothing
        std::string password;
    };
    // The lambdas hold goodBytes and good by reference, which is fine as both live to the end of
    // the test. A ZIP archive has its directory at the end, so cutting the tail damages the
    // directory itself, while cutting 64 bytes from the front leaves it whole but with offsets
    // that no longer fit.
    const std::vector<Case> cases = {
        {"missing file", [](const fs::path&) {}, kPassword},
        {"empty file", [](const fs::path& p) { WriteFile(p, {}); }, kPassword},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, kPassword},
        {"first half of a pack",
         [&](const fs::path& p) {
             WriteFile(p, Bytes(goodBytes.begin(), goodBytes.begin() + goodBytes.size() / 2));
         },
         kPassword},
        {"pack missing its last bytes",
         [&](const fs::path& p) { WriteFile(p, Bytes(goodBytes.begin(), goodBytes.end() - 5)); },
         kPassword},
        {"pack missing its first bytes",
         [&](const fs::path& p) { WriteFile(p, Bytes(goodBytes.begin() + 64, goodBytes.end())); },
         kPassword},
        {"not an archive", [](const fs::path& p) { WriteFile(p, ToBytes("[HGEFONT]\n")); },
         kPassword},
        {"random bytes", [](const fs::path& p) { WriteFile(p, RandomBytes(3000, 5)); }, kPassword},
        {"another password", [&](const fs::path& p) { fs::copy_file(good, p); }, "Q9X2"},
        {"no password", [&](const fs::path& p) { fs::copy_file(good, p); }, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new name for each case, so the "missing file" case really finds nothing and no case
        // meets a file left by another.
        const fs::path path = dir.path() / ("bad" + std::to_string(n++) + ".paq");
        c.make(path);
        const std::unique_ptr<ResourcePack> pack = ResourcePack::Open(path.string(), c.password);
        // A wrong password is normally caught by the entry's verifier, which a random salt can
        // still pass by chance; then the entry's own check must refuse the data.
        if (pack != nullptr) {
            // Filled beforehand, so the emptiness check shows that Read cleared the buffer and did
            // not merely leave it alone.
            Bytes out{1, 2, 3};
            EXPECT_FALSE(pack->Read("graphics\\bug.png", out)) << c.what;
            EXPECT_TRUE(out.empty()) << c.what;
        }
        // Only the well-formed other password may get past Open by chance. An empty password must
        // be refused there every time.
        if (c.password != "Q9X2") {
            EXPECT_EQ(pack, nullptr) << c.what;
        }
    }
}

TEST_F(GoodPack, ReadsBackByteExactUnderGameStyleNames) {
    const std::unique_ptr<ResourcePack> pack = ResourcePack::Open(packPath().string(), kPassword);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->EntryCount(), files_.size());
    std::vector<std::string> packed;
    for (const auto& [name, bytes] : files_) {
        packed.push_back(name);
    }
    // Compares order as well as content: the names must come back sorted, with forward slashes and
    // their stored case.
    EXPECT_EQ(pack->EntryNames(), packed);

    struct Case {
        const char* name;
        const char* entry;  // null: the read must fail
    };
    // Backslashes, letter case, a leading slash, "." parts and doubled separators make no
    // difference. A ".." part is refused even where following it would lead back to an existing
    // entry, and a folder's name is not an entry.
    const Case cases[] = {
        {"graphics\\bug.png", "graphics/bug.png"},
        {"graphics/bug.png", "graphics/bug.png"},
        {"GRAPHICS\\Bug.PNG", "graphics/bug.png"},
        {"graphics\\font.fnt", "graphics/font.fnt"},
        {"graphics\\sub\\deep.bin", "graphics/sub/deep.bin"},
        {"graphics\\empty.txt", "graphics/empty.txt"},
        {"/graphics/bug.png", "graphics/bug.png"},
        {".\\graphics\\bug.png", "graphics/bug.png"},
        {"graphics\\\\.\\bug.png", "graphics/bug.png"},
        {"graphics\\..\\graphics\\bug.png", nullptr},
        {"..\\graphics\\bug.png", nullptr},
        {"graphics\\missing.png", nullptr},
        {"graphics\\bug.pn", nullptr},
        {"graphics", nullptr},
        {"graphics\\sub", nullptr},
        {"", nullptr},
        {"\\", nullptr},
    };
    for (const Case& c : cases) {
        // The stale byte must disappear in both outcomes. For empty.txt the read succeeds with an
        // empty buffer, so callers have to use the return value, not the size, to tell success
        // from failure.
        Bytes out{9};
        const bool ok = pack->Read(c.name, out);
        if (c.entry == nullptr) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_TRUE(out.empty()) << c.name;
        } else {
            ASSERT_TRUE(ok) << c.name;
            EXPECT_EQ(out, file(c.entry)) << c.name;
        }
    }
}

TEST(ResourcePackRead, ExactNameWinsOverCaseInsensitiveMatch) {
    TempDir dir;
    // Sorted by name, "graphics/Bug.png" is packed first; the exact name must still win.
    WriteFile(dir.path() / "src/graphics/Bug.png", ToBytes("upper"));
    // Needs a file system that tells case apart; otherwise this write would replace "Bug.png" and
    // the pack would hold one entry.
    WriteFile(dir.path() / "src/graphics/bug.png", ToBytes("lower"));
    std::string error;
    ASSERT_TRUE(WritePack(dir.path() / "p.paq", dir.path() / "src", kPassword, error)) << error;
    const auto pack = ResourcePack::Open((dir.path() / "p.paq").string(), kPassword);
    ASSERT_NE(pack, nullptr);
    Bytes out;
    ASSERT_TRUE(pack->Read("graphics\\bug.png", out));
    EXPECT_EQ(out, ToBytes("lower"));
    ASSERT_TRUE(pack->Read("graphics\\Bug.png", out));
    EXPECT_EQ(out, ToBytes("upper"));
    // Matches neither stored name exactly, so the case-insensitive lookup decides, and the entry
    // packed first is the one expected.
    ASSERT_TRUE(pack->Read("graphics\\BUG.png", out));
    EXPECT_EQ(out, ToBytes("upper"));
}

// Names inside a pack made by other tools go through the same rules as the game's names, so an
// entry stored as "../x" is out of reach rather than reachable as "..\\x".
TEST(ResourcePackRead, StoredNamesFollowTheSameRules) {
    TempDir dir;
    const fs::path path = dir.path() / "odd.paq";
    // Names like these cannot come from WritePack, which takes them from files on disk, so the
    // archive is built with MakeArchive.
    std::map<std::string, Bytes> entries = {
        {"../outside.png", ToBytes("outside")},
        {"/rooted.png", ToBytes("rooted")},
        {"graphics/./dot.png", ToBytes("dot")},
        {"graphics/bug.png", ToBytes("bug")},
    };
    ASSERT_TRUE(MakeArchive(path, entries, ZIP_EM_AES_256, kPassword));
    {
        // Reopens the finished archive to add a plain folder entry. It has to be closed again
        // before ResourcePack::Open, because libzip writes the change only in zip_close.
        zip_t* zip = zip_open(path.c_str(), 0, nullptr);
        ASSERT_NE(zip, nullptr);
        ASSERT_GE(zip_dir_add(zip, "graphics/", 0), 0);
        ASSERT_EQ(zip_close(zip), 0);
    }
    const auto pack = ResourcePack::Open(path.string(), kPassword);
    ASSERT_NE(pack, nullptr);
    // The archive holds five entries: four files and the folder. Leaving out "../outside.png" and
    // "graphics/" gives three.
    EXPECT_EQ(pack->EntryCount(), 3u);
    // Listed as they are indexed; the outside entry and the folder are not listed at all.
    const std::vector<std::string> listed = pack->EntryNames();
    EXPECT_EQ(listed,
              (std::vector<std::string>{"graphics/bug.png", "graphics/dot.png", "rooted.png"}));
    // Every listed name must work as an argument to Read, even where it differs from the stored
    // one, as "graphics/dot.png" does from "graphics/./dot.png".
    for (const std::string& name : listed) {
        Bytes out;
        EXPECT_TRUE(pack->Read(name, out)) << name;
    }

    struct Case {
        const char* name;
        const char* content;  // null: the read must fail
    };
    // Asking for plain "outside.png" must fail too, which shows that the ".." entry is dropped and
    // not indexed with its ".." cut off.
    for (const Case& c : {Case{"..\\outside.png", nullptr}, Case{"outside.png", nullptr},
                          Case{"rooted.png", "rooted"}, Case{"\\rooted.png", "rooted"},
                          Case{"graphics\\dot.png", "dot"}, Case{"graphics\\bug.png", "bug"},
                          Case{"graphics", nullptr}, Case{"graphics\\", nullptr}}) {
        Bytes out;
        EXPECT_EQ(pack->Read(c.name, out), c.content != nullptr) << c.name;
        EXPECT_EQ(ToString(out), c.content == nullptr ? "" : c.content) << c.name;
    }
}

// Each case damages the pack in one entry; that entry must fail to read and the others must
// stay readable.
TEST_F(GoodPack, DamagedEntriesAreRefused) {
    // Each case starts from a copy of these bytes, so damage from one case does not carry over to
    // the next.
    const Bytes original = ReadFile(packPath());
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    // The sizes one above and one below 200 * 1024 sit directly beside the true size of bug.png,
    // so even a difference of a single byte has to be noticed. 0xFFFFFFF0 stays below 0xFFFFFFFF,
    // the value by which ZIP says that the real size is in a 64-bit field.
    const std::vector<Case> cases = {
        {"declares more than 64 MiB",
         [](Bytes& zip) {
             SetDeclaredSize(zip, "graphics/bug.png",
                             static_cast<std::uint32_t>(ResourcePack::kMaxEntrySize + 1));
         }},
        {"declares 4 GiB",
         [](Bytes& zip) { SetDeclaredSize(zip, "graphics/bug.png", 0xFFFFFFF0u); }},
        {"declares more than it holds",
         [](Bytes& zip) { SetDeclaredSize(zip, "graphics/bug.png", 200 * 1024 + 1); }},
        {"declares less than it holds",
         [](Bytes& zip) { SetDeclaredSize(zip, "graphics/bug.png", 200 * 1024 - 1); }},
        {"declares nothing but holds data",
         [](Bytes& zip) { SetDeclaredSize(zip, "graphics/bug.png", 0); }},
        {"one flipped bit in the data",
         [](Bytes& zip) {
             const std::size_t local = FindHeaders(zip, "graphics/bug.png").local;
             // The data follows the 30 fixed bytes, the name and the extra field. Both lengths
             // come from the local header, since the extra field in the central record may differ
             // in length. The name here is 16 bytes long, so the data starts at local + 46 plus
             // the extra field.
             const std::size_t data = local + 30 + Get16(zip, local + 26) + Get16(zip, local + 28);
             // XOR changes the bit whatever its value was. Offset 1000 is far beyond the salt and
             // password verifier at the front of an AES entry, so the password is still accepted
             // and the check over the data has to catch the change.
             zip[data + 1000] ^= 0x10;
         }},
    };
    for (const Case& c : cases) {
        Bytes damaged = original;
        c.damage(damaged);
        // Catches a damage step that did nothing, for example when a header was not found; the
        // case would otherwise test an intact pack.
        ASSERT_NE(damaged, original) << c.what;
        WriteFile(packPath(), damaged);
        const auto pack = ResourcePack::Open(packPath().string(), kPassword);
        // Damage to one entry must not stop the pack from opening; the refusal belongs to Read.
        ASSERT_NE(pack, nullptr) << c.what;
        Bytes out;
        EXPECT_FALSE(pack->Read("graphics\\bug.png", out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
        // Uses the same pack object and buffer after the failed read, so a failure must leave both
        // usable.
        ASSERT_TRUE(pack->Read("graphics\\sub\\deep.bin", out)) << c.what;
        EXPECT_EQ(out, file("graphics/sub/deep.bin")) << c.what;
    }
}

// The cap is on what an entry really holds, not only on what its header claims: an entry of
// zeros compresses to almost nothing, so only the cap keeps it from being unpacked.
TEST(ResourcePackRead, EntriesAboveTheSizeCapAreRefused) {
    TempDir dir;
    const auto cap = static_cast<std::size_t>(ResourcePack::kMaxEntrySize);
    const Bytes atCap(cap, 0);
    // One byte more than the entry beside it. The pair pins the limit exactly: kMaxEntrySize
    // itself is allowed, the next size is not.
    const Bytes aboveCap(cap + 1, 0);
    const fs::path path = dir.path() / "big.paq";
    ASSERT_TRUE(MakeArchive(path, {{"graphics/at.bin", atCap}, {"graphics/above.bin", aboveCap}},
                            ZIP_EM_AES_256, kPassword));
    const auto pack = ResourcePack::Open(path.string(), kPassword);
    ASSERT_NE(pack, nullptr);
    Bytes out;
    EXPECT_FALSE(pack->Read("graphics\\above.bin", out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(pack->Read("graphics\\at.bin", out));
    EXPECT_EQ(out.size(), cap);
}

// An entry may claim an encryption that libzip does not know (the strong-encryption flag). It
// cannot be read, the rest of the pack can, and nothing leaks: libzip 1.7 loses the reader it
// has half built if such an entry is opened at all, which the sanitizer build would report.
TEST(ResourcePackRead, EntriesWithAnUnknownEncryptionAreRefused) {
    TempDir dir;
    const fs::path path = dir.path() / "strong.paq";
    // Both entries are stored without encryption, so only the flags set below set "a.png" apart.
    ASSERT_TRUE(MakeArchive(
        path, {{"graphics/a.png", ToBytes("aaaa")}, {"graphics/b.png", ToBytes("bbbb")}},
        ZIP_EM_NONE, ""));
    Bytes zip = ReadFile(path);
    const EntryHeaders a = FindHeaders(zip, "graphics/a.png");
    ASSERT_NE(a.local, EntryHeaders::kNone);
    ASSERT_NE(a.central, EntryHeaders::kNone);
    // Bit 0 of a ZIP entry's flags says it is encrypted and bit 6 that strong encryption is used.
    constexpr unsigned char kEncryptedStrongly = 0x01 | 0x40;
    // The flags are at offset 6 in the local header and at 8 in the central record. They are
    // stored lowest byte first, so changing that one byte reaches both bits. Setting them in both
    // places keeps the two headers in agreement.
    zip[a.local + 6] |= kEncryptedStrongly;
    zip[a.central + 8] |= kEncryptedStrongly;
    WriteFile(path, zip);

    const auto pack = ResourcePack::Open(path.string(), kPassword);
    ASSERT_NE(pack, nullptr);
    Bytes out;
    EXPECT_FALSE(pack->Read("graphics\\a.png", out));
    EXPECT_TRUE(out.empty());
    // Also shows that an unencrypted entry is readable in a pack opened with a password.
    ASSERT_TRUE(pack->Read("graphics\\b.png", out));
    EXPECT_EQ(ToString(out), "bbbb");
}

// A player may build a pack with standard tools, which use the traditional ZIP encryption.
class TraditionalEncryption : public ::testing::Test {
  protected:
    // Expects the pack to hold stone_ and font_ under the two names used here. A failed ASSERT
    // returns only from this helper, so tests call it as their last step.
    void ExpectReadable(const fs::path& pack) {
        const auto opened = ResourcePack::Open(pack.string(), kPassword);
        ASSERT_NE(opened, nullptr);
        Bytes out;
        ASSERT_TRUE(opened->Read("graphics\\stone.png", out));
        EXPECT_EQ(out, stone_);
        ASSERT_TRUE(opened->Read("graphics\\font.fnt", out));
        EXPECT_EQ(out, font_);

        const auto wrong = ResourcePack::Open(pack.string(), "Q9X2");
        if (wrong != nullptr) {  // the one-byte verifier lets 1 in 256 wrong passwords pass
            EXPECT_FALSE(wrong->Read("graphics\\stone.png", out));
        }
    }

    TempDir dir_;
    Bytes stone_ = RandomBytes(30000, 13);
    // The long run of one letter shrinks well while the random bytes of stone_ hardly do, so both
    // kinds of content pass through the traditional encryption.
    Bytes font_ = ToBytes(std::string(3000, 'x') + "[HGEFONT]\n");
};

TEST_F(TraditionalEncryption, PackWrittenByLibzipReads) {
    // The second argument asks about writing; libzip may be built without this method, and then
    // the test is skipped rather than failed.
    if (zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1) == 0) {
        GTEST_SKIP() << "this libzip cannot write traditional encryption";
    }
    const fs::path pack = dir_.path() / "trad.paq";
    ASSERT_TRUE(MakeArchive(pack, {{"graphics/stone.png", stone_}, {"graphics/font.fnt", font_}},
                            ZIP_EM_TRAD_PKWARE, kPassword));
    ExpectReadable(pack);
}

TEST_F(TraditionalEncryption, PackWrittenByZipToolReads) {
    if (std::system("command -v zip >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "the zip tool is not installed";
    }
    WriteFile(dir_.path() / "src/graphics/stone.png", stone_);
    WriteFile(dir_.path() / "src/graphics/font.fnt", font_);
    const fs::path pack = dir_.path() / "zip.paq";
    // Changing into src first makes the entry names start with "graphics/" instead of the
    // temporary folder's path. The pack's path does not depend on the current folder, the quotes
    // keep paths with spaces whole, and && stops zip from running in the wrong folder if cd fails.
    const std::string command = "cd '" + (dir_.path() / "src").string() + "' && zip -q -r -P " +
                                kPassword + " '" + pack.string() + "' graphics";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ExpectReadable(pack);  // the folder entry "graphics/" that zip adds is passed over
}

TEST(WritePack, RefusesPasswordsTheGameCannotUse) {
    TempDir dir;
    WriteFile(dir.path() / "src/graphics/bug.png", ToBytes("bug"));
    // Empty, too short, too long, small letters, a sign, a space, and a letter outside ASCII,
    // which takes two bytes in UTF-8 and so makes five bytes out of four letters.
    for (const char* password : {"", "Z7B", "Z7B45", "z7b4", "Z7B-", "Z7B ", "ZÄB4"}) {
        std::string error;
        EXPECT_FALSE(WritePack(dir.path() / "p.paq", dir.path() / "src", password, error))
            << password;
        EXPECT_FALSE(error.empty()) << password;
        EXPECT_FALSE(fs::exists(dir.path() / "p.paq")) << password;
    }
    EXPECT_TRUE(IsValidPackPassword("Z7B4"));
    EXPECT_TRUE(IsValidPackPassword("0000"));
}

TEST(WritePack, FailureLeavesTheEarlierPackInPlace) {
    TempDir dir;
    const fs::path output = dir.path() / "Graphics.paq";
    // Plain text is enough here, because the earlier file is only compared byte for byte and never
    // opened as a pack.
    WriteFile(output, ToBytes("earlier pack"));
    WriteFile(dir.path() / "src/graphics/bug.png", ToBytes("bug"));
    // A sparse file costs no disk space but is too big for a pack entry.
    const fs::path huge = dir.path() / "src/graphics/huge.bin";
    { std::ofstream(huge, std::ios::binary).put('x'); }
    // Extends the one-byte file to one byte over the cap, the smallest size that must be refused.
    fs::resize_file(huge, ResourcePack::kMaxEntrySize + 1);

    std::string error;
    EXPECT_FALSE(WritePack(output, dir.path() / "src", kPassword, error));
    // The message has to name the offending file, so that the user knows which one to remove.
    EXPECT_NE(error.find("huge.bin"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(output), ToBytes("earlier pack"));
    // Besides the old pack and the source folder nothing may remain, such as a half-written
    // temporary file.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_TRUE(entry.path() == output || entry.path().filename() == "src") << entry.path();
    }

    // Emptied so that the check below cannot be satisfied by the message from the first failure.
    error.clear();
    EXPECT_FALSE(WritePack(output, dir.path() / "no such folder", kPassword, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(output), ToBytes("earlier pack"));
}

TEST(WritePack, OrdersEntriesByNameAndLeavesOutHiddenFilesAndItsOwnOutput) {
    TempDir dir;
    // Seven files, of which three are hidden: two by their own name and .git/config by its
    // folder's. That leaves the four entries expected below.
    for (const char* name : {"graphics/z.png", "graphics/a/b.fnt", "graphics/B.png", "a.txt",
                             ".gitkeep", "graphics/.hidden", ".git/config"}) {
        WriteFile(dir.path() / name, ToBytes(name));
    }
    // Placed inside the folder being packed on purpose, so the second run finds the first pack
    // among its input.
    const fs::path output = dir.path() / "Graphics.paq";
    std::string error;
    ASSERT_EQ(WritePack(output, dir.path(), kPassword, error), 4u) << error;
    // Packing again must not take the first pack in as an entry.
    ASSERT_EQ(WritePack(output, dir.path(), kPassword, error), 4u) << error;

    // Opened with libzip rather than ResourcePack, to see the order and encryption actually stored
    // in the archive.
    zip_t* zip = zip_open(output.c_str(), ZIP_RDONLY, nullptr);
    ASSERT_NE(zip, nullptr);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        // The name belongs to the archive, so it is copied into a string; the list is still needed
        // after zip_discard.
        names.emplace_back(zip_get_name(zip, static_cast<zip_uint64_t>(i), 0));
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st), 0);
        EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256) << names.back();
    }
    zip_discard(zip);
    // Whole paths are compared by character code, so capitals come first: "graphics/B.png" stands
    // before "graphics/a/b.fnt".
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "graphics/B.png", "graphics/a/b.fnt",
                                               "graphics/z.png"}));
}

TEST(WritePack, EmptyFolderGivesAnEmptyPackThatOpens) {
    TempDir dir;
    fs::create_directories(dir.path() / "src/graphics");
    std::string error;
    // Zero entries is a success, not an error, and the empty graphics folder does not count as
    // one.
    ASSERT_EQ(WritePack(dir.path() / "p.paq", dir.path() / "src", kPassword, error), 0u) << error;
    const auto pack = ResourcePack::Open((dir.path() / "p.paq").string(), kPassword);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->EntryCount(), 0u);
    Bytes out;
    EXPECT_FALSE(pack->Read("graphics\\bug.png", out));
}

TEST(MakePackTool, ExitCodesAndPasswordSources) {
    TempDir dir;
    WriteFile(dir.path() / "src/graphics/bug.png", ToBytes("bug"));
    const std::string tool = ZEMA_MAKE_PACK_PATH;
    const std::string out = (dir.path() / "p.paq").string();
    const std::string src = (dir.path() / "src").string();
    const std::string log = (dir.path() / "log.txt").string();

    struct Case {
        const char* environment;  // ZEMABUGS_PACK_PASSWORD, null: unset
        std::string arguments;
        int exitCode;
        const char* password;  // that opens the result; null: no pack expected
    };
    // Exit code 0 means a pack was made, 2 a bad password, wrong number of arguments or missing
    // source folder, and 1 that the output could not be written. An empty variable counts as unset
    // and gives the default password.
    const Case cases[] = {
        {nullptr, "'" + out + "' '" + src + "'", 0, ZEMA_DEFAULT_PACK_PASSWORD},
        {"", "'" + out + "' '" + src + "'", 0, ZEMA_DEFAULT_PACK_PASSWORD},
        {"Q9X2", "'" + out + "' '" + src + "'", 0, "Q9X2"},
        {"q9x2", "'" + out + "' '" + src + "'", 2, nullptr},
        {"Q9X22", "'" + out + "' '" + src + "'", 2, nullptr},
        {nullptr, "'" + out + "'", 2, nullptr},
        {nullptr, "", 2, nullptr},
        {nullptr, "'" + out + "' '" + src + "' extra", 2, nullptr},
        {nullptr, "'" + out + "' '" + src + "/missing'", 2, nullptr},
        {nullptr, "'" + src + "' '" + src + "'", 1, nullptr},  // the output is a folder
    };
    for (const Case& c : cases) {
        // Removes the previous case's pack, so whatever exists afterwards was made by this run.
        fs::remove(out);
        // A value inherited from whoever runs the tests would change the cases that expect the
        // variable to be unset, so env -u takes it out.
        std::string command = c.environment == nullptr ? "env -u ZEMABUGS_PACK_PASSWORD "
                                                       : "env ZEMABUGS_PACK_PASSWORD='" +
                                                             std::string(c.environment) + "' ";
        // Standard output is redirected first and errors are then sent to the same place; in the
        // other order the errors would miss the log.
        command += "'" + tool + "' " + c.arguments + " >'" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        // The exit code means something only if the shell ended normally and was not killed by a
        // signal.
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << command;

        // Paths are taken out first: a password of four digits could be part of one.
        std::string printed = ToString(ReadFile(log));
        // Each round erases one occurrence and shortens the text, so the loop ends once the
        // folder's path is gone.
        for (std::size_t at; (at = printed.find(dir.path().string())) != std::string::npos;) {
            printed.erase(at, dir.path().string().size());
        }
        // Checked for every case, successful or not: the tool must not print either password.
        for (const char* secret : {ZEMA_DEFAULT_PACK_PASSWORD, "Q9X2"}) {
            EXPECT_EQ(printed.find(secret), std::string::npos) << command << "\n" << printed;
        }
        if (c.password == nullptr) {
            EXPECT_FALSE(fs::exists(out)) << command;
        } else {
            // Opening with the expected password and reading the entry proves which password the
            // tool really used, beyond the mere existence of the file.
            const auto pack = ResourcePack::Open(out, c.password);
            ASSERT_NE(pack, nullptr) << command;
            Bytes bytes;
            EXPECT_TRUE(pack->Read("graphics\\bug.png", bytes)) << command;
            EXPECT_EQ(bytes, ToBytes("bug"));
        }
    }
}
