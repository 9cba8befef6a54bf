/*
 * Draws the game's images in memory and saves them as PNG files in one folder, stopping at the
 * first failure.
 */
#include "tools/make_art/art_set.h"

#include <filesystem>
#include <system_error>

#include "tools/make_art/bug_art.h"
#include "tools/make_art/logo_art.h"
#include "tools/make_art/stone_art.h"

std::vector<ArtFile> MakeGameArt() {
    std::vector<ArtFile> art;
    art.push_back({"kelvarn.png", DrawLogo()});
    art.push_back({"cursor.png", DrawCursor()});
    art.push_back({"bug.png", DrawBugStrip()});
    art.push_back({"stone.png", DrawStoneStrip()});
    return art;
}

bool WriteArt(const std::vector<ArtFile>& art, const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir(folder);
    if (folder.empty()) {
        error = "no output folder given";
        return false;
    }
    fs::create_directories(dir, ec);
    // is_directory sets ec anew, so the message gives the system's reason if there is one, and
    // otherwise says that the path is not a folder.
    if (ec || !fs::is_directory(dir, ec)) {
        error = "cannot make folder " + folder + (ec ? ": " + ec.message() : ": not a folder");
        return false;
    }
    for (const ArtFile& file : art) {
        // Images written before a failure stay in the folder.
        if (!WritePng(file.image, (dir / file.name).string(), error)) {
            return false;
        }
    }
    return true;
}
