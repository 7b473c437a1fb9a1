#include "app/common/WorkerProcesses.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace App {

namespace {

// How often the calling process looks at the count of finished jobs while it waits.
constexpr auto PROGRESS_INTERVAL = std::chrono::milliseconds(50);

// The page the workers share with the caller: the next job to take, how many are finished, and
// after it one flag and one result per job.
struct Shared {
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
};
static_assert(std::atomic<int>::is_always_lock_free, "the counters are shared between processes");

std::size_t Align(std::size_t n) { return (n + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t); }

}  // namespace

int WorkerCount(int requested, int jobs) {
    int n = requested > 0 ? requested : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, std::min(n, jobs));
}

WorkerOutcome RunJobsInWorkers(int count, int workers, std::size_t resultSize,
                               const std::function<bool(int, void*)>& job, std::vector<unsigned char>& results,
                               std::vector<bool>& present, const std::function<void(int)>& progress) {
    WorkerOutcome outcome;
    const std::size_t n = static_cast<std::size_t>(std::max(0, count));
    results.assign(n * resultSize, 0);
    present.assign(n, false);
    if (count <= 0) return outcome;
    if (workers <= 1) {
        for (int i = 0; i < count; ++i) {
            present[static_cast<std::size_t>(i)] = job(i, results.data() + static_cast<std::size_t>(i) * resultSize);
            if (progress) progress(i + 1);
        }
        return outcome;
    }

    const std::size_t flagsAt = Align(sizeof(Shared));
    const std::size_t resultsAt = Align(flagsAt + n);
    const std::size_t size = resultsAt + n * resultSize;
    void* page = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        outcome.ok = false;
        outcome.error = std::string("no memory to share with the workers: ") + std::strerror(errno);
        return outcome;
    }
    auto* shared = new (page) Shared();
    auto* flags = static_cast<unsigned char*>(page) + flagsAt;
    auto* slots = static_cast<unsigned char*>(page) + resultsAt;

    // What the caller printed but did not flush yet would be printed again by every worker.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i; (i = shared->next.fetch_add(1)) < count;) {
                flags[i] = job(i, slots + static_cast<std::size_t>(i) * resultSize) ? 1 : 0;
                shared->finished.fetch_add(1);
            }
            std::fflush(stdout);
            // The worker's copy of the caller's state is not the worker's to tear down.
            _exit(0);
        }
        if (pid < 0) {
            outcome.ok = false;
            outcome.error = std::string("could not start a worker: ") + std::strerror(errno);
            break;
        }
        children.push_back(pid);
    }

    int shown = -1;
    std::size_t running = children.size();
    while (running > 0) {
        for (pid_t& pid : children) {
            if (pid <= 0) continue;
            int status = 0;
            const pid_t got = waitpid(pid, &status, WNOHANG);
            if (got == 0) continue;
            if (got == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) && outcome.ok) {
                outcome.ok = false;
                outcome.error = WIFSIGNALED(status)
                                    ? "a worker stopped on signal " + std::to_string(WTERMSIG(status))
                                    : "a worker stopped with status " + std::to_string(WEXITSTATUS(status));
            }
            pid = -1;
            --running;
        }
        const int done = shared->finished.load();
        if (progress && done != shown) progress(shown = done);
        if (running > 0) std::this_thread::sleep_for(PROGRESS_INTERVAL);
    }
    // A worker that stopped took its job with it; nobody else took the jobs it would have had next.
    if (outcome.ok && shared->finished.load() < count) {
        outcome.ok = false;
        outcome.error = "the workers finished " + std::to_string(shared->finished.load()) + " of " +
                        std::to_string(count) + " jobs";
    }
    for (std::size_t i = 0; i < n; ++i) {
        present[i] = flags[i] != 0;
        if (present[i]) std::memcpy(results.data() + i * resultSize, slots + i * resultSize, resultSize);
    }
    shared->~Shared();
    munmap(page, size);
    return outcome;
}

}  // namespace App
