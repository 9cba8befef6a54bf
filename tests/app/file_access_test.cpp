// A played session touches the disk only in the game's own state folder and at the paths the
// player named (the dump, the screenshot, the pictures folder for F12), starts no other program
// and so no shell, and never shows the pack password. The real game binary plays a generated
// session under strace, which reports every file the game opens for writing, creates, renames
// or removes, and every program it starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "build_settings.h"
#include "tests/app/game_run.h"

namespace fs = std::filesystem;
using game_run::CaseFolder;
using game_run::FilesBelow;
using game_run::Lines;
using game_run::ReadText;
using game_run::RunProgram;
using game_run::RunResult;
using game_run::WriteText;

namespace {

const fs::path kMakeSoakScript = ZEMA_MAKE_SOAK_SCRIPT_PATH;

fs::path FindStrace() {
    for (const char* candidate : {"/usr/bin/strace", "/bin/strace"}) {
        if (fs::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

// System calls that change the file system; an open changes it when its flags say so.
bool ChangesFiles(const std::string& call, const std::string& args) {
    static const std::set<std::string> changing = {
        "creat",    "mkdir",    "mkdirat", "rename",   "renameat", "renameat2", "unlink",
        "unlinkat", "rmdir",    "link",    "linkat",   "symlink",  "symlinkat", "truncate",
        "chmod",    "fchmodat", "chown",   "fchownat", "lchown",   "mknod",     "mknodat"};
    if (changing.contains(call)) {
        return true;
    }
    if (call == "open" || call == "openat" || call == "openat2") {
        return args.find("O_WRONLY") != std::string::npos ||
               args.find("O_RDWR") != std::string::npos ||
               args.find("O_CREAT") != std::string::npos ||
               args.find("O_TRUNC") != std::string::npos;
    }
    return false;
}

bool IsBelow(const fs::path& path, const fs::path& root) {
    const fs::path normalRoot = root.lexically_normal();
    const auto [rootEnd, pathAt] =
        std::mismatch(normalRoot.begin(), normalRoot.end(), path.begin(), path.end());
    return rootEnd == normalRoot.end();
}

struct TraceFindings {
    int programsStarted = 0;           // execve calls, the game's own included
    std::vector<std::string> writes;   // every file-changing call, as traced
    std::vector<std::string> outside;  // those that reach outside the allowed folders
};

// One line of strace's output, "PID call(args" and the rest: the call's name and what follows
// its opening parenthesis. False for lines of another shape ("+++ exited", "--- SIG...").
bool SplitCall(const std::string& line, std::string& call, std::string& args) {
    std::size_t at = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) {
        ++at;
    }
    if (at == 0) {
        return false;
    }
    while (at < line.size() && line[at] == ' ') {
        ++at;
    }
    const std::size_t open = line.find('(', at);
    if (open == std::string::npos || open == at) {
        return false;
    }
    call = line.substr(at, open - at);
    args = line.substr(open + 1);
    return std::all_of(call.begin(), call.end(), [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
    });
}

// The quoted strings of a call's arguments, as strace prints them (backslash escapes kept).
std::vector<std::string> QuotedStrings(const std::string& args) {
    std::vector<std::string> strings;
    for (std::size_t at = args.find('"'); at != std::string::npos; at = args.find('"', at)) {
        std::string text;
        ++at;
        while (at < args.size() && args[at] != '"') {
            if (args[at] == '\\' && at + 1 < args.size()) {
                text += args[at];
                ++at;
            }
            text += args[at];
            ++at;
        }
        ++at;
        strings.push_back(text);
    }
    return strings;
}

// Reads strace's output: "PID call(args) = result" a line; relative paths are taken from the
// game's working directory.
TraceFindings ReadTrace(const std::string& trace, const fs::path& workDir,
                        const std::vector<fs::path>& allowed) {
    TraceFindings findings;
    for (const std::string& line : Lines(trace)) {
        std::string call;
        std::string args;
        if (!SplitCall(line, call, args)) {
            continue;
        }
        if (call == "execve" || call == "execveat") {
            ++findings.programsStarted;
            continue;
        }
        if (!ChangesFiles(call, args)) {
            continue;
        }
        findings.writes.push_back(line);
        // A directory descriptor other than the working directory cannot be resolved here.
        static const std::set<std::string> fromDirectory = {
            "openat", "openat2",   "mkdirat",  "renameat", "renameat2", "unlinkat",
            "linkat", "symlinkat", "fchmodat", "fchownat", "mknodat"};
        const bool fromOtherDirectory =
            fromDirectory.contains(call) && args.find("AT_FDCWD") == std::string::npos;
        for (const std::string& quotedPath : QuotedStrings(args)) {
            const fs::path named = quotedPath;
            const fs::path path =
                (named.is_absolute() ? named : workDir / named).lexically_normal();
            const bool inside = !fromOtherDirectory && std::any_of(allowed.begin(), allowed.end(),
                                                                   [&](const fs::path& root) {
                                                                       return IsBelow(path, root);
                                                                   });
            if (!inside) {
                findings.outside.push_back(line);
                break;
            }
        }
    }
    return findings;
}

}  // namespace

TEST(FileAccess, APlayedSessionWritesOnlyItsStateFolderAndTheNamedPaths) {
    const fs::path strace = FindStrace();
    if (strace.empty()) {
        GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
    }
    CaseFolder folder("played_session");
    folder.UseGamePack();
    const fs::path pictures = folder.Home() / "pictures";
    const fs::path outputs = folder.Work() / "out";
    fs::create_directories(pictures);
    fs::create_directories(outputs);

    // One whole cycle of generated play (8,400 frames): new populations, labels, breeding past a
    // hundred bugs, dragging, the footer link, deleting, every kind of race; then F12.
    const RunResult made = RunProgram(kMakeSoakScript,
                                      {"--seed", "3", "--frames", "8400", "--bugs", "5", "--output",
                                       (folder.Work() / "play.txt").string()},
                                      folder.Work(), folder.Home());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    WriteText(folder.Work() / "play.txt",
              ReadText(folder.Work() / "play.txt") + "8400 key F12 down\n8401 key F12 up\n");
    const std::set<std::string> before = FilesBelow(folder.Root());

    // LeakSanitizer cannot work under a tracer; every other check of a sanitizer build stays.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions =
        "ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
    const fs::path trace = folder.Root() / "trace.txt";
    const RunResult run = RunProgram(strace,
                                     {"-f",
                                      "-qq",
                                      "-e",
                                      "trace=%file,%process",
                                      "-e",
                                      "signal=none",
                                      "-o",
                                      trace.string(),
                                      (folder.Bin() / "zemabugs").string(),
                                      "--headless",
                                      "--seed",
                                      "3",
                                      "--bugs",
                                      "5",
                                      "--frames",
                                      "8402",
                                      "--input",
                                      "play.txt",
                                      "--dump",
                                      "out/state.json",
                                      "--screenshot",
                                      "out/shot.png"},
                                     folder.Work(), folder.Home(),
                                     {"XDG_PICTURES_DIR=" + pictures.string(), asanOptions}, 300);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<fs::path> allowed = {folder.Home() / "state", outputs, pictures};
    const TraceFindings findings = ReadTrace(ReadText(trace), folder.Work(), allowed);
    EXPECT_EQ(findings.programsStarted, 1) << "the game started another program";
    std::string outside;
    for (const std::string& line : findings.outside) {
        outside += line + "\n";
    }
    EXPECT_TRUE(findings.outside.empty()) << outside;
    // The trace did see the writes there are: the log, the dump, the screenshot and F12's
    // picture, each written to a temporary name first or opened for appending.
    EXPECT_GE(findings.writes.size(), 4u);

    // The session clicked the footer link: it was recorded, and nothing was started for it.
    const std::string dump = ReadText(outputs / "state.json");
    EXPECT_NE(dump.find("Explorer"), std::string::npos) << dump.substr(0, 400);

    // On the disk: the captured streams, the trace, the log, the named outputs and one picture.
    std::set<std::string> expected = before;
    expected.insert({"stdout.txt", "stderr.txt", "trace.txt", "home/state/zemabugs/zemabugs.log",
                     "work/out/state.json", "work/out/shot.png"});
    int picturesSaved = 0;
    for (const std::string& file : FilesBelow(folder.Root())) {
        if (file.starts_with("home/pictures/zemabugs-") && file.ends_with(".png")) {
            ++picturesSaved;
            continue;
        }
        EXPECT_TRUE(expected.contains(file)) << "left behind: " << file;
    }
    EXPECT_EQ(picturesSaved, 1) << run.err;

    const std::string log = ReadText(folder.Log());
    for (const std::string* text : {&run.out, &run.err, &log, &dump}) {
        EXPECT_EQ(text->find(ZEMA_DEFAULT_PACK_PASSWORD), std::string::npos);
    }
}
