#pragma once
// Counts every plain heap allocation of the benchmark binary (the global
// operator new is replaced in AllocationCounter.cpp), so that a benchmark can
// report the allocations made inside its timed frames.

namespace bench {

long long AllocationCount();

}  // namespace bench
