// FuzzScratch: a folder of this fuzzing process's own, on a memory-backed file system when
// there is one, for the inputs that the game only reads from files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

class FuzzScratch {
  public:
    // The folder for this process, made on first use and removed when the process ends.
    static const std::filesystem::path& Folder();
    // Replaces the file at path (below Folder()) with exactly these bytes.
    static void Write(const std::filesystem::path& path, const std::uint8_t* data,
                      std::size_t size);
};
