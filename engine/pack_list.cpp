/*
 * Keeps resource packs in the order they were attached and answers a read from the first pack that
 * has the name.
 */
#include "engine/pack_list.h"

#include <algorithm>

#include "engine/engine_paths.h"
#include "engine/resource_pack.h"

struct PackList::Entry {
    std::string path;
    std::string password;
    std::unique_ptr<ResourcePack> pack;

    ~Entry() { std::fill(password.begin(), password.end(), '\0'); }
};

// Defined here, where Entry is complete, as unique_ptr needs that to delete it.
PackList::PackList() = default;
PackList::~PackList() = default;

bool PackList::Attach(std::string_view fileName, std::string_view password) {
    auto entry = std::make_unique<Entry>();
    entry->path = EnginePaths::FindFile(fileName);
    if (entry->path.empty()) {
        entry->path = EnginePaths::ToFileName(fileName);
    }
    entry->password = std::string(password);
    entry->pack = ResourcePack::Open(entry->path, entry->password);
    const bool opened = entry->pack != nullptr;
    // A pack that failed to open is kept too, with a null pointer that Read skips, so Count
    // includes it.
    packs_.push_back(std::move(entry));
    return opened;
}

bool PackList::Read(std::string_view name, std::vector<unsigned char>& out) const {
    for (const auto& entry : packs_) {
        if (entry->pack && entry->pack->Read(name, out)) {
            return true;
        }
    }
    out.clear();
    return false;
}
