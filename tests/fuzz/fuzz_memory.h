// FuzzMemory: the heap a fuzz target's reader holds, counted by this program's own operator new,
// held against the reader's bound: at most 7 times the input and 64 KiB.
#pragma once

#include <cstddef>

namespace FuzzMemory {

// Starts watching one input.
void Begin();
// Ends it: aborts (a finding for the fuzzer) when the peak since Begin passed the bound for an
// input of `size` bytes. The largest peak and the largest ratio seen are printed at exit, to
// standard error or to the file ZEMA_FUZZ_MEMORY_REPORT names.
void End(std::size_t size);

}  // namespace FuzzMemory
