#pragma once
// How the benchmarks time single frames (or single steps) of a run and sum them up.
#include <algorithm>
#include <cstddef>
#include <ctime>
#include <vector>

namespace Bench {

/// Milliseconds of processor time this thread has used: on a shared machine the wall clock also
/// counts the time other processes held the core, which says nothing about the frame.
inline double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

/// The value below which `fraction` (0..1) of `values` lie, the nearest one; 0 for none.
inline double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    const auto k = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

}  // namespace Bench
