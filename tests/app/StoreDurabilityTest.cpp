// The preference store on a disk that fails: every step of a save may fail, or the power may go
// right after it, losing every write not yet synced. Whatever happens, the next start reads the
// old values or the new ones, whole, and a save that said it succeeded survives the power cut.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/common/FilePreferenceStore.h"
#include "app/common/StoreFiles.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// A disk in memory that keeps, besides what a program sees, what would be left after a power
// cut: a file's bytes once it is synced, a folder's entries once the folder is synced.
class FaultyDisk final : public StoreFiles {
public:
    int failAt = 0;      // this step fails with EIO (0: none)
    int powerCutAt = 0;  // the power goes right after this step (0: never)
    int steps = 0;       // mutating steps so far

    /// What a restart finds: synced bytes under the entries the folder had when last synced.
    void PowerCut() {
        names = durableNames;
        for (auto& [name, node] : names) node->data = node->synced;
        handles.clear();
        dead = false;
    }

    Read ReadRegular(const fs::path& file, std::string& text, std::string&) override {
        const auto it = names.find(file.string());
        if (it == names.end()) return Read::Missing;
        text = it->second->data;
        return Read::Whole;
    }
    int MakeFolders(const fs::path&) override { return Step(); }
    int Lock(const fs::path&, int& handle) override {
        handle = 0;
        return Step();
    }
    void Unlock(int) override {}
    int CreateNew(const fs::path& file, int& handle) override {
        if (const int error = Step()) return error;
        if (names.count(file.string())) return EEXIST;
        auto node = std::make_shared<Node>();
        names[file.string()] = node;
        handle = ++lastHandle;
        handles[handle] = node;
        return 0;
    }
    int Write(int handle, std::string_view bytes) override {
        if (const int error = Step()) return error;
        handles.at(handle)->data += bytes;
        return 0;
    }
    int Sync(int handle) override {
        if (const int error = Step()) return error;
        handles.at(handle)->synced = handles.at(handle)->data;
        return 0;
    }
    int Close(int handle) override {
        const int error = Step();
        handles.erase(handle);
        return error;
    }
    int Rename(const fs::path& from, const fs::path& to) override {
        if (const int error = Step()) return error;
        const auto it = names.find(from.string());
        if (it == names.end()) return ENOENT;
        names[to.string()] = it->second;
        names.erase(from.string());
        return 0;
    }
    int RenameNoReplace(const fs::path& from, const fs::path& to) override {
        if (names.count(to.string())) return EEXIST;
        return Rename(from, to);
    }
    int Remove(const fs::path& file) override {
        if (const int error = Step()) return error;
        return names.erase(file.string()) ? 0 : ENOENT;
    }
    int SyncFolder(const fs::path&) override {
        if (const int error = Step()) return error;
        durableNames = names;
        return 0;
    }

private:
    struct Node {
        std::string data;    // what a reader sees now
        std::string synced;  // what survives a power cut
    };

    int Step() {
        if (dead) return EIO;  // the power is gone: nothing reaches the disk any more
        ++steps;
        if (steps == failAt) return EIO;
        if (steps == powerCutAt) dead = true;
        return 0;
    }

    std::map<std::string, std::shared_ptr<Node>> names, durableNames;
    std::map<int, std::shared_ptr<Node>> handles;
    int lastHandle = 0;
    bool dead = false;
};

using Values = std::map<std::string, int>;
const Values OLD = {{"Level", 3}, {"CurrentLevelNumber", 4}};
const Values NEW = {{"Level", 9}, {"CurrentLevelNumber", 5}, {"Vibration", 0}};
const fs::path FILE_PATH = "/saves/soldier-zones/preferences.txt";

Values Read(const std::shared_ptr<FaultyDisk>& disk) {
    FilePreferenceStore store(FILE_PATH, disk);
    Values seen;
    for (const std::string key : {"Level", "CurrentLevelNumber", "Vibration"})
        if (store.HasKey(key)) seen[key] = store.GetInt(key);
    return seen;
}

bool Save(const std::shared_ptr<FaultyDisk>& disk, const Values& values) {
    FilePreferenceStore store(FILE_PATH, disk);
    for (const auto& [key, value] : values) store.SetInt(key, value);
    for (const std::string key : {"Level", "CurrentLevelNumber", "Vibration"})
        if (!values.count(key)) store.DeleteKey(key);
    store.Save();
    return store.LastSaveSucceeded();
}

std::string Show(const Values& v) {
    std::string out;
    for (const auto& [key, value] : v) out += key + "=" + std::to_string(value) + " ";
    return out.empty() ? "(nothing: a fresh install)" : out;
}

// A disk holding OLD, synced, and the number of steps one save takes.
std::shared_ptr<FaultyDisk> DiskWithOld() {
    auto disk = std::make_shared<FaultyDisk>();
    EXPECT_TRUE(Save(disk, OLD));
    disk->PowerCut();
    EXPECT_EQ(Read(disk), OLD);
    disk->steps = 0;
    return disk;
}

class StoreDurabilityTest : public ::testing::Test {
protected:
    void SetUp() override { test = Services::InstallForTests(); }
    Services::TestSet test;
};

TEST_F(StoreDurabilityTest, ASaveThatSucceededSurvivesAPowerCut) {
    const auto disk = DiskWithOld();
    ASSERT_TRUE(Save(disk, NEW));
    disk->PowerCut();
    EXPECT_EQ(Read(disk), NEW) << "lost: " << Show(Read(disk));
}

TEST_F(StoreDurabilityTest, AFaultOrAPowerCutAtAnyStepLeavesTheOldOrTheNewValuesWhole) {
    const int stepsOfASave = [] {
        const auto disk = DiskWithOld();
        Save(disk, NEW);
        return disk->steps;
    }();
    ASSERT_GE(stepsOfASave, 6);  // folders, lock, create, write, sync, close, rename, folder sync
    for (int step = 1; step <= stepsOfASave; ++step) {
        for (const bool powerCut : {false, true}) {
            SCOPED_TRACE((powerCut ? "power cut after step " : "fault at step ") + std::to_string(step));
            const auto disk = DiskWithOld();
            (powerCut ? disk->powerCutAt : disk->failAt) = step;
            const bool saved = Save(disk, NEW);
            if (!powerCut) {
                const Values now = Read(disk);
                EXPECT_TRUE(now == OLD || now == NEW) << Show(now);
                // A save not known to last (the folder sync failed) says so, even if it is in place.
                if (saved) {
                    EXPECT_EQ(now, NEW) << "a save said it succeeded but is not there";
                }
            }
            disk->PowerCut();
            const Values after = Read(disk);
            EXPECT_TRUE(after == OLD || after == NEW) << Show(after);
            if (saved) {
                EXPECT_EQ(after, NEW) << "a save that said it succeeded was lost";
            }
            // And the store works again on the next try.
            disk->failAt = disk->powerCutAt = 0;
            ASSERT_TRUE(Save(disk, NEW));
            disk->PowerCut();
            EXPECT_EQ(Read(disk), NEW);
        }
    }
}

// Two games on one machine save in turns; neither ever reads a torn or empty store.
TEST_F(StoreDurabilityTest, TwoGamesSavingAtOnceNeverLoseTheStore) {
    std::string pattern = (fs::temp_directory_path() / "prefs-two-games-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path file = fs::path(pattern) / "preferences.txt";
    { FilePreferenceStore(file).Save(); }
    constexpr int SAVES = 200;
    std::vector<std::string> problems[2];
    const auto game = [&](int id) {
        FilePreferenceStore store(file);
        for (int i = 1; i <= SAVES; ++i) {
            store.SetInt("Level", id * 1000 + i);
            store.SetInt("Game " + std::to_string(id), i);
            store.Save();
            if (!store.LastSaveSucceeded()) problems[id].push_back("save " + std::to_string(i) + " failed");
            FilePreferenceStore reader(file);
            if (!reader.HasKey("Level")) problems[id].push_back("after save " + std::to_string(i) + " the store read as new");
        }
    };
    std::thread first(game, 0), second(game, 1);
    first.join();
    second.join();
    for (const auto& list : problems) EXPECT_TRUE(list.empty()) << list.front();
    EXPECT_FALSE(fs::exists(fs::path(file) += ".bad"));
    std::size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(pattern))
        leftovers += entry.path().filename().string().find(".tmp.") != std::string::npos;
    EXPECT_EQ(leftovers, 0u);
    fs::remove_all(pattern);
}

}  // namespace
