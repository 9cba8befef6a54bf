// AllocationCounter: counts the heap allocations made through operator new while a
// measurement asks for it, so a benchmark can report how many a frame makes.
#pragma once

#include <cstdint>

class AllocationCounter {
  public:
    // Starts counting from zero.
    void Start();
    // Stops counting; the count stays readable.
    void Stop();
    std::uint64_t Count() const;
};
