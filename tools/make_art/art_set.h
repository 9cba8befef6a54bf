// The game's images by file name, and writing them into a folder.
#pragma once

#include <string>
#include <vector>

#include "tools/make_art/image.h"

struct ArtFile {
    std::string name;  // file name within the graphics folder, e.g. "bug.png"
    Image image;
};

// kelvarn.png, cursor.png, bug.png and stone.png, in the order the game loads them.
std::vector<ArtFile> MakeGameArt();

// Writes the images into folder, creating it when missing. False with the reason in error
// when the folder cannot be made or a file cannot be written.
bool WriteArt(const std::vector<ArtFile>& art, const std::string& folder, std::string& error);
