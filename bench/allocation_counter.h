// AllocationCounter: counts the heap allocations made through operator new while a
// measurement asks for it, so a benchmark can report how many a frame makes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

class AllocationCounter {
  public:
    // Starts counting from zero.
    void Start();
    // Stops counting; the count stays readable.
    void Stop();
    std::uint64_t Count() const;
};

// The measurement loop: runs `work` once an iteration and reports the heap allocations it made,
// on average an iteration, as the counter `name`.
template <typename Work>
void MeasureWithAllocations(benchmark::State& state, const char* name, Work&& work) {
    AllocationCounter allocations;
    allocations.Start();
    for (auto _ : state) {
        work();
    }
    allocations.Stop();
    state.counters[name] = benchmark::Counter(static_cast<double>(allocations.Count()),
                                              benchmark::Counter::kAvgIterations);
}
