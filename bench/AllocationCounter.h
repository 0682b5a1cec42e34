#pragma once

#include <cstdint>

namespace Bench {

// Heap allocations made by the whole benchmark program so far (every form of global operator new).
// Benchmarks read it before and after the code they measure to report allocations per frame.
std::uint64_t AllocationCount();

}  // namespace Bench
