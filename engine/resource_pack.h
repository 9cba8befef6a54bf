// The game's resource pack "Graphics.paq": a password-protected archive of images and font
// descriptions, read entry by entry under the names the game uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ResourcePack {
  public:
    // Largest entry the game will unpack. Every real asset is far smaller; the cap keeps a
    // damaged or hostile pack from making us allocate whatever its headers claim.
    static constexpr std::uint64_t kMaxEntrySize = 64ull * 1024 * 1024;

    // Opens the pack at path. Returns null when the file is missing, empty or not a readable
    // archive, or when the password does not open its encrypted entries.
    static std::unique_ptr<ResourcePack> Open(const std::string& path, const std::string& password);

    ResourcePack(const ResourcePack&) = delete;
    ResourcePack& operator=(const ResourcePack&) = delete;
    ~ResourcePack();

    // Reads one entry by a game-style name such as "graphics\bug.png". Backslashes and slashes
    // are the same separator, a leading "/" or "./" stays inside the pack, and ".." is refused.
    // An exact name match wins over a case-insensitive one. Returns false (with out emptied)
    // for a missing entry, a wrong password, damaged data or an entry above kMaxEntrySize.
    bool Read(std::string_view name, std::vector<unsigned char>& out) const;

    // Number of entries that Read can reach.
    std::size_t EntryCount() const;
    // The names of those entries, slash-separated as Read indexes them, in byte order. Every
    // one of them reads back under exactly that name.
    std::vector<std::string> EntryNames() const;

  private:
    struct Archive;
    explicit ResourcePack(std::unique_ptr<Archive> archive);

    std::unique_ptr<Archive> archive_;
};
