#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "bench/AllocationCounter.h"

namespace Bench {

// Times `frame` once per benchmark iteration and records the heap allocations it made per iteration
// under `counter` ("allocs_per_frame"). Returns the total, so the benchmark can fail when it is not 0.
template <class F>
std::uint64_t MeasureFrames(benchmark::State& state, const char* counter, F&& frame) {
    const std::uint64_t before = AllocationCount();
    for (auto _ : state) {
        frame();
    }
    const std::uint64_t allocations = AllocationCount() - before;
    state.counters[counter] = static_cast<double>(allocations) /
                              static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    return allocations;
}

}  // namespace Bench
