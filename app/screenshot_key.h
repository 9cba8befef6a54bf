// The F12 screenshot: the current frame saved as a PNG in the player's pictures folder.
#pragma once

#include <ctime>
#include <string>

// The folder screenshots go to: the desktop's pictures folder (see EnginePaths::PicturesFolder).
std::string ScreenshotFolder();

// "zemabugs-YYYYMMDD-HHMMSS.png" for the given local time.
std::string ScreenshotFileName(const std::tm& localTime);

// Saves the last drawn frame and writes one line to the log. Changes nothing in the game.
void SaveScreenshotFromKey();
