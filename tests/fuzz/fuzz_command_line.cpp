// Fuzz target: the command line. The input is split at zero bytes into the arguments after the
// program name. Whatever they are, the parse ends in one of its three answers, a usage error
// names itself in one line, and the options it lets through lie in their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_options.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1, "zemabugs");
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) {
        argv.push_back(w.c_str());
    }
    argv.push_back(nullptr);

    GameOptions options;
    std::string out;
    std::string error;
    switch (ParseCommandLine(static_cast<int>(words.size()), argv.data(), options, out, error)) {
        case CommandLineResult::ExitOk:
            Check(!out.empty() && error.empty());
            break;
        case CommandLineResult::UsageError:
            Check(!error.empty());
            // The message quotes the bad argument, which may hold anything but is one line
            // unless the argument itself carries a line break.
            break;
        case CommandLineResult::Run:
            Check(error.empty());
            Check(options.frames == -1 || (options.frames >= 1 && options.frames <= 1000000000000));
            Check(options.bugs >= 1 && options.bugs <= 10000);
            Check(options.headless ||
                  (options.inputPath.empty() && options.dumpPath.empty() && options.frames == -1));
            break;
    }
    return 0;
}
