// The F12 screenshot: the current frame saved as a PNG in the player's pictures folder.
#pragma once

#include <ctime>
#include <string>

// The folder screenshots go to: XDG_PICTURES_DIR, else the home folder, else the working
// directory.
std::string ScreenshotFolder();

// "zemabugs-YYYYMMDD-HHMMSS.png" for the given local time; a `number` above 1 goes after the
// time ("zemabugs-YYYYMMDD-HHMMSS-2.png") for the further pictures of the same second.
std::string ScreenshotFileName(const std::tm& localTime, int number = 1);

// Saves the last drawn frame under a name no other picture has, never replacing one, and
// writes one line to the log naming the file written. Returns that path, or empty when
// nothing was saved. Changes nothing in the game.
std::string SaveScreenshotFromKey();
