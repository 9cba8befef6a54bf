// Fuzz target: the resource pack reader. The input is the whole archive; it is opened with the
// game's password and every entry it lists is read, as are a few names the game asks for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resource_pack.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

constexpr const char* kPassword = "Z7B4";

constexpr const char* kGameNames[] = {
    "graphics\\font.fnt",    "graphics\\bug.png", "GRAPHICS\\CURSOR.PNG",
    "..\\graphics\\bug.png", "graphics\\",        "",
};

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = FuzzScratch::Folder() / "Graphics.paq";
    FuzzScratch::Write(path, data, size);
    const std::unique_ptr<ResourcePack> pack = ResourcePack::Open(path.string(), kPassword);
    if (!pack) {
        return 0;
    }
    const std::vector<std::string> names = pack->EntryNames();
    Check(names.size() == pack->EntryCount());
    std::vector<unsigned char> out;
    for (const std::string& name : names) {
        // A damaged entry may fail, but never half: a failed read leaves nothing behind.
        const bool read = pack->Read(name, out);
        Check(read || out.empty());
        Check(out.size() <= ResourcePack::kMaxEntrySize);
    }
    for (const char* name : kGameNames) {
        const bool read = pack->Read(name, out);
        Check(read || out.empty());
    }
    return 0;
}
