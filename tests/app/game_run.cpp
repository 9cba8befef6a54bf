/*
 * Starts programs as child processes inside a temporary folder and hands back their exit code and
 * both output streams. CaseFolder lays out the folder and removes it at the end; its RunGame and
 * MakePack both go through RunProgram, which builds the environment, forks, waits with a time
 * limit and reads the captured files. The constructor puts no pack beside the game, so UseGamePack
 * or MakePack has to come before a run that needs one. Runs in one folder share the same two
 * capture files, so they must follow one another, and a later run overwrites the earlier output.
 */
#include "tests/app/game_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include "core/json_reader.h"

namespace game_run {

// A failed parse is recorded but does not stop the test; the caller goes on with whatever the
// reader left in the value.
JsonValue ParseJson(const std::string& text) {
    JsonValue value;
    std::string reason;
    EXPECT_TRUE(JsonReader::Parse(text, value, reason)) << reason;
    return value;
}

// The result refers into the object, so the object must outlive it: keep the parsed value in a
// variable rather than passing a temporary. The shared null is static so that the reference stays
// valid when the key is missing.
const JsonValue& Member(const JsonValue& object, const char* key) {
    static const JsonValue kNull;
    const JsonValue* value = object.Find(key);
    return value != nullptr ? *value : kNull;
}

const JsonValue& RequiredMember(const JsonValue& object, const char* key) {
    const JsonValue* value = object.Find(key);
    EXPECT_NE(value, nullptr) << key;
    return Member(object, key);
}

// Each bug holds its genome twice, as code and as genes. The two differ only in power, 31 and 0,
// which shows in the last three characters of their codes, so an edit to a gene needs the matching
// code. nextId stays above both ids, 4 and 7.
const char* const kTwoBugs = R"({"format":"zemabugs-population","version":1,"nextId":9,
"records":{"plain":null,"endurance":null,"stone":null},
"bugs":[
{"id":4,"name":"Tavo","code":"BQ3AXK9D","genes":{"power":31,"mass":15,"stamina":31,"regeneration":15,"speed":15,"red":3,"green":3,"blue":3,"life":31},"x":300,"y":500,"life":300000,"stamina":32,"walkPhase":0,"generation":1,"records":{"races":0,"wins":0,"podiums":0,"bestTime":null,"lastPlace":null},"lineage":{"hatched":true,"parents":null,"birthFrame":0,"cut":null,"mutatedBit":null}},
{"id":7,"name":"Mirek","code":"BQ3AXJ96","genes":{"power":0,"mass":15,"stamina":31,"regeneration":15,"speed":15,"red":3,"green":3,"blue":3,"life":31},"x":600,"y":500,"life":300000,"stamina":32,"walkPhase":0,"generation":2,"records":{"races":3,"wins":1,"podiums":2,"bestTime":9.5,"lastPlace":2},"lineage":{"hatched":true,"parents":null,"birthFrame":0,"cut":null,"mutatedBit":null}}
],
"lineage":[]
}
)";

namespace {

const fs::path kGame = ZEMA_GAME_PATH;
const fs::path kGamePack = ZEMA_GAME_PACK_PATH;
const fs::path kMakePack = ZEMA_MAKE_PACK_PATH;
const fs::path kAssets = ZEMA_ASSETS_DIR;

// The name of an environment entry: the text before its '='.
std::string EnvName(const std::string& entry) {
    // Without a '=', find gives npos and the whole entry counts as the name.
    return entry.substr(0, entry.find('='));
}

}  // namespace

// A file that cannot be opened reads as an empty text, the same as an empty file.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// A final newline adds no empty line: "a\nb\n" gives "a" and "b", and an empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The child changes to workDir before execve, which does not search PATH, so a relative program
// path would be looked up from workDir.
RunResult RunProgram(const fs::path& program, const std::vector<std::string>& args,
                     const fs::path& workDir, const fs::path& home,
                     const std::vector<std::string>& extraEnv, int timeoutSeconds) {
    // Beside workDir rather than in it, so the captures do not mix with files the program writes
    // there.
    const fs::path outFile = workDir.parent_path() / "stdout.txt";
    const fs::path errFile = workDir.parent_path() / "stderr.txt";
    std::vector<std::string> base = {"PATH=/usr/bin:/bin", "HOME=" + home.string(),
                                     "XDG_STATE_HOME=" + (home / "state").string()};
    // A sanitizer build runs its children with the same checks.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) {
            base.push_back(std::string(name) + "=" + value);
        }
    }
    // A base entry is left out when extraEnv has the same name, so each base name occurs once:
    // with "HOME=/x" given, the usual HOME is dropped. Nothing else of the test's own environment
    // reaches the child.
    std::vector<std::string> env = extraEnv;
    for (const std::string& entry : base) {
        const bool overridden = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const auto& e) {
            return EnvName(e) == EnvName(entry);
        });
        if (!overridden) {
            env.push_back(entry);
        }
    }

    std::vector<std::string> argvText = {program.string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // These pointers lead into the strings of argvText, and envp's into env, so neither vector may
    // change before execve. Both arrays end with a null, as execve requires. All of it is built
    // before the fork, leaving the child only system calls to make.
    std::vector<char*> argv;
    for (std::string& a : argvText) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The capture files are opened before chdir, so a relative path to them still means the
        // caller's directory.
        if (out < 0 || err < 0 || chdir(workDir.c_str()) != 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0) {
            // _exit skips the exit handlers and buffered output the child inherited from the test
            // process. 127 is the shell's code for a command that could not be run.
            _exit(127);
        }
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails, since on success it does not return.
        _exit(127);
    }
    RunResult result;
    // With no child started, the exit code stays at -1, which no ended process can give.
    if (pid < 0) {
        return result;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can watch the
    // deadline between short sleeps.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise stay behind as a zombie. The result
            // keeps exit code -1 and empty texts.
            waitpid(pid, &status, 0);
            ADD_FAILURE() << program << " did not end within " << timeoutSeconds << " s";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A death by signal is told as a shell does: signal 11 gives 128 + 11 = 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadText(outFile);
    result.err = ReadText(errFile);
    return result;
}

// Folders are left out, so an empty one leaves no trace. The set is sorted, which makes the result
// independent of the order in which the directory is read.
std::set<std::string> FilesBelow(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) {
            files.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    return files;
}

std::vector<std::string> ShortRun(const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--headless", "--seed", "7", "--frames", "3"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string CaseName(std::string_view what) {
    std::string name(what);
    for (char& ch : name) {
        // isalnum is undefined for negative values, hence the cast. Descriptions that differ only
        // in punctuation get the same name, and googletest needs the names within a table to be
        // unique.
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

CaseFolder::CaseFolder(const std::string& name) {
    std::random_device random;
    // The random number keeps apart runs of the same case at the same time. Bin, Work and Home
    // build on root_, so it is set before they are used.
    root_ = fs::temp_directory_path() / ("zema_game_run_" + std::to_string(random()) + "_" + name);
    fs::create_directories(Bin());
    fs::create_directories(Work());
    fs::create_directories(Home());
    // A hard link keeps /proc/self/exe in this folder, so the game looks for its pack here
    // and not beside the build's copy; a plain copy does the same across file systems.
    std::error_code ec;
    fs::create_hard_link(kGame, Bin() / "zemabugs", ec);
    if (ec) {
        fs::copy_file(kGame, Bin() / "zemabugs");
    }
}

CaseFolder::~CaseFolder() {
    std::error_code ec;
    // The error code form does not throw on a file it cannot remove, as a destructor must not.
    fs::remove_all(root_, ec);
}

RunResult CaseFolder::RunGame(const std::vector<std::string>& args,
                              const std::vector<std::string>& extraEnv, int timeoutSeconds) const {
    return RunProgram(Bin() / "zemabugs", args, Work(), Home(), extraEnv, timeoutSeconds);
}

// copy_file throws when the target exists, so this works once per folder and not after a pack has
// been made there.
void CaseFolder::UseGamePack() const {
    fs::copy_file(kGamePack, Pack());
}

void UseGamePack(const CaseFolder& folder) {
    folder.UseGamePack();
}

// The change works on a copy, so the build's graphics stay as they are for other cases. The
// password goes to the packer through the environment, and an empty one leaves the variable unset.
void CaseFolder::MakePack(const std::function<void(const fs::path& graphics)>& change,
                          const std::string& password) const {
    const fs::path source = root_ / "pack_source";
    fs::create_directories(source);
    fs::copy(kAssets, source / "graphics", fs::copy_options::recursive);
    change(source / "graphics");
    std::vector<std::string> env;
    if (!password.empty()) {
        env.push_back("ZEMABUGS_PACK_PASSWORD=" + password);
    }
    const RunResult made =
        RunProgram(kMakePack, {Pack().string(), source.string()}, Work(), Home(), env);
    // A failed assertion leaves only this function, so the caller carries on, and pack_source
    // stays until the case's folder is removed.
    ASSERT_EQ(made.exitCode, 0) << made.err;
    fs::remove_all(source);
}

}  // namespace game_run
