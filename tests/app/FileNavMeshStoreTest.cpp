/*
 * Checks a store that keeps byte blocks as files named by key, against a real temporary folder.
 * Save makes the store's folder when first needed, and Load reports a miss by returning false. The
 * tests pin down replacement, which keys may become file names, which entries go once the capacity
 * is passed, and a store given no folder.
 */
#include "app/common/FileNavMeshStore.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace App;
namespace fs = std::filesystem;

namespace {

class FileNavMeshStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so it needs a writable buffer, and pattern holds the
        // real name afterwards.
        std::string pattern = (fs::temp_directory_path() / "navmesh-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

const std::string KEY = "0123456789abcdef0123456789abcdef";

TEST_F(FileNavMeshStoreTest, SavedBytesComeBackAndAReplacementWins) {
    FileNavMeshStore store(root / "made" / "on" / "save");
    std::vector<unsigned char> read;
    EXPECT_FALSE(store.Load(KEY, read)) << "nothing saved yet";
    store.Save(KEY, {1, 2, 3});
    ASSERT_TRUE(store.Load(KEY, read));
    EXPECT_EQ(read, (std::vector<unsigned char>{1, 2, 3}));
    store.Save(KEY, {9});
    ASSERT_TRUE(store.Load(KEY, read));
    EXPECT_EQ(read, (std::vector<unsigned char>{9}));
    // Only the entry itself is left behind: no temporary file.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(store.Folder())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, (std::vector<std::string>{KEY + ".navmesh"}));
}

TEST_F(FileNavMeshStoreTest, KeysThatAreNotHexDigitsNeverBecomePaths) {
    FileNavMeshStore store(root / "store");
    // The last is made of hex digits and fails by length alone; capitals are refused too.
    const std::vector<std::string> bad = {"", "../outside", "/etc/passwd", "ABCDEF", "12 34", "abc/def",
                                          std::string(65, 'a')};
    for (const std::string& key : bad) {
        store.Save(key, {1});
        std::vector<unsigned char> read;
        EXPECT_FALSE(store.Load(key, read)) << key;
    }
    // Where "../outside" would have landed from root/store.
    EXPECT_FALSE(fs::exists(root / "outside.navmesh"));
    EXPECT_FALSE(fs::exists(root / "store")) << "nothing was saved, so nothing was made";
}

TEST_F(FileNavMeshStoreTest, PastItsCapacityTheLongestUnwrittenMeshesGo) {
    FileNavMeshStore store(root / "store", 3);
    // Indices 0 to 4 end in 'a' to 'e', so every key here is valid hex.
    const auto key = [](int i) { return std::string(31, '0') + static_cast<char>('a' + i); };
    // Written a second apart on the file clock, oldest first; then the oldest is written again.
    for (int i = 0; i < 3; ++i) {
        store.Save(key(i), {static_cast<unsigned char>(i)});
        // Ages become 10, 9 and 8 seconds. Rewriting key 0 makes it recent, so when key 3 brings
        // the count to four, key 1 at 9 seconds is the oldest.
        fs::last_write_time(root / "store" / (key(i) + ".navmesh"),
                            fs::file_time_type::clock::now() - std::chrono::seconds(10 - i));
    }
    store.Save(key(0), {7});
    store.Save(key(3), {3});
    std::vector<unsigned char> read;
    EXPECT_FALSE(store.Load(key(1), read)) << "the longest unwritten goes";
    for (int i : {0, 2, 3}) EXPECT_TRUE(store.Load(key(i), read)) << i;
    // Files that are not meshes of ours are never touched.
    std::ofstream(root / "store" / "notes.txt") << "mine";
    // Passes the capacity again, so entries are cleared with the foreign file present.
    store.Save(key(4), {4});
    EXPECT_TRUE(fs::exists(root / "store" / "notes.txt"));
}

TEST_F(FileNavMeshStoreTest, AStoreWithoutAFolderKeepsNothing) {
    // Braces, because parentheses would declare a function here.
    FileNavMeshStore store{fs::path()};
    store.Save(KEY, {1});
    std::vector<unsigned char> read;
    EXPECT_FALSE(store.Load(KEY, read));
}

}  // namespace
