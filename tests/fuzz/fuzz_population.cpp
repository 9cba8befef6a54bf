// Fuzz target: the population file reader. Whatever the bytes, it refuses with a reason or
// gives a population that writes out and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stable/population_file.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PopulationSnapshot snapshot;
    std::string reason;
    if (!PopulationFile::Read(text, snapshot, reason)) {
        Check(!reason.empty());
        Check(snapshot == PopulationSnapshot{});
        return 0;
    }
    Check(snapshot.bugs.size() <= PopulationFile::kMaxBugs);
    const std::string written = PopulationFile::Write(snapshot);
    PopulationSnapshot again;
    Check(PopulationFile::Read(written, again, reason));
    Check(again == snapshot);
    return 0;
}
