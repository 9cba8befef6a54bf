// Expected race times of 1,000 genomes never seen before (every race of the model, cache
// empty), and the same 1,000 again once cached. The target: 1,000 new genomes in under 50 ms
// in all. Reported as CPU time, so a busy machine shows less.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/random_source.h"
#include "genetics/bug_genes.h"
#include "genetics/zema_genom.h"
#include "stable/expected_performance.h"
#include "stable/genome_code.h"
#include "world/zbug_data.h"

namespace {

constexpr int kGenomes = 1000;

// 1,000 bug records of distinct random genomes.
class Genomes {
  public:
    Genomes() : schema_("ZemaBugs") {
        RegisterBugGenes(schema_);
        RandomGenerator bits(29);
        UniformRandomSource draws(3);
        for (int i = 0; i < kGenomes; ++i) {
            auto record = std::make_unique<ZBUGDATA>("zbugbug");
            record->genome.InitRandom(&schema_, draws);
            GenomeCode::WriteBits(bits.Next64() & (GenomeCode::kGenomeLimit - 1), record->genome);
            records_.push_back(std::move(record));
        }
    }
    const std::vector<std::unique_ptr<ZBUGDATA>>& Records() const { return records_; }

  private:
    ZEMA_GENOM schema_;
    std::vector<std::unique_ptr<ZBUGDATA>> records_;
};

const Genomes& TheGenomes() {
    static const Genomes genomes;
    return genomes;
}

void NewGenomes(benchmark::State& state) {
    const Genomes& genomes = TheGenomes();
    for (auto _ : state) {
        ExpectedPerformance book;
        std::int64_t sum = 0;
        for (const auto& record : genomes.Records()) {
            sum += book.Of(*record).stone;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["genomes"] = kGenomes;
}
BENCHMARK(NewGenomes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void CachedGenomes(benchmark::State& state) {
    const Genomes& genomes = TheGenomes();
    ExpectedPerformance book;
    for (const auto& record : genomes.Records()) {
        book.Of(*record);
    }
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const auto& record : genomes.Records()) {
            sum += book.Of(*record).stone;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CachedGenomes)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
