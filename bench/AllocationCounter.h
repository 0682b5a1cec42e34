#pragma once

#include <cstdint>

namespace Bench {

// Heap allocations made by the whole benchmark program so far, on every thread and through every
// library: each call of malloc, calloc, realloc, aligned_alloc, posix_memalign, memalign, valloc and
// pvalloc (operator new and SDL's, SDL_ttf's and SQLite's allocations all come down to these).
// Benchmarks read it before and after the code they measure to report allocations per frame.
std::uint64_t AllocationCount();

}  // namespace Bench
