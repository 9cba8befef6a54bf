// EngineSettings: the values the game sets with System_SetState before the engine starts.
#pragma once

#include <string>

#include "engine/hge.h"

struct EngineSettings {
    hgeCallback frameFunc = nullptr;
    hgeCallback renderFunc = nullptr;
    hgeCallback shownFrameFunc = nullptr;
    hgeAudioCallback audioFunc = nullptr;
    hgeCallback hiddenFunc = nullptr;
    int gameSpeed = 1;  // frame-function runs per shown frame; 0 stops the game's time
    std::string title = "HGE";
    int screenWidth = 800;
    int screenHeight = 600;
    int screenBpp = 32;
    bool windowed = false;
    bool depthBuffer = false;
    bool textureFilter = true;
    bool useSound = true;
    int fps = 0;  // frame rate limit; 0 or less runs unlimited
    bool dontSuspend = false;
    bool hideMouse = true;
};
