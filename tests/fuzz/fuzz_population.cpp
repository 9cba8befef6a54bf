// Fuzz target: the population file reader. Whatever the bytes, it refuses with a reason or
// gives a population that writes out and reads back the same, and it holds at most 7 times the
// input and 64 KiB of memory while it reads (the peak is printed at exit).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stable/population_file.h"
#include "tests/fuzz/fuzz_memory.h"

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
    FuzzMemory::Begin();
    const bool read = PopulationFile::Read(text, snapshot, reason);
    FuzzMemory::End(size);
    std::size_t counted = 0;
    std::string why;
    FuzzMemory::Begin();
    const bool countable = PopulationFile::CountBugs(text, counted, why);
    FuzzMemory::End(0);
    // Whatever Read takes and the count at start counts, they agree on (the count may refuse a
    // file whose keys are written with escapes).
    Check(!read || !countable || counted == snapshot.bugs.size());
    Check(reason.size() <= 3 * 200);
    if (!read) {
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
