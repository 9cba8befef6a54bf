// Fuzz target: the genome code parser. A text it takes is the code of the genome it gives,
// in any letter case and with blanks around it; the code of any 33 bits is taken back; the
// parser's memory stays within 7 times the input and 64 KiB (the peak is printed at exit).
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "stable/genome_code.h"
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
    std::uint64_t bits = 0;
    std::string reason;
    FuzzMemory::Begin();
    const bool parsed = GenomeCode::Parse(text, bits, reason);
    FuzzMemory::End(size);
    if (parsed) {
        Check(bits < GenomeCode::kGenomeLimit);
        std::string upper;
        for (char c : text) {
            if (!std::isspace(static_cast<unsigned char>(c))) {
                upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        Check(upper == GenomeCode::FromBits(bits));
    } else {
        Check(!reason.empty() && reason.size() < 80);
        for (char c : reason) {
            Check(c >= 0x20 && c < 0x7F);
        }
    }
    // The first bytes as a genome: its code always reads back to it.
    std::uint64_t raw = 0;
    std::memcpy(&raw, data, size < sizeof raw ? size : sizeof raw);
    raw &= GenomeCode::kGenomeLimit - 1;
    std::uint64_t back = 0;
    Check(GenomeCode::Parse(GenomeCode::FromBits(raw), back, reason) && back == raw);
    return 0;
}
