// Zema Bugs: breed and race bugs.
#include <cstdio>
#include <string>

#include "app/game_options.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    GameOptions options;
    std::string out;
    std::string error;
    switch (ParseCommandLine(argc, argv, options, out, error)) {
        case CommandLineResult::ExitOk:
            std::fputs(out.c_str(), stdout);
            return 0;
        case CommandLineResult::UsageError:
            // One line, so a script running the game can show or match it whole.
            std::fprintf(stderr, "zemabugs: %s (see zemabugs --help)\n", error.c_str());
            return 2;
        case CommandLineResult::Run:
            break;
    }
    return RunGame(options);
}
