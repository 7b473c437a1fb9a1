// No path written in a data file reaches a file outside data/: not by "..", not as an absolute
// path, not through a link, and nothing that is not a plain file (a pipe would hang the read).
// Each case places a template by the path and expects it refused, or, where the path stays
// inside, built.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "app/frontend/FrontEndTypes.h"
#include "platform/DataCheck.h"
#include "platform/DataLoader.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

// One row of the table: a path, the links or pipe it needs on disk, and the verdict. A null
// expected selects the branch that wants a built scene; text selects the one that wants exactly
// one fault holding that text.
struct PathCase {
    const char* what;
    std::string path;      // as written in the scene; "@" stands for the data folder's absolute path
    const char* expected;  // part of the fault, or null: the path is fine and the scene builds
    // Runs after SetUp has made both folders and both templates; null where the path alone makes
    // the case.
    std::function<void(const fs::path& base, const fs::path& data)> prepare = nullptr;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its label instead
// of dumping the struct's bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.what; }

const char* OUT = "leads out of data/";

// For a relative path the verdict follows where it ends, not whether it has ".." in it:
// ../data/props/inside.json steps out to base and back, so it passes. The NUL case gives its
// length because a plain literal would stop at the NUL: 17 characters, the NUL and 7 more make 25.
const std::vector<PathCase> CASES = {
    {"up and out", "../outside.json", OUT},
    {"down, then further up and out", "props/../../outside.json", OUT},
    {"out and back in by the folder's own name", "../data/props/inside.json", nullptr},
    {"out, in, and out again", "./props/../../data/../outside.json", OUT},
    {"up from data's parent to anywhere", "../../../../../../../../etc/passwd", OUT},
    {"an absolute path outside", "/etc/passwd", "is an absolute path"},
    {"an absolute path inside, still not how data is written", "@/props/inside.json", "is an absolute path"},
    {"a NUL character cutting the path", std::string("props/inside.json\0../../x", 25), "NUL character"},
    {"a home folder is not expanded", "~/outside.json", "not found under data/"},
    {"a link to a file outside", "props/link.json", OUT,
     [](const fs::path& base, const fs::path& data) { fs::create_symlink(base / "outside.json", data / "props/link.json"); }},
    {"a link to a folder outside", "up/outside.json", OUT,
     [](const fs::path& base, const fs::path& data) { fs::create_directory_symlink(base, data / "up"); }},
    {"a link to the root of the disk", "root/etc/passwd", OUT,
     [](const fs::path&, const fs::path& data) { fs::create_directory_symlink("/", data / "root"); }},
    {"links in a chain that ends outside", "props/first.json", OUT,
     [](const fs::path& base, const fs::path& data) {
         // Only the last hop leaves data/, so looking at the first link's own target would not be
         // enough.
         fs::create_symlink(base / "outside.json", data / "props/second.json");
         fs::create_symlink(data / "props/second.json", data / "props/first.json");
     }},
    {"a relative link that climbs out", "props/climb.json", OUT,
     [](const fs::path&, const fs::path& data) { fs::create_symlink("../../outside.json", data / "props/climb.json"); }},
    {"a link to a missing file outside", "props/dangling.json", "not found under data/",
     [](const fs::path& base, const fs::path& data) { fs::create_symlink(base / "missing.json", data / "props/dangling.json"); }},
    {"a link that stays inside", "props/alias.json", nullptr,
     [](const fs::path&, const fs::path& data) { fs::create_symlink("inside.json", data / "props/alias.json"); }},
    {"a folder", "props", "is not a regular file (a folder)"},
    {"links that lead to each other", "props/loop.json", "cannot be followed: too many levels of symbolic links",
     [](const fs::path&, const fs::path& data) {
         // A link may be made before its target exists, which lets the two point at each other.
         fs::create_symlink("loop2.json", data / "props/loop.json");
         fs::create_symlink("loop.json", data / "props/loop2.json");
     }},
    {"a named pipe, which would never end", "props/pipe.json", "is not a regular file (a pipe)",
     [](const fs::path&, const fs::path& data) { ASSERT_EQ(::mkfifo((data / "props/pipe.json").c_str(), 0600), 0); }},
};

class DataPathSafetyTest : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        Platform::Services::InstallForTests();
        // A parameterised test's name holds a slash before the case's label; left in, it would
        // split base into nested folders.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) if (c == '/') c = '_';
        base = fs::temp_directory_path() / ("data_paths_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "data" / "props");
        // canonical needs an existing folder, hence its place after the creation; it also resolves
        // links in the temporary folder's own path, so "@" stands for the real location.
        data = fs::canonical(base / "data");
        // A template outside that would build happily if it were ever read.
        std::ofstream(base / "outside.json") << R"({"name": "Outside"})";
        std::ofstream(data / "props/inside.json") << R"({"name": "Inside"})";
    }
    // remove_all deletes links without following them, which matters here: one case links to the
    // root of the disk.
    void TearDown() override { fs::remove_all(base); }
    fs::path base, data;
};

TEST_P(DataPathSafetyTest, APathFromDataStaysInData) {
    const PathCase& c = GetParam();
    if (c.prepare) c.prepare(base, data);
    std::string path = c.path;
    if (path.rfind('@', 0) == 0) path = data.string() + path.substr(1);
    std::string escaped;
    // JSON allows no raw control character in a string, so NUL goes in as an escape for the parser
    // to turn back into the real character.
    for (const char ch : path) {
        if (ch == '\0') escaped += "\\u0000";
        else escaped += ch;
    }
    // The stream is a temporary, closed at the end of this statement, so the scene is whole on
    // disk before it is loaded.
    std::ofstream(data / "scene.json") << R"({"objects": [{"template": ")" + escaped + R"("}]})";

    Platform::Scene scene;
    const auto faults = Platform::DataLoader::LoadScene(data / "scene.json", scene, App::SceneTypes());
    std::string lines;
    for (const auto& f : faults) lines += f.Line() + "\n";
    if (!c.expected) {
        EXPECT_TRUE(faults.empty()) << lines;
        // No fault is not enough: finding the object shows that the template was really built.
        EXPECT_NE(scene.Find("Inside"), nullptr);
        return;
    }
    // Stops here on any other count, since faults[0] is read next.
    ASSERT_EQ(faults.size(), 1u) << lines;
    EXPECT_EQ(faults[0].jsonPath, "/objects/0/template");
    EXPECT_NE(faults[0].message.find(c.expected), std::string::npos) << lines;
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(scene.Find("Outside"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Paths, DataPathSafetyTest, ::testing::ValuesIn(CASES), NameByWhat());

// check-data walks a folder: a link in it to a file outside is named, never followed.
TEST(DataFolderWalk, ALinkOutOfTheCheckedFolderIsRefusedNotRead) {
    const fs::path base = fs::temp_directory_path() / ("data_walk_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "data");
    // Bait: a checker that read this would have the layer to complain of, and the word in its
    // output would give it away.
    std::ofstream(base / "secret.json") << R"({"name": "Secret", "layer": 99})";
    fs::create_symlink(base / "secret.json", base / "data" / "secret.json");
    ::mkfifo((base / "data" / "pipe.json").c_str(), 0600);
    std::ostringstream out;
    const int code = Platform::RunDataCheck({(base / "data").string()}, App::SceneTypes(), out);
    // Everything checked below is already in code and out, so the folder can go first, and goes
    // even if a check fails.
    fs::remove_all(base);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.str().find("secret.json: /: links to a file outside"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("layer"), std::string::npos) << "the file outside was read:\n" << out.str();
}

}  // namespace
