#pragma once
// Plays many independent runs side by side: `count` jobs shared out among forked worker processes,
// each worker taking the next job not yet taken, so a long job does not hold up the ones behind
// it. Every job runs in a process of its own making: nothing one run leaves in the process's
// static state reaches another run but that worker's next one, which starts the game afresh as a
// serial run does. Results come back by job number, so the caller sees them in its own order.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace App {

/// What the workers did. `error` names the first worker that stopped without finishing.
struct WorkerOutcome {
    bool ok = true;
    std::string error;
};

/// The number of workers for `requested` (0: one per core), never more than `jobs`, at least 1.
int WorkerCount(int requested, int jobs);

/// Byte-level form of RunInWorkers: `job(i, out)` writes `resultSize` bytes to `out` and returns
/// whether it has a result; `progress(done)` runs in the calling process as jobs finish.
WorkerOutcome RunJobsInWorkers(int count, int workers, std::size_t resultSize,
                               const std::function<bool(int, void*)>& job, std::vector<unsigned char>& results,
                               std::vector<bool>& present, const std::function<void(int)>& progress);

/// Runs `job(i)` for every i in [0, count) in `workers` processes (1: in this process, in order)
/// and returns the results by i; a job that returns nothing leaves its entry empty.
template <class T>
std::vector<std::optional<T>> RunInWorkers(int count, int workers, const std::function<std::optional<T>(int)>& job,
                                           const std::function<void(int)>& progress, WorkerOutcome& outcome) {
    static_assert(std::is_trivially_copyable_v<T>, "results travel between processes as bytes");
    std::vector<unsigned char> bytes;
    std::vector<bool> present;
    outcome = RunJobsInWorkers(
        count, workers, sizeof(T),
        [&job](int i, void* out) {
            std::optional<T> r = job(i);
            if (r) *static_cast<T*>(out) = *r;
            return r.has_value();
        },
        bytes, present, progress);
    std::vector<std::optional<T>> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        if (present[static_cast<std::size_t>(i)])
            out[static_cast<std::size_t>(i)] = *reinterpret_cast<const T*>(bytes.data() + static_cast<std::size_t>(i) * sizeof(T));
    return out;
}

}  // namespace App
