/*
 * Runs jobs through RunInWorkers and checks that the results come back whole and in order however
 * the work is split. The parameterised test sends out numbered jobs and matches each answer to its
 * slot. The other tests cover a worker that exits early, the choice of worker count, and the
 * autoplay program run with one job and with four, whose output must be equal.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/WorkerProcesses.h"

namespace {

namespace fs = std::filesystem;

// The process id tells whether the job ran in this process or in a separate worker.
struct Square {
    int job = 0;
    long value = 0;
    pid_t by = 0;
};

// What a job answers: its square, nothing for every fifth job.
std::optional<Square> Answer(int i) {
    // Jobs 4, 9, 14 and so on give nothing; an empty answer must keep its slot and not shift the
    // ones after it.
    if (i % 5 == 4) return std::nullopt;
    return Square{i, static_cast<long>(i) * i, ::getpid()};
}

struct Spread {
    const char* what;
    int jobs;
    int workers;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words instead of its
// raw bytes.
void PrintTo(const Spread& c, std::ostream* os) { *os << c.what; }

class WorkerSpreadTest : public testing::TestWithParam<Spread> {};

// However the jobs are shared out, the results come back complete, by job number.
TEST_P(WorkerSpreadTest, ResultsComeBackByJobNumber) {
    const Spread c = GetParam();
    std::vector<int> shown;
    App::WorkerOutcome outcome;
    // The callback fills a vector of this process, so it has to run here: a change made in a
    // worker would stay in that worker's memory.
    const auto results = App::RunInWorkers<Square>(c.jobs, c.workers, Answer, [&](int done) { shown.push_back(done); }, outcome);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    ASSERT_EQ(results.size(), static_cast<std::size_t>(c.jobs));
    for (int i = 0; i < c.jobs; ++i) {
        const auto& r = results[static_cast<std::size_t>(i)];
        ASSERT_EQ(r.has_value(), i % 5 != 4) << "job " << i;
        if (!r) continue;
        EXPECT_EQ(r->job, i);
        EXPECT_EQ(r->value, static_cast<long>(i) * i);
        // One worker plays in this process; more play in processes of their own.
        EXPECT_EQ(r->by == ::getpid(), c.workers <= 1) << "job " << i;
    }
    // With no jobs there may be no progress call at all, so none is asked for.
    if (c.jobs > 0) {
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.jobs);
    }
}

INSTANTIATE_TEST_SUITE_P(Spreads, WorkerSpreadTest,
                         testing::Values(Spread{"no jobs", 0, 4}, Spread{"one worker, in order", 23, 1},
                                         Spread{"fewer jobs than workers", 3, 8}, Spread{"many jobs each", 200, 4}),
                         [](const testing::TestParamInfo<Spread>& info) {
                             // Test names may hold only letters, digits and underscores, so "one
                             // worker, in order" becomes one_worker__in_order.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(WorkerProcessesTest, AWorkerThatDiesFailsTheWholeRun) {
    App::WorkerOutcome outcome;
    const std::function<std::optional<Square>(int)> job = [](int i) -> std::optional<Square> {
        // _Exit ends the worker at once, without exit handlers or destructors. The run below needs
        // more than one worker, since a job played in this process would end the test program
        // itself.
        if (i == 7) std::_Exit(3);
        return Square{i, i, 0};
    };
    App::RunInWorkers<Square>(20, 3, job, nullptr, outcome);
    EXPECT_FALSE(outcome.ok);
    EXPECT_NE(outcome.error.find("status 3"), std::string::npos) << outcome.error;
}

TEST(WorkerProcessesTest, WorkerCountFollowsTheRequestAndTheJobs) {
    // The job count caps the request, 16 down to 3, but no jobs still give one worker. A request
    // of 0 leaves the number open, as long as it is at least one.
    EXPECT_EQ(App::WorkerCount(4, 100), 4);
    EXPECT_EQ(App::WorkerCount(16, 3), 3);
    EXPECT_EQ(App::WorkerCount(4, 0), 1);
    EXPECT_GE(App::WorkerCount(0, 1000), 1);
}

// The report played in workers is the report played one run after another, byte for byte.
TEST(WorkerProcessesTest, ReportInWorkersMatchesTheSerialOne) {
    const fs::path base = fs::temp_directory_path() / ("report_workers_" + std::to_string(::getpid()));
    std::vector<std::string> tables;
    for (const char* jobs : {"1", "4"}) {
        const fs::path folder = base / jobs;
        fs::create_directories(folder);
        // The report is written relative to the current folder, so each run starts in a folder of
        // its own and neither overwrites the other.
        const std::string line = "cd '" + folder.string() + "' && " + BIN_DIR + "/autoplay --data '" + DATA_DIR +
                                 "' --report --levels 0-0 --jobs " + jobs + " 2>/dev/null";
        FILE* pipe = ::popen(line.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        std::array<char, 4096> buffer{};
        while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        // The pipe has been read to its end by now, so the program cannot be stuck on a full pipe
        // while pclose waits for it.
        const int status = ::pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        std::ifstream md(folder / "build/report/balance.md");
        std::stringstream text;
        text << md.rdbuf();
        ASSERT_FALSE(text.str().empty()) << out;
        // Printed output and report file are joined, so a difference in either one fails the
        // comparison.
        tables.push_back(out + text.str());
    }
    fs::remove_all(base);
    EXPECT_EQ(tables[0], tables[1]);
}

}  // namespace
