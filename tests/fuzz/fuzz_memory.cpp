/*
 * Replaces the program's global operator new and delete so that the bytes held on the heap can be
 * counted exactly. Take stores each block's size in a header before the block and Give reads it
 * back, so held follows both. Begin notes the current level as the baseline, and End measures the
 * highest level since then, aborts past the bound and otherwise updates the record that is printed
 * at exit. Memory taken straight from malloc is not counted.
 */
#include "tests/fuzz/fuzz_memory.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::size_t held = 0;
std::size_t peak = 0;
std::size_t start = 0;

// The worst input seen: its peak, its size, and the largest peak of all.
struct Worst {
    double ratio = 0.0;
    std::size_t peak = 0;
    std::size_t size = 0;
    std::size_t largestPeak = 0;
    ~Worst() {
        // libFuzzer may close the program's standard error: the report can go to a file.
        const char* path = std::getenv("ZEMA_FUZZ_MEMORY_REPORT");
        std::FILE* out = path != nullptr ? std::fopen(path, "w") : stderr;
        if (out == nullptr) {
            return;
        }
        std::fprintf(out,
                     "FuzzMemory: largest peak %zu bytes; highest ratio %.2f (%zu bytes for an "
                     "input of %zu)\n",
                     largestPeak, ratio, peak, size);
        if (out != stderr) {
            std::fclose(out);
        }
    }
};
Worst worst;

// As large as the strictest ordinary alignment, so the address after the header is aligned as well
// as the one malloc gave.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Take(std::size_t size) {
    void* block = std::malloc(size + kHeader);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(block) = size;
    // Counts what the caller asked for; the header is left out.
    held += size;
    if (held > peak) {
        peak = held;
    }
    return static_cast<char*>(block) + kHeader;
}

void Give(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    // Only right for pointers that came from Take, which is why each form of new and delete below
    // is replaced together.
    void* block = static_cast<char*>(pointer) - kHeader;
    held -= *static_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

namespace FuzzMemory {

void Begin() {
    start = held;
    peak = held;
}

void End(std::size_t size) {
    // Cannot wrap below zero: Begin sets both to held, and peak only rises until the next Begin.
    const std::size_t used = peak - start;
    // An empty input has no ratio, but its peak still counts for the largest and for the bound.
    const double ratio = size == 0 ? 0.0 : static_cast<double>(used) / static_cast<double>(size);
    if (used > worst.largestPeak) {
        worst.largestPeak = used;
    }
    if (ratio > worst.ratio) {
        worst.ratio = ratio;
        worst.peak = used;
        worst.size = size;
    }
    // For example, a 100-byte input may hold 700 + 65536 = 66236 bytes.
    if (used > 7 * size + (64u << 10)) {
        std::fprintf(stderr, "FuzzMemory: %zu bytes held for an input of %zu bytes\n", used, size);
        std::abort();
    }
}

}  // namespace FuzzMemory

void* operator new(std::size_t size) {
    return Take(size);
}
void* operator new[](std::size_t size) {
    return Take(size);
}
void operator delete(void* pointer) noexcept {
    Give(pointer);
}
void operator delete[](void* pointer) noexcept {
    Give(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    Give(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    Give(pointer);
}
// libFuzzer itself allocates with the nothrow forms: they must carry the same header.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Take reports failure by throwing, which must not leave a noexcept function: the program
    // would be terminated.
    try {
        return Take(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Take(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    Give(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    Give(pointer);
}
