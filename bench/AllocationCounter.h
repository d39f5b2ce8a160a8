#pragma once
// Counts every plain heap allocation of the benchmark binary (operator new is
// replaced in AllocationCounter.cpp), so a case can report how many it made.

namespace benchsupport {

long long AllocationCount();

}  // namespace benchsupport
