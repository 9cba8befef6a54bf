/*
 * Saves the current frame as a PNG under a name made from the local time. SaveScreenshotFromKey
 * joins the folder and a candidate name, and while the engine reports that name as taken it tries
 * the next number. The outcome goes to both the log and a notice.
 */
#include "app/screenshot_key.h"

#include <string_view>

#include "app/game_globals.h"
#include "app/game_hub.h"
#include "core/printable_text.h"
#include "engine/engine_paths.h"
#include "engine/output_file.h"

std::string ScreenshotFolder() {
    return EnginePaths::PicturesFolder();
}

std::string ScreenshotFileName(const std::tm& localTime, int number) {
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "zemabugs-%Y%m%d-%H%M%S", &localTime);
    std::string name = stamp;
    if (number > 1) {
        name += "-" + std::to_string(number);
    }
    return name + ".png";
}

std::string SaveScreenshotFromKey() {
    // Enough numbers for a held key at the game's frame rate; past them the second is over.
    constexpr int kMaxNumber = 1000;
    // Read once, so that all tries share one time stamp and differ only in the number.
    const std::time_t now = std::time(nullptr);
    std::tm localTime{};
    localtime_r(&now, &localTime);
    const std::string folder = ScreenshotFolder();
    std::string path;
    for (int number = 1; number <= kMaxNumber; ++number) {
        path = folder + "/" + ScreenshotFileName(localTime, number);
        if (engine->System_SnapshotNew(path.c_str())) {
            engine->System_Log("Screenshot saved to %s", ShownPath(path).c_str());
            const std::string notice = "Screenshot saved to " + path;
            TheHub().ShowNotice(notice);
            return path;
        }
        // Only a taken name is worth another number; after another error path still holds the name
        // that failed, for the log.
        if (std::string_view(engine->System_GetErrorMessage()) != OutputFile::kAlreadyExists) {
            break;
        }
    }
    engine->System_Log("Could not save the screenshot %s: %s", ShownPath(path).c_str(),
                       CutReason(engine->System_GetErrorMessage()).c_str());
    TheHub().ShowNotice("Could not save the screenshot");
    return "";
}
