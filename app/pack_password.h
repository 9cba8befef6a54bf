// The password of the resource pack: four characters from A-Z and 0-9.
#pragma once

#include <string>

// True for exactly four characters from A-Z and 0-9.
bool IsValidPackPassword(const std::string& password);

// The password the game opens Graphics.paq with: ZEMABUGS_PACK_PASSWORD when it holds a valid
// password, else the one chosen when the game was built. An invalid variable is reported on
// stderr (without its value) and the built-in password is used.
std::string PackPassword();
