#include "app/screenshot_key.h"

#include <cstdlib>

#include "app/additions.h"
#include "app/game_globals.h"

std::string ScreenshotFolder() {
    for (const char* variable : {"XDG_PICTURES_DIR", "HOME"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return ".";
}

std::string ScreenshotFileName(const std::tm& localTime) {
    char name[64];
    std::strftime(name, sizeof name, "zemabugs-%Y%m%d-%H%M%S.png", &localTime);
    return name;
}

void SaveScreenshotFromKey() {
    const std::time_t now = std::time(nullptr);
    std::tm localTime{};
    localtime_r(&now, &localTime);
    const std::string path = ScreenshotFolder() + "/" + ScreenshotFileName(localTime);
    if (engine->System_Snapshot(path.c_str())) {
        engine->System_Log("Screenshot saved to %s", path.c_str());
        const std::string notice = "Screenshot saved to " + path;
        ShowNotice(notice.c_str());
    } else {
        engine->System_Log("Could not save the screenshot %s", path.c_str());
        ShowNotice("Could not save the screenshot");
    }
}
