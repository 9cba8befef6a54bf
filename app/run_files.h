// RunFiles: every file a run reads or writes, named by the option that gave it, so no output
// can replace an input or another output.
#pragma once

#include <string>
#include <vector>

struct GameOptions;

struct RunFile {
    // The option that names it ("--dump"), or what it is ("the pack").
    std::string option;
    // How a message names it when it cannot be written ("the dump").
    std::string what;
    std::string path;
    bool output = false;
    // The input this output may write back: a population loaded with --load and saved again
    // with --save to the same file, whose earlier version the save keeps as a backup.
    std::string mayWriteBack;
};

// The run's inputs and outputs, one line each; options not given are left out.
std::vector<RunFile> RunFiles(const GameOptions& options, const std::string& packPath);

// False with one line in `error` when an output names the same file as an input or as another
// output: "cannot write the dump P.json: it is one of the game's inputs: --dump and --load name
// one file". Streams and devices (/dev/null, a FIFO) are written in place and replace nothing,
// so outputs may share them.
bool CheckDistinct(const std::vector<RunFile>& files, std::string& error);
