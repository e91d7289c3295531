#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace benchsupport {

// CI runs every benchmark program once on the small fixture database, to see that it still works
// (bench/smoke.sh sets VESTREL_BENCH_SMOKE); no figure of that run is read.
inline bool smokeRun() { return std::getenv("VESTREL_BENCH_SMOKE") != nullptr; }

// A benchmark's own count of iterations and of repetitions (0: the library's or the command line's
// choice), or one of each in a smoke run. For Apply(), so it also serves BENCHMARK() registrations.
template <int Iterations, int Repetitions>
void runs(benchmark::internal::Benchmark* b) {
    if (smokeRun()) {
        b->Iterations(1)->Repetitions(1);
        return;
    }
    if (Iterations > 0) b->Iterations(Iterations);
    if (Repetitions > 0) b->Repetitions(Repetitions);
}

}  // namespace benchsupport
