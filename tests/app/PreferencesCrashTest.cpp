// A save cut short by the process dying at any moment leaves the preference file whole: the
// next start reads either the set of values before that save or the set after it, never a mix,
// never a torn file. A child saves changing sets in a loop; the test kills it with SIGKILL at
// moments it does not choose, a thousand times, and reads the file after each kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "app/common/FilePreferenceStore.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

constexpr int KILLS = 1000;
constexpr int KEYS = 8;
const char* GENERATION = "Generation";

std::string Key(int i) { return "Key " + std::to_string(i); }

// The whole set of one generation: every key tells its generation, and "Odd" is there only on
// odd ones, so a mix of two saves, a lost deletion or a torn line all show.
void WriteGeneration(FilePreferenceStore& store, int g) {
    store.SetInt(GENERATION, g);
    for (int i = 0; i < KEYS; ++i) store.SetInt(Key(i), g * 1000 + i);
    if (g % 2) store.SetInt("Odd", g);
    else store.DeleteKey("Odd");
}

// The generation a store holds, or -1 when its set is not one whole generation.
int WholeGeneration(const FilePreferenceStore& store) {
    const int g = store.GetInt(GENERATION, -1);
    for (int i = 0; i < KEYS; ++i)
        if (store.GetInt(Key(i), -1) != g * 1000 + i) return -1;
    if (store.HasKey("Odd") != (g % 2 == 1) || (g % 2 && store.GetInt("Odd") != g)) return -1;
    return g;
}

// The child: saves the next generation again and again, telling the parent after each save.
[[noreturn]] void SaveForever(const fs::path& file, int report) {
    FilePreferenceStore store(file);
    for (int g = store.GetInt(GENERATION) + 1;; ++g) {
        WriteGeneration(store, g);
        store.Save();
        const std::int32_t done = g;
        if (::write(report, &done, sizeof done) != sizeof done) ::_exit(3);
    }
}

class PreferencesCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        test = Services::InstallForTests();
        // Only the process dies, not the machine, so memory-backed files show the same thing faster.
        std::error_code ec;
        const fs::path shm = "/dev/shm";
        std::string pattern = ((fs::is_directory(shm, ec) ? shm : fs::temp_directory_path()) / "prefs-kill-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "preferences.txt";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    Services::TestSet test;
    fs::path folder, file;
};

TEST_F(PreferencesCrashTest, AKilledSaveLeavesTheOldOrTheNewWholeSet) {
    {
        FilePreferenceStore first(file);
        WriteGeneration(first, 0);
        first.Save();
        ASSERT_TRUE(first.LastSaveSucceeded());
    }
    std::mt19937 random(20240101u);
    int confirmed = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        int pipes[2];
        ASSERT_EQ(::pipe(pipes), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipes[0]);
            SaveForever(file, pipes[1]);
        }
        ::close(pipes[1]);
        // Let it finish a few saves (none, sometimes: then it dies while loading or in its
        // first save), then kill it wherever it is in the next one.
        const int saves = static_cast<int>(random() % 4);
        std::int32_t done = confirmed;
        for (int s = 0; s < saves; ++s) ASSERT_EQ(::read(pipes[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself at kill " << kill;
        // Saves it confirmed after what was read still count as done.
        while (::read(pipes[0], &done, sizeof done) == static_cast<ssize_t>(sizeof done)) confirmed = done;
        confirmed = std::max<int>(confirmed, done);
        ::close(pipes[0]);

        const FilePreferenceStore reloaded(file);
        ASSERT_TRUE(test.log->Lines().empty()) << "kill " << kill << ": " << test.log->Lines().front();
        const int g = WholeGeneration(reloaded);
        ASSERT_TRUE(g == confirmed || g == confirmed + 1)
            << "kill " << kill << ": the file holds generation " << g << " (-1: a mix), last confirmed " << confirmed;
        confirmed = g;
    }
    EXPECT_FALSE(fs::exists(fs::path(file) += ".bad"));
    EXPECT_GT(confirmed, KILLS / 2) << "the children hardly ever saved: the test did not test much";
}

}  // namespace
