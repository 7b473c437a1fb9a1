/*
 * Runs the preference store against real files in a temporary folder, with the log captured so
 * that silence can be checked as well as messages. Values live in memory until Save, which writes
 * a temporary file and then renames it into place; a new store on the same path shows what reached
 * the disk. Whatever cannot be read as preferences is moved aside under a free name, and the store
 * carries on empty.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/common/FilePreferenceStore.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps every byte, so damaged contents can be compared exactly. A missing file reads
// as empty text.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder must exist already: a stream makes none. Leaving the function closes the file, so a
// store may read it next.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

class FilePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        test = Services::InstallForTests();
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The subfolder is only named here, not made, so a test can see the store make it or put
        // something in its way.
        file = folder / "soldier-zones" / "preferences.txt";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    Services::TestSet test;
    fs::path folder, file;
};

TEST_F(FilePreferenceStoreTest, ValuesRoundTripThroughTheFile) {
    // An entry is a line of key=value, so these hold what could break one: '=', line ends,
    // backslashes, nothing at all. Each gets its index, 0 to 7, as value, so two keys mixed up
    // would show.
    const std::string oddKeys[] = {"Level", "a=b", "two\nlines", "back\\slash\\", "\r\n=\\n", "", "=", "Ünïcode key"};
    {
        FilePreferenceStore store(file);  // the folder does not exist yet
        EXPECT_FALSE(store.HasKey("Level"));
        EXPECT_EQ(store.GetInt("Level", 7), 7);
        int v = 0;
        for (const std::string& key : oddKeys) store.SetInt(key, v++);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        store.DeleteKey("never there");
        store.Save();
        EXPECT_TRUE(store.LastSaveSucceeded());
        store.SetInt("unsaved", 5);  // writes last only once saved
    }
    // The first store is gone by now, so "unsaved" missing here shows that destroying a store does
    // not save.
    FilePreferenceStore again(file);
    int v = 0;
    for (const std::string& key : oddKeys) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(again.HasKey(key));
        EXPECT_EQ(again.GetInt(key), v++);
    }
    EXPECT_EQ(again.GetInt("min"), INT_MIN);
    EXPECT_EQ(again.GetInt("max"), INT_MAX);
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_FALSE(again.HasKey("unsaved"));
    EXPECT_TRUE(test.log->Lines().empty());
    EXPECT_FALSE(fs::exists(fs::path(file) += ".tmp"));
}

TEST_F(FilePreferenceStoreTest, KeyEscapingIsReversible) {
    for (const std::string key : {"", "plain", "a=b=c", "\\", "\\=", "x\ny\rz"}) {
        const std::string escaped = FilePreferenceStore::EscapeKey(key);
        EXPECT_EQ(escaped.find_first_of("\n\r"), std::string::npos);
        EXPECT_EQ(FilePreferenceStore::UnescapeKey(escaped), key);
    }
    // A lone backslash at the end and an unknown escape give no key at all, so a damaged line is
    // detected instead of being read as some other key.
    EXPECT_EQ(FilePreferenceStore::UnescapeKey("dangling\\"), std::nullopt);
    EXPECT_EQ(FilePreferenceStore::UnescapeKey("bad\\q"), std::nullopt);
}

TEST_F(FilePreferenceStoreTest, ASaveCutShortBeforeTheRenameKeepsTheOldFileWhole) {
    {
        FilePreferenceStore store(file);
        store.SetInt("Level", 3);
        store.SetInt("CurrentLevelNumber", 4);
        store.Save();
    }
    const std::string before = ReadText(file);
    {
        FilePreferenceStore store(file);
        store.SetInt("Level", 9);
        store.SetInt("Vibration", 0);
        std::string tempSeen;
        // The hook runs between writing the temporary file and renaming it; false abandons the
        // save there, as a crash would.
        store.SetBeforeRenameHookForTests([&](const fs::path& temp) {
            tempSeen = ReadText(temp);
            return false;  // the process dies here
        });
        store.Save();
        EXPECT_FALSE(store.LastSaveSucceeded());
        EXPECT_NE(tempSeen.find("Level=9\n"), std::string::npos);  // the new file was complete
    }
    EXPECT_EQ(ReadText(file), before);
    FilePreferenceStore reloaded(file);
    EXPECT_EQ(reloaded.GetInt("Level"), 3);
    EXPECT_EQ(reloaded.GetInt("CurrentLevelNumber"), 4);
    EXPECT_FALSE(reloaded.HasKey("Vibration"));
    EXPECT_TRUE(test.log->Lines().empty());
    // The leftover temporary file does not stand in the way of the next save.
    reloaded.SetInt("Level", 5);
    reloaded.Save();
    EXPECT_EQ(FilePreferenceStore(file).GetInt("Level"), 5);
}

TEST_F(FilePreferenceStoreTest, ACorruptFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    // A last line without its line end counts as cut short, since the 4 could have been the start
    // of 42. 99999999999 does not fit an int. The final case gives its length because it begins
    // with a NUL.
    const std::string cases[] = {
        "Level=3\nCurrentLevelNumber=4",  // cut short mid-line
        "Level=abc\n",
        "Level\n",
        "Level=3x\n",
        "Level=99999999999\n",
        "Le\\qvel=1\n",
        "Level=\n",
        std::string("\x00\x01\xff\n", 4),
    };
    // Each store set aside is kept under the next free name, never over an earlier one.
    const auto keptAs = [&](std::size_t i) { return fs::path(file) += i == 0 ? ".bad" : ".bad." + std::to_string(i + 1); };
    // Case 0 is kept as .bad, case 1 as .bad.2 and case 7 as .bad.8.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string& text = cases[i];
        SCOPED_TRACE(text);
        fs::create_directories(file.parent_path());
        WriteText(file, text);
        test.log->Clear();
        FilePreferenceStore store(file);
        // Holds for the first case too, whose Level line is sound: a damaged file is dropped
        // whole.
        EXPECT_FALSE(store.HasKey("Level"));
        EXPECT_EQ(store.GetInt("Level", -1), -1);
        ASSERT_EQ(test.log->Lines().size(), 1u);
        EXPECT_NE(test.log->Lines()[0].find("starting from defaults"), std::string::npos);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_NE(test.log->Lines()[0].find("kept as " + keptAs(i).string()), std::string::npos) << test.log->Lines()[0];
        for (std::size_t earlier = 0; earlier <= i; ++earlier) EXPECT_EQ(ReadText(keptAs(earlier)), cases[earlier]);
        store.SetInt("Level", 1);
        store.Save();
        EXPECT_EQ(FilePreferenceStore(file).GetInt("Level"), 1);
        // Still the one line from loading: neither the save nor the fresh store logged anything.
        EXPECT_EQ(test.log->Lines().size(), 1u);
        fs::remove(file);
    }
}

TEST_F(FilePreferenceStoreTest, AnUnreadableFileIsKeptAside) {
    fs::create_directories(file);  // a folder where the file should be cannot be read as one
    FilePreferenceStore store(file);
    ASSERT_EQ(test.log->Lines().size(), 1u);
    EXPECT_NE(test.log->Lines()[0].find("could not be read"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(fs::path(file) += ".bad"));
    store.SetInt("Level", 2);
    store.Save();
    EXPECT_EQ(FilePreferenceStore(file).GetInt("Level"), 2);
}

// A pipe in the store's place would hold a plain open() forever, before the window even opens.
TEST_F(FilePreferenceStoreTest, APipeInPlaceOfTheFileIsNeitherWaitedOnNorReplaced) {
    fs::create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    FilePreferenceStore store(file);
    ASSERT_EQ(test.log->Lines().size(), 1u);
    EXPECT_NE(test.log->Lines()[0].find("not a regular file (a pipe)"), std::string::npos) << test.log->Lines()[0];
    // Asks for the type without opening: opening a pipe for reading would wait for a writer.
    EXPECT_EQ(fs::status(fs::path(file) += ".bad").type(), fs::file_type::fifo);
    store.SetInt("Level", 2);
    store.Save();
    EXPECT_TRUE(store.LastSaveSucceeded());
    EXPECT_EQ(FilePreferenceStore(file).GetInt("Level"), 2);
}

TEST_F(FilePreferenceStoreTest, AFailedSaveIsLoggedAndHarmless) {
    // A plain file takes the folder's name, so the folder cannot be made. Loading stays quiet
    // about it; the one line logged is the save's.
    WriteText(folder / "soldier-zones", "a file where the folder should be");
    FilePreferenceStore store(file);
    store.SetInt("Level", 2);
    store.Save();
    EXPECT_FALSE(store.LastSaveSucceeded());
    ASSERT_EQ(test.log->Lines().size(), 1u);
    EXPECT_NE(test.log->Lines()[0].find("could not save"), std::string::npos);
    EXPECT_EQ(store.GetInt("Level"), 2);  // still there in memory
}

TEST_F(FilePreferenceStoreTest, AStoreWithoutAFileWritesNothingAnywhere) {
    const fs::path before = fs::current_path();
    fs::create_directories(folder / "cwd");
    // A relative write would land in this empty folder and be seen. The working folder belongs to
    // the whole process, so it is put back before the folder is checked and removed.
    fs::current_path(folder / "cwd");
    {
        FilePreferenceStore store{fs::path()};
        store.SetInt("Level", 2);
        store.Save();
        EXPECT_FALSE(store.LastSaveSucceeded());
        EXPECT_EQ(store.GetInt("Level"), 2);
    }
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(folder / "cwd"));
}

TEST_F(FilePreferenceStoreTest, DefaultFileFollowsTheDataHome) {
    // Unset and empty are different states to put back, hence optional. The values are copied, as
    // setenv may invalidate what getenv returned.
    struct Saved {
        std::optional<std::string> xdg, home;
    } saved;
    if (const char* v = std::getenv("XDG_DATA_HOME")) saved.xdg = v;
    if (const char* v = std::getenv("HOME")) saved.home = v;

    ::setenv("XDG_DATA_HOME", "/data/me", 1);
    ::setenv("HOME", "/home/me", 1);
    EXPECT_EQ(FilePreferenceStore::DefaultFile(), fs::path("/data/me/soldier-zones/preferences.txt"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(FilePreferenceStore::DefaultFile(), fs::path("/home/me/.local/share/soldier-zones/preferences.txt"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FilePreferenceStore::DefaultFile(), fs::path("/home/me/.local/share/soldier-zones/preferences.txt"));
    // No folder of ours at all: no file either, rather than one under the working folder.
    ::setenv("HOME", "not/absolute", 1);
    EXPECT_EQ(FilePreferenceStore::DefaultFile(), fs::path());
    ::unsetenv("HOME");
    EXPECT_EQ(FilePreferenceStore::DefaultFile(), fs::path());

    // Reached even after a failed check above, since EXPECT does not return.
    if (saved.xdg) ::setenv("XDG_DATA_HOME", saved.xdg->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    if (saved.home) ::setenv("HOME", saved.home->c_str(), 1);
    else ::unsetenv("HOME");
}

}  // namespace
