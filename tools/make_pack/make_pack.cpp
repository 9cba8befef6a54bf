// make_pack OUTPUT DIRECTORY: builds the game's encrypted resource pack from a folder.
// The password comes from ZEMABUGS_PACK_PASSWORD when it is set, else from the build's default.
#include "tools/make_pack/pack_writer.h"

#include "build_settings.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_pack OUTPUT DIRECTORY\n"
                     "Packs every file under DIRECTORY into the encrypted pack OUTPUT.\n"
                     "The password is ZEMABUGS_PACK_PASSWORD when set, else the build default.\n";
        return 2;
    }
    const char* fromEnvironment = std::getenv("ZEMABUGS_PACK_PASSWORD");
    // A variable that is set but empty counts as not set, so the build's default applies.
    const bool overridden = fromEnvironment != nullptr && fromEnvironment[0] != '\0';
    const std::string password = overridden ? fromEnvironment : ZEMA_DEFAULT_PACK_PASSWORD;
    // WritePack makes the same check, but only here is it known where the password came from, so
    // the message can name the variable.
    if (!IsValidPackPassword(password)) {
        std::cerr << "make_pack: the pack password"
                  << (overridden ? " in ZEMABUGS_PACK_PASSWORD" : "")
                  << " must be exactly four characters from A-Z and 0-9\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path directory = argv[2];
    std::error_code ec;
    // The overload with an error code does not throw, so a path that is missing or can't be
    // queried is reported like one that is not a folder.
    if (!std::filesystem::is_directory(directory, ec)) {
        std::cerr << "make_pack: " << directory.string() << " is not a folder\n";
        return 2;
    }

    std::string error;
    const std::optional<std::size_t> entries = WritePack(output, directory, password, error);
    // This tests whether there is a result, not whether the count is zero: a folder without files
    // to pack gives 0, which is a success and is printed as "0 entries".
    if (!entries) {
        std::cerr << "make_pack: " << error << "\n";
        return 1;
    }
    std::cout << "make_pack: " << *entries << (*entries == 1 ? " entry" : " entries") << " in "
              << output.string() << "\n";
    return 0;
}
