/*
 * Checks which services the windowed and the headless run install, and what each does with the
 * player's saved progress. The fixture redirects the user's data folder through the environment,
 * so it must act before InstallServices looks the folder up. Tests then read the installed set
 * through the process-wide Services::Get and compare it with the preference file on disk.
 * Installing again within one test stands for starting the game again.
 */
#include "app/frontend/FrontEndServices.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/common/FilePreferenceStore.h"
#include "app/common/SystemNetworkReachability.h"

using namespace App;
using namespace Platform;

namespace {
// Points the user's data folder at a fresh temporary folder for one test.
class FrontEndServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_DATA_HOME");
        hadOld = old != nullptr;
        // Copied at once, because the setenv below may invalidate the pointer getenv returned. The
        // separate flag tells a variable that was unset from one that was set but empty.
        if (old) oldValue = old;
        // The process id and test name keep tests running in parallel out of one another's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("front-end-services-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        // The inner folder must exist up front: some tests write the preference file themselves,
        // and an ofstream creates no folders.
        std::filesystem::create_directories(folder / "soldier-zones");
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld) ::setenv("XDG_DATA_HOME", oldValue.c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        // Replaces the services the test installed, which may refer to the temporary folder,
        // before that folder is deleted.
        Services::InstallForTests();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path PreferenceFile() const { return folder / "soldier-zones" / "preferences.txt"; }
    std::filesystem::path folder;
    std::string oldValue;
    bool hadOld = false;
};
}  // namespace

TEST_F(FrontEndServicesTest, TheWindowedGameKeepsProgressInTheUserFolderAndSavesItOnExit) {
    InstallServices(RunMode::Windowed, std::make_shared<MemoryLog>());
    const Services& s = Services::Get();
    const auto* store = dynamic_cast<const FilePreferenceStore*>(s.preferences.get());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->File(), PreferenceFile());
    EXPECT_NE(dynamic_cast<const SystemNetworkReachability*>(s.reachability.get()), nullptr);
    EXPECT_NE(dynamic_cast<const SystemClock*>(s.clock.get()), nullptr);

    s.preferences->SetInt("Coins", 42);
    SavePreferences();
    InstallServices(RunMode::Windowed, std::make_shared<MemoryLog>());  // the next run
    EXPECT_EQ(Services::Get().preferences->GetInt("Coins"), 42);
}

TEST_F(FrontEndServicesTest, ABrokenPreferenceFileIsKeptAsideAndTheGameStartsFromDefaults) {
    struct Broken {
        const char* what;
        std::string text;
    };
    std::string noise;
    // The seed must not be zero, since shifting and xoring zero yields zero for good and the noise
    // would be 512 equal bytes.
    std::uint32_t x = 2463534242u;
    for (int i = 0; i < 512; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;  // a fixed stream of binary noise
        noise += static_cast<char>(x & 0xff);
    }
    // One bad line condemns the whole file: in the cut-short case Level=4 is well formed, yet it
    // must not survive. The last case is one more than the largest 32-bit int, 2147483647.
    const Broken cases[] = {
        {"a line with no value", "this line has no value\n"},
        {"cut short", "Level=4\nCurrentLevelNumber=1"},
        {"binary noise", noise},
        {"a fraction", "Level=1.5\n"},
        {"a word", "Level=true\n"},
        {"beyond an int", "Level=2147483648\n"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the copy set aside by the previous case could still be there and be
        // mistaken for this one's.
        std::filesystem::remove(PreferenceFile().string() + ".bad");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // InstallServices reads it.
        std::ofstream(PreferenceFile(), std::ios::binary | std::ios::trunc) << c.text;
        auto log = std::make_shared<MemoryLog>();
        InstallServices(RunMode::Windowed, log);
        ASSERT_EQ(log->Lines().size(), 1u);
        EXPECT_NE(log->Lines()[0].find("Preferences: "), std::string::npos) << log->Lines()[0];
        EXPECT_NE(log->Lines()[0].find("starting from defaults"), std::string::npos) << log->Lines()[0];
        EXPECT_FALSE(Services::Get().preferences->HasKey("Level"));
        std::ifstream kept(PreferenceFile().string() + ".bad", std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as a
        // function declaration.
        const std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(keptText, c.text) << "the bad file is kept beside, for whoever wants to look";
        // The bad file is moved away, not copied, so the next start finds no preference file.
        EXPECT_FALSE(std::filesystem::exists(PreferenceFile()));
    }
}

TEST_F(FrontEndServicesTest, WithoutAUserFolderProgressStaysInMemory) {
    const char* home = std::getenv("HOME");
    // Copied before HOME is overwritten. TearDown restores just XDG_DATA_HOME, so this test puts
    // HOME back itself, ahead of the assertions, because a failed ASSERT returns early.
    const std::string oldHome = home ? home : "";
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "relative/home", 1);
    auto log = std::make_shared<MemoryLog>();
    InstallServices(RunMode::Windowed, log);
    if (home) ::setenv("HOME", oldHome.c_str(), 1);
    else ::unsetenv("HOME");
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_NE(log->Lines()[0].find("no user data folder"), std::string::npos) << log->Lines()[0];
    EXPECT_NE(dynamic_cast<const MemoryPreferenceStore*>(Services::Get().preferences.get()), nullptr);
}

TEST_F(FrontEndServicesTest, TheHeadlessRunRepeatsExactlyAndLeavesSavedProgressAlone) {
    std::ofstream(PreferenceFile()) << "Coins=7\n";
    int first[4] = {}, second[4] = {};
    for (int* draws : {first, second}) {
        InstallServices(RunMode::Headless, std::make_shared<MemoryLog>());
        // The wide range makes four equal draws in a row very unlikely unless both installs start
        // from the same seed.
        for (int i = 0; i < 4; ++i) draws[i] = Services::Get().random->Range(0, 1000000);
    }
    EXPECT_TRUE(std::equal(first, first + 4, second));
    const Services& s = Services::Get();
    EXPECT_EQ(s.clock->NowMilliseconds(), HEADLESS_CLOCK_MS);
    ASSERT_NE(dynamic_cast<const MemoryPreferenceStore*>(s.preferences.get()), nullptr);
    EXPECT_FALSE(s.preferences->HasKey("Coins"));
    // Changing and saving a value must leave the file at Coins=7, which shows that saving in a
    // headless run does not reach the disk.
    s.preferences->SetInt("Coins", 99);
    SavePreferences();
    std::ifstream in(PreferenceFile());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "Coins=7\n");
}
