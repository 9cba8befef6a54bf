/*
 * Lists the files a run was given and refuses a run whose outputs would clash. RunFiles builds the
 * list from the options and the pack path; CheckDistinct resolves each path to a file identity and
 * compares those rather than the path text. The output and mayWriteBack fields set in the table
 * decide which matching pairs are let through.
 */
#include "app/run_files.h"

#include <optional>

#include "app/game_options.h"
#include "app/stats_export.h"
#include "core/printable_text.h"
#include "engine/file_identity.h"

std::vector<RunFile> RunFiles(const GameOptions& options, const std::string& packPath) {
    // The statistics option fills two rows, as RacesPathFor derives a second output from its path.
    // Without a path that row stays empty and is dropped below with the others.
    std::vector<RunFile> all = {
        {"--input", "the input script", options.inputPath, false, {}},
        {"--load", "the population", options.loadPath, false, {}},
        {"the pack", "the pack", packPath, false, {}},
        {"--screenshot", "the screenshot", options.screenshotPath, true, {}},
        {"--dump", "the dump", options.dumpPath, true, {}},
        {"--audio", "the sound", options.audioPath, true, {}},
        {"--stats", "the statistics", options.statsPath, true, {}},
        {"--stats",
         "the statistics",
         options.statsPath.empty() ? std::string() : RacesPathFor(options.statsPath),
         true,
         {}},
        {"--save", "the population", options.savePath, true, "--load"},
    };
    std::vector<RunFile> given;
    for (RunFile& file : all) {
        if (!file.path.empty()) {
            given.push_back(std::move(file));
        }
    }
    return given;
}

bool CheckDistinct(const std::vector<RunFile>& files, std::string& error) {
    std::vector<std::optional<FileIdentity>> identities;
    identities.reserve(files.size());
    for (const RunFile& file : files) {
        identities.push_back(FileIdentity::Of(file.path));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Pairs are looked at from the output's side, so two inputs may name one file. A path
        // without an identity matches nothing.
        if (!files[i].output || !identities[i]) {
            continue;
        }
        const FileIdentity& mine = *identities[i];
        for (std::size_t j = 0; j < files.size(); ++j) {
            if (j == i || !identities[j] || !mine.Same(*identities[j])) {
                continue;
            }
            const bool input = !files[j].output;
            // With one file P.json for both, --save passes against --load here, while --dump has
            // an empty mayWriteBack and is refused.
            if (input && !files[i].mayWriteBack.empty() &&
                files[i].mayWriteBack == files[j].option) {
                continue;
            }
            // A device is written in place and never replaced; a FIFO or a socket may be shared
            // by outputs, but never be both read and written.
            if (mine.kind == FileIdentity::Kind::Device ||
                (mine.kind == FileIdentity::Kind::Stream && !input)) {
                continue;
            }
            if (!input && j > i) {
                continue;  // told once, at the later of the two outputs
            }
            error = "cannot write " + files[i].what + " " + ShownPath(files[i].path) + ": " +
                    (input ? "it is one of the game's inputs: " : "it is another output: ") +
                    files[i].option + " and " + files[j].option + " name one file";
            return false;
        }
    }
    return true;
}
