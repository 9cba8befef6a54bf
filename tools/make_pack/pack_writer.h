// Writing "Graphics.paq": every game file under a folder, AES-256 encrypted under the pack
// password, in a fixed order so that the same folder always gives the same list of entries.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// True for a password the game can use: exactly four characters from A-Z and 0-9.
bool IsValidPackPassword(std::string_view password);

// Packs every regular file under directory (hidden files and folders, whose names start with a
// dot, are left out) into output, named by its path relative to directory with forward
// slashes. The pack is written beside output under a temporary name and renamed into place at
// the end, so a failure leaves any earlier output untouched. Returns the number of entries,
// or nothing with a reason in error.
std::optional<std::size_t> WritePack(const std::filesystem::path& output,
                                     const std::filesystem::path& directory,
                                     const std::string& password, std::string& error);
