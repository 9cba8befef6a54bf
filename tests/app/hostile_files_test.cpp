// Hostile or careless files met by the real game binary: special files, links and read-only
// files where the outputs go, outputs naming the game's own inputs, crafted fonts and images,
// endless scripts and stop signals. Each case runs in a folder of its own and must end with
// the right status and message, destroying nothing it should not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "build_settings.h"
#include "core/utf8_text.h"
#include "tests/app/game_run.h"

namespace fs = std::filesystem;
using namespace game_run;

namespace {

const fs::path kGame = ZEMA_GAME_PATH;

// One row of a table. The test body fills a folder with prepare, runs the game with args, compares
// status and stderr, and then calls check. prepare is called without a test for emptiness, so a
// row must supply it, while a null check means that the status, stderr, the log piece and the
// absence of leftovers are enough.
struct Case {
    const char* what;
    std::vector<std::string> args;
    // 0 for a run that completes, 2 for a refused option, file or script, and 1 for art the game
    // cannot start with.
    int exitCode;
    // The starts of the lines the run must leave on stderr, in order.
    std::vector<std::string> stderrLines;
    // A piece the log must hold; empty: not looked at.
    std::string logPiece;
    // Puts the pack and the files of the case in place.
    std::function<void(const CaseFolder&)> prepare;
    // What must hold afterwards: the files that had to survive, what was written.
    std::function<void(const CaseFolder&, const RunResult&)> check;
};

// The font description with every glyph box made `size` pixels square.
std::string WithHugeGlyphs(const std::string& text, int size) {
    // The description is rebuilt line by line, so whatever is not a glyph line comes out byte for
    // byte as it went in.
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The end is moved past the newline, so each line keeps its own ending, a carriage return
        // included, and the pieces join up again exactly. A last line without a newline runs to
        // the end of the text.
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        if (line.starts_with("Char=")) {
            // Char=code,x,y,w,h,pre,post: replace w and h.
            std::vector<std::string> fields;
            std::size_t from = 0;
            // Each turn takes the text before the next comma. For "Char=41,10,20,8,12,0,1" this
            // gives six fields, from "Char=41" to "0", and the seventh has no comma after it, so
            // it is added after the loop.
            for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos;) {
                fields.push_back(line.substr(from, comma - from));
                from = comma + 1;
            }
            fields.push_back(line.substr(from));
            // A line that does not split into exactly seven fields is passed on unchanged, since w
            // and h could then not be found by position; a comma inside the code itself would make
            // eight.
            if (fields.size() == 7) {
                // Fields 3 and 4 are w and h, counted from "Char=code" as 0. With a size of 20000
                // the line "Char=41,10,20,8,12,0,1" becomes "Char=41,10,20,20000,20000,0,1", and
                // its line ending survives inside the last field.
                fields[3] = fields[4] = std::to_string(size);
                line.clear();
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    line += (i == 0 ? "" : ",") + fields[i];
                }
            }
        }
        out += line;
        start = end;
    }
    return out;
}

// symlink_status does not follow links, so a file replaced by a link to the same text fails here
// too. Permissions are not compared; a case that cares about them checks them itself.
void ExpectUntouched(const fs::path& path, const std::string& text) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path;
    EXPECT_EQ(ReadText(path), text) << path;
}

// An output naming the loaded population or another output, however it is spelt: refused
// before the first frame with both options named, and nothing in work/ changes (keep.json is
// the loaded file, alias.json a link to out.json's place).
std::vector<Case> Collisions() {
    // Just the parts in which the collisions differ; the status, the files put in place and the
    // checks afterwards are the same for each and are added in the loop below.
    struct Collision {
        const char* what;
        std::vector<std::string> args;
        const char* line;
    };
    // In each line the option named first is the output that is refused, whatever the order of the
    // arguments: --dump out.json --save ./out.json refuses the save. --stats writes a second table
    // whose name is made from the first, keep giving keep-races and out.csv giving out-races.csv,
    // so that name can collide as well.
    const Collision collisions[] = {
        {"dump naming the loaded file",
         {"--load", "keep.json", "--dump", "keep.json"},
         "zemabugs: cannot write the dump keep.json: it is one of the game's inputs: --dump and "
         "--load name one file"},
        {"screenshot naming the loaded file",
         {"--load", "keep.json", "--screenshot", "./keep.json"},
         "zemabugs: cannot write the screenshot ./keep.json: it is one of the game's inputs: "
         "--screenshot and --load name one file"},
        {"stats naming the loaded file",
         {"--stats", "keep.json", "--load", "keep.json"},
         "zemabugs: cannot write the statistics keep.json: it is one of the game's inputs: --stats "
         "and --load name one file"},
        {"stats races table naming the loaded file",
         {"--stats", "keep", "--load", "keep-races"},
         "zemabugs: cannot write the statistics keep-races: it is one of the game's inputs: "
         "--stats and --load name one file"},
        // A loaded population may be saved back to its own file (the save keeps the earlier
        // version), but no other input may be written over.
        {"save naming the input script",
         {"--input", "keep.json", "--save", "./keep.json"},
         "zemabugs: cannot write the population ./keep.json: it is one of the game's "
         "inputs: --save and --input name one file"},
        {"dump and save on one new file",
         {"--dump", "out.json", "--save", "./out.json"},
         "zemabugs: cannot write the population ./out.json: it is another output: --save and "
         "--dump name one file"},
        {"dump and save on one file through a link",
         {"--dump", "out.json", "--save", "alias.json"},
         "zemabugs: cannot write the population alias.json: it is another output: --save and "
         "--dump name one file"},
        {"stats and save on one file",
         {"--stats", "out.json", "--save", "out.json"},
         "zemabugs: cannot write the population out.json: it is another output: --save and "
         "--stats name one file"},
        {"stats and dump on one file",
         {"--stats", "out.json", "--dump", "out.json"},
         "zemabugs: cannot write the statistics out.json: it is another output: --stats and "
         "--dump name one file"},
        {"stats and screenshot on one file",
         {"--stats", "out.json", "--screenshot", "out.json"},
         "zemabugs: cannot write the statistics out.json: it is another output: --stats and "
         "--screenshot name one file"},
        {"stats races table and dump on one file",
         {"--stats", "out.csv", "--dump", "out-races.csv"},
         "zemabugs: cannot write the statistics out-races.csv: it is another output: --stats and "
         "--dump name one file"},
    };
    std::vector<Case> cases;
    for (const Collision& collision : collisions) {
        // A collision leaves exactly one line on stderr and status 2. The lambdas capture nothing,
        // so they may outlive this function together with the rows.
        cases.push_back({collision.what,
                         ShortRun(collision.args),
                         2,
                         {collision.line},
                         "",
                         [](const CaseFolder& c) {
                             UseGamePack(c);
                             WriteText(c.Work() / "keep.json", "precious");
                             WriteText(c.Work() / "keep-races", "precious");
                             // The link dangles at first, since out.json does not exist yet. That
                             // the two names lead to one place must therefore be found out without
                             // an existing file to compare.
                             fs::create_symlink("out.json", c.Work() / "alias.json");
                         },
                         [](const CaseFolder& c, const RunResult&) {
                             ExpectUntouched(c.Work() / "keep.json", "precious");
                             ExpectUntouched(c.Work() / "keep-races", "precious");
                             // The listing must hold exactly the three names put there. An
                             // out.json would mean that one output had been written before the
                             // collision was noticed.
                             EXPECT_EQ(
                                 FilesBelow(c.Work()),
                                 (std::set<std::string>{"alias.json", "keep-races", "keep.json"}));
                         }});
    }
    return cases;
}

// The rows follow the order of the members of Case: name, arguments, status, stderr lines, log
// piece, prepare, check. An empty list of stderr lines is a demand too: the run must then print
// nothing there.
std::vector<Case> Cases() {
    const std::vector<std::string> run = ShortRun();
    // A default argument does not carry over to a function pointer, so calls through this name
    // must pass a list, and the run without extra arguments is made by the direct call above.
    const auto with = &ShortRun;
    // The lambdas that use this text capture it by value, because they are kept in the rows and
    // called long after this function has returned. It holds for rows that keep the short run's
    // own frame count.
    const std::string dumpStart = "{\"frame\":3,";

    return {
        // Outside text stays text: stray clipboard bytes reach the dump as U+FFFD, and a path
        // with terminal escapes reaches the log escaped.
        {"clipboard of stray bytes",
         with({"--input", "play.txt", "--dump", "state.json"}),
         0,
         {},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             // FF and FE can never occur in UTF-8, and C3 opens a two-byte character that the
             // line's end cuts short. The literal is split because a and b are hex digits and
             // would otherwise be read as part of the \xFE escape.
             WriteText(c.Work() / "play.txt",
                       "1 clipboard \xFF\xFE"
                       "ab\xC3\n");
         },
         [](const CaseFolder& c, const RunResult&) {
             const std::string dump = ReadText(c.Work() / "state.json");
             EXPECT_TRUE(Utf8Text::IsValid(dump));
             // Each of the three stray bytes becomes one U+FFFD, the bytes EF BF BD, while a and b
             // stay as they are, so the five bytes given come out as eleven. The quotes at both
             // ends pin the whole string, so an extra or a lost character fails.
             EXPECT_NE(dump.find("\"\xEF\xBF\xBD\xEF\xBF\xBD"
                                 "ab\xEF\xBF\xBD\""),
                       std::string::npos);
         }},
        {"loaded path with terminal escapes",
         with({"--frames", "40", "--input", "skip.txt", "--load", "\x1b]0;PWNED\x07.json"}),
         2,
         {"zemabugs: cannot load the population \\x1B]0;PWNED\\x07.json: there is no file"},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             WriteText(c.Work() / "skip.txt",
                       "1 mouse 10 10\n2 button left down\n3 button left up\n");
         },
         [](const CaseFolder& c, const RunResult& r) {
             // The expected stderr line already shows the escape spelt out; here the raw byte is
             // looked for in the whole of both texts, so a second, unescaped mention of the path
             // would fail as well.
             EXPECT_EQ(ReadText(c.Log()).find('\x1b'), std::string::npos);
             EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
         }},

        // Outputs: whatever stands at the path or its old temporary names survives.
        {"dump beside a planted link and file at the temporary names",
         with({"--dump", "state.json"}),
         0,
         {},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             WriteText(c.Work() / "victim", "precious");
             // A writer that simply opened this name for its temporary file would follow the link
             // and empty victim, so the text of victim shows whether that happened.
             fs::create_symlink("victim", c.Work() / "state.json.tmp");
             WriteText(c.Work() / "notes.tmp", "notes");
         },
         [dumpStart](const CaseFolder& c, const RunResult&) {
             ExpectUntouched(c.Work() / "victim", "precious");
             ExpectUntouched(c.Work() / "notes.tmp", "notes");
             // The link itself must remain, which rules out a writer that clears the name before
             // using it.
             EXPECT_TRUE(fs::is_symlink(c.Work() / "state.json.tmp"));
             EXPECT_TRUE(ReadText(c.Work() / "state.json").starts_with(dumpStart));
         }},
        {"dump onto a FIFO nobody reads",
         with({"--dump", "state.json"}),
         2,
         {"zemabugs: cannot write the dump state.json: nothing reads from it"},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             // Opening a FIFO for writing normally waits until a reader comes, and none does here,
             // so the run has to notice this and end with its message instead of hanging.
             ASSERT_EQ(::mkfifo((c.Work() / "state.json").c_str(), 0600), 0);
         },
         [](const CaseFolder& c, const RunResult&) {
             // The path must still be a FIFO: a finished dump renamed over it would have turned it
             // into a regular file.
             EXPECT_TRUE(fs::is_fifo(c.Work() / "state.json"));
         }},
        {"dump onto a link to the null device",
         with({"--dump", "null", "--screenshot", "null"}),
         0,
         {},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             // The dump and the screenshot both go through this link in one run, and this is
             // accepted, unlike two outputs that name one ordinary file.
             fs::create_symlink("/dev/null", c.Work() / "null");
         },
         [](const CaseFolder& c, const RunResult&) {
             // Putting a finished file in place by renaming it onto the path would replace the
             // link, so the outputs must be written through it.
             EXPECT_TRUE(fs::is_symlink(c.Work() / "null"));
             EXPECT_TRUE(fs::is_character_file("/dev/null"));
         }},
        {"dump to standard output",
         with({"--dump", "/dev/stdout"}),
         0,
         {},
         "",
         UseGamePack,
         [dumpStart](const CaseFolder&, const RunResult& r) {
             // The dump has to be the first thing on standard output; a greeting or progress line
             // before it would break a reader that expects JSON.
             EXPECT_TRUE(r.out.starts_with(dumpStart)) << r.out.substr(0, 80);
         }},
        {"dump onto a read-only file",
         with({"--dump", "state.json"}),
         2,
         {"zemabugs: cannot write the dump state.json: the file is read-only"},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             WriteText(c.Work() / "state.json", "old");
             // Replacing a file by a rename needs write permission on the folder, not on the file,
             // so this permission would not stop such a write by itself. The run must look at it
             // and refuse.
             fs::permissions(c.Work() / "state.json", fs::perms::owner_read);
         },
         [](const CaseFolder& c, const RunResult&) {
             ExpectUntouched(c.Work() / "state.json", "old");
             // The comparison is exact, so a run that added write permission and left it there
             // fails even when the text is unchanged.
             EXPECT_EQ(fs::status(c.Work() / "state.json").permissions(), fs::perms::owner_read);
         }},
        // Refused before the first frame: the log never sees the game start.
        {"dump naming the input script",
         with({"--input", "play.txt", "--dump", "./play.txt"}),
         2,
         {"zemabugs: cannot write the dump ./play.txt: it is one of the game's inputs"},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             // The script is given as play.txt and the dump as ./play.txt, so comparing the two
             // arguments as plain text would miss that they are one file.
             WriteText(c.Work() / "play.txt", "1 key N down\n");
         },
         [](const CaseFolder& c, const RunResult&) {
             ExpectUntouched(c.Work() / "play.txt", "1 key N down\n");
         }},
        {"screenshot naming the pack",
         with({"--screenshot", "../bin/Graphics.paq"}),
         2,
         {"zemabugs: cannot write the screenshot ../bin/Graphics.paq: it is one of the game's "
          "inputs"},
         "",
         UseGamePack,
         [](const CaseFolder& c, const RunResult&) {
             // The whole pack is compared with the one from the build, so even a truncated or
             // partly written file is noticed.
             EXPECT_EQ(ReadText(c.Pack()), ReadText(fs::path(ZEMA_GAME_PACK_PATH)));
         }},

        // Crafted art: bounded work, a log line where something is refused.
        {"font with huge glyph boxes",
         with({"--frames", "5", "--dump", "state.json"}),
         0,
         {},
         "",
         [](const CaseFolder& c) {
             c.MakePack([](const fs::path& g) {
                 // A box of 20000 by 20000 is 400 million pixels for a single glyph. The run must
                 // still complete with status 0 and say nothing on stderr.
                 WriteText(g / "font.fnt", WithHugeGlyphs(ReadText(g / "font.fnt"), 20000));
             });
         },
         nullptr},
        {"font with twenty thousand Bitmap lines",
         with({"--dump", "state.json"}),
         0,
         {},
         "",
         [](const CaseFolder& c) {
             c.MakePack([](const fs::path& g) {
                 std::string text = ReadText(g / "font.fnt");
                 std::string repeated;
                 for (int i = 0; i < 20000; ++i) {
                     repeated += "Bitmap=font.png\r\n";
                 }
                 // The copies go before the first Bitmap line, which stays, so the description has
                 // 20001 or more of them. The font must contain such a line: without one, find
                 // returns npos and insert throws.
                 text.insert(text.find("Bitmap="), repeated);
                 WriteText(g / "font.fnt", text);
             });
         },
         nullptr},
        {"loose font texture outside the folder",
         with({"--dump", "state.json"}),
         0,
         {"Font graphics\\font.fnt: cannot load its texture ../../secret.png."},
         "Font graphics\\font.fnt: cannot load its texture ../../secret.png.",
         [](const CaseFolder& c) {
             // The pack lacks the font; the loose description beside the game climbs out.
             c.MakePack([](const fs::path& g) { fs::remove(g / "font.fnt"); });
             fs::create_directories(c.Bin() / "graphics");
             WriteText(c.Bin() / "graphics/font.fnt", "[HGEFONT]\nBitmap=../../secret.png\n");
             // The texture named by the description is a real, readable image, so the failure to
             // load it comes from where it lies and not from a missing or broken file.
             WriteText(c.Root() / "secret.png", ReadText(fs::path(ZEMA_ASSETS_DIR) / "font.png"));
         },
         nullptr},
        {"loose font texture above 64 MiB",
         with({"--dump", "state.json"}),
         0,
         {"Font graphics\\font.fnt: cannot load its texture big.png."},
         "Font graphics\\font.fnt: cannot load its texture big.png.",
         [](const CaseFolder& c) {
             c.MakePack([](const fs::path& g) { fs::remove(g / "font.fnt"); });
             fs::create_directories(c.Bin() / "graphics");
             WriteText(c.Bin() / "graphics/font.fnt", "[HGEFONT]\nBitmap=big.png\n");
             WriteText(c.Bin() / "graphics/big.png",
                       ReadText(fs::path(ZEMA_ASSETS_DIR) / "font.png"));
             // The file grows to 67108865 bytes, one more than 64 MiB. The added bytes are zeros
             // after a complete image, so the size is what the refusal rests on, not damaged
             // picture data.
             fs::resize_file(c.Bin() / "graphics/big.png", 64ull * 1024 * 1024 + 1);
         },
         nullptr},
        {"bug image of one pixel",
         run,
         1,
         {"Image graphics\\bug.png is 1 x 1 pixels, smaller than one frame of 46 x 46.",
          "Error: Can't load graphics."},
         "Image graphics\\bug.png is 1 x 1 pixels",
         [](const CaseFolder& c) {
             // This is the one row with status 1: an image too small for a single frame stops the
             // start with two lines on stderr, whereas the font cases above play on and end with
             // 0.
             c.MakePack([](const fs::path& g) {
                 // A 1 x 1 PNG, opaque white.
                 const unsigned char png[] = {
                     0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                     0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                     0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
                     0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0x0F, 0x04, 0x00,
                     0x09, 0xFB, 0x03, 0xFD, 0xFB, 0x5E, 0x6B, 0x2B, 0x00, 0x00, 0x00, 0x00,
                     0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
                 // The length is passed because the array contains zero bytes, and a string made
                 // from the pointer alone would stop at the first of them.
                 WriteText(g / "bug.png",
                           std::string(reinterpret_cast<const char*>(png), sizeof png));
             });
         },
         nullptr},

        // Scripts and arguments: capped, and quoted back escaped.
        {"endless script",
         with({"--input", "/dev/zero"}),
         2,
         {"zemabugs: /dev/zero: the input script is larger than 64 MiB"},
         "",
         UseGamePack,
         nullptr},
        {"script word with terminal escapes",
         with({"--input", "evil.txt"}),
         2,
         {"zemabugs: evil.txt:1: unknown key '\\x1B]0;owned\\x07\\x1B[2J'"},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             // The word contains no blank, so it is read as one key name and quoted back whole,
             // with each control byte spelt as four plain characters such as \x1B.
             WriteText(c.Work() / "evil.txt", "1 key \x1b]0;owned\x07\x1b[2J down\n");
         },
         nullptr},
        {"script with a byte-order mark",
         with({"--input", "bom.txt", "--dump", "state.json"}),
         0,
         {},
         "",
         [](const CaseFolder& c) {
             UseGamePack(c);
             // The literal is split after the mark because the 1 that follows is a hex digit and
             // would be drawn into the \xBF escape.
             WriteText(c.Work() / "bom.txt",
                       "\xEF\xBB\xBF"
                       "1 key L down\n2 key L up\n");
         },
         // A mark read as part of the frame number would stop the run with "frame must be".
         nullptr},
        {"seed with a blank before the minus",
         {"--headless", "--seed", " -1"},
         2,
         {"zemabugs: bad value for --seed:  -1"},
         "",
         UseGamePack,
         nullptr},
    };
}

// gtest finds this through the namespace of Case and uses it to name the row in its output;
// without it a failed case would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

// One suite serves both tables, each instantiated under its own prefix below, so a row in either
// goes through the same checks.
class HostileFiles : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(HostileFiles, AreMetWithoutHarm) {
    const Case& c = GetParam();
    // The folder takes its name from the case, so the what texts should differ between the two
    // tables as well as within each; cases of the same name would share a folder.
    CaseFolder folder("hostile_" + CaseName(c.what));
    c.prepare(folder);
    // An ASSERT inside prepare leaves only the lambda, so the failure has to be asked for here;
    // otherwise the game would run in a half-made folder and report misleading errors.
    if (HasFatalFailure()) {
        return;
    }
    const RunResult r = folder.RunGame(c.args, {}, 120);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const std::vector<std::string> errLines = Lines(r.err);
    // The count is asserted before the loop, so the index below is valid for both lists, and an
    // unexpected extra line on stderr is a failure in itself.
    ASSERT_EQ(errLines.size(), c.stderrLines.size()) << r.err;
    for (std::size_t i = 0; i < errLines.size(); ++i) {
        // Only the start is compared, so a row can leave out the end of a message, such as the
        // reason that follows it.
        EXPECT_TRUE(errLines[i].starts_with(c.stderrLines[i])) << errLines[i];
    }
    if (!c.logPiece.empty()) {
        EXPECT_NE(ReadText(folder.Log()).find(c.logPiece), std::string::npos)
            << ReadText(folder.Log());
    }
    // A row's nullptr makes an empty std::function, and calling that would throw.
    if (c.check) {
        c.check(folder, r);
    }
    // No temporary file is ever left behind.
    for (const std::string& file : FilesBelow(folder.Root())) {
        EXPECT_FALSE(file.ends_with(".part")) << "left behind: " << file;
    }
}

// gtest builds the tables while it registers the tests, before a case runs, so the rows hold only
// texts and functions, and files are first made in prepare.
INSTANTIATE_TEST_SUITE_P(Table, HostileFiles, ::testing::ValuesIn(Cases()), CaseTestName<Case>);
INSTANTIATE_TEST_SUITE_P(Collisions, HostileFiles, ::testing::ValuesIn(Collisions()),
                         CaseTestName<Case>);

// Ctrl+C or SIGTERM during a headless run: it ends after the frame and still writes both
// outputs, complete, with no temporary file left.
TEST(HostileSignals, StopAHeadlessRunCleanly) {
    for (const char* signal : {"INT", "TERM"}) {
        SCOPED_TRACE(signal);
        CaseFolder folder(std::string("hostile_signal_") + signal);
        folder.UseGamePack();
        // timeout sends the signal after 5 seconds, long before a billion frames are done. With
        // --preserve-status it returns the game's own status instead of 124, so 0 means that the
        // game caught the signal and ended by itself; killed by it, the status would be 130 for
        // INT or 143 for TERM.
        const RunResult r = RunProgram(
            "/usr/bin/timeout",
            {"--preserve-status", "-s", signal, "5", (folder.Bin() / "zemabugs").string(),
             "--headless", "--seed", "7", "--frames", "1000000000", "--dump", "state.json",
             "--screenshot", "shot.png"},
            folder.Work(), folder.Home(), {}, 120);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The frame number depends on the speed of the machine, so the comparison stops before it.
        EXPECT_TRUE(r.err.starts_with("Stopped by a signal after frame ")) << r.err;
        const std::string dump = ReadText(folder.Work() / "state.json");
        EXPECT_TRUE(dump.starts_with("{\"frame\":")) << dump.substr(0, 40);
        // The closing brace and newline come last, so a dump cut off while being written fails
        // here although its start looks right.
        EXPECT_TRUE(dump.ends_with("}\n"));
        EXPECT_TRUE(ReadText(folder.Work() / "shot.png").starts_with("\x89PNG"));
        for (const std::string& file : FilesBelow(folder.Work())) {
            EXPECT_FALSE(file.ends_with(".part")) << file;
        }
    }
}
