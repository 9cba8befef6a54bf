// PackList: the resource packs attached to the engine, searched in the order of attaching.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ResourcePack;

class PackList {
  public:
    PackList();
    ~PackList();
    PackList(const PackList&) = delete;
    PackList& operator=(const PackList&) = delete;

    // Remembers the pack and its password. A bare file name is looked for next to the
    // executable, in the working directory and in the installed data folder. False when the
    // pack cannot be opened with that password; loads from it then simply fail.
    bool Attach(std::string_view fileName, std::string_view password);
    // Reads a resource ("graphics\bug.png") from the first pack that has it.
    bool Read(std::string_view name, std::vector<unsigned char>& out) const;
    std::size_t Count() const { return packs_.size(); }

  private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> packs_;
};
