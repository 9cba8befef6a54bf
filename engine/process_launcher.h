// ProcessLauncher: starts another program beside the game, without a shell and without
// waiting for it.
#pragma once

#include <string>
#include <vector>

class ProcessLauncher {
  public:
    // argv[0] is looked up on PATH. True when the program was started.
    static bool LaunchDetached(const std::vector<std::string>& argv);
    // True when a program of that name would be found: a path to an executable file, or a
    // name found as one in a folder of PATH.
    static bool Installed(const std::string& program);
};
