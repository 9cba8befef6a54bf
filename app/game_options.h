// GameOptions: what the command line asked of this run.
#pragma once

#include <cstdint>
#include <string>

struct GameOptions {
    bool headless = false;
    long long frames = -1;  // headless: stop after this many frames; -1 runs until closed
    std::string inputPath;
    std::string screenshotPath;
    std::string dumpPath;
    // Headless: the sound heard, written as a 16-bit 48 kHz stereo WAV when the run ends.
    std::string audioPath;
    // Where the population statistics go as CSV when the run ends (and the races beside it).
    std::string statsPath;
    // The population goes to savePath when the run ends, instead of the save slot.
    std::string savePath;
    // The population in loadPath takes the place of the random first one when the intro ends.
    std::string loadPath;
    // A headless run saves to the slot as a window does: every 5 minutes of play and when the
    // run ends.
    bool autosave = false;
    // A genome code hatched in the middle of the field once play begins (a shared link).
    std::string hatchCode;
    bool seeded = false;
    std::uint64_t seed = 0;
    int bugs = 5;  // bugs in a new population
};

// How the command line ended: run the game, stop at once with exit code 0 (after --help or
// --version), or stop with exit code 2 after a usage error.
enum class CommandLineResult { Run, ExitOk, UsageError };

// Parses argv into options. Help and version texts go to `out`; a usage error puts one line
// naming the bad option into `error`.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, GameOptions& options,
                                   std::string& out, std::string& error);

// The text printed by --help.
std::string UsageText(const char* programName);
