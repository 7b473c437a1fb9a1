// The sounds file: the shipped one describes every clip, and a broken one is named line by line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/audio/SoundRecipes.h"
#include "platform/Audio.h"

namespace {

namespace fs = std::filesystem;

TEST(SoundRecipesTest, TheShippedFileDescribesEveryClipOfTheGame) {
    App::SoundSet sounds;
    const auto faults = App::ReadSounds(fs::path(DATA_DIR) / App::SOUNDS_FILE, sounds);
    // The message is built only when the assertion fails, so front() is never called on an empty
    // list.
    ASSERT_TRUE(faults.empty()) << faults.front().Line();
    ASSERT_EQ(sounds.size(), Platform::Audio::ClipNames().size());
    // Order matters as well as content: clips come back in the order of ClipNames(), which is what
    // lets sounds[1] below pick a known clip.
    for (std::size_t i = 0; i < sounds.size(); ++i) EXPECT_EQ(sounds[i].name, Platform::Audio::ClipNames()[i]);
    // A glide and a filter are read as written.
    const App::ClipRecipe& turret = sounds[1];
    ASSERT_EQ(turret.oscillators.size(), 1u);
    EXPECT_FLOAT_EQ(turret.oscillators[0].from, 950.0f);
    EXPECT_FLOAT_EQ(turret.oscillators[0].to, 280.0f);
    EXPECT_FLOAT_EQ(turret.oscillators[0].cutoff, 3000.0f);
    EXPECT_EQ(turret.oscillators[0].wave, App::Wave::Square);
}

// The shipped file with one change; every fault names its place.
TEST(SoundRecipesTest, ABrokenFileIsNamedFieldByField) {
    std::ifstream in(fs::path(DATA_DIR) / App::SOUNDS_FILE);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        std::string from, to;
        std::string fault;
    };
    // Each row swaps the first match of its old text for the new one. A start of 0.1 and a length
    // of 0.1 end at 0.2, past the clip's 0.14. Renaming tap raises two faults at once, an unknown
    // clip and a missing one, so the same edit has two rows.
    const std::vector<Case> cases = {
        {"unknown wave", R"("wave": "saw")", R"("wave": "sawtooth")",
         "/clips/enemy_death/oscillators/0/wave: expected one of saw, sine, square, triangle, got \"sawtooth\""},
        {"misspelt field", R"("length": 0.14, "peak": 0.55)", R"("length": 0.14, "peek": 0.55)",
         "/clips/shot_rifle/peek: unknown field \"peek\"; did you mean \"peak\"?"},
        {"unknown clip", R"("tap": {)", R"("tapp": {)", "/clips/tapp: no sound of the game is called \"tapp\"; did you mean \"tap\"?"},
        {"missing clip", R"("tap": {)", R"("tapp": {)", "/clips: missing clip \"tap\""},
        {"pitch out of range", R"("pitch": [190, 60])", R"("pitch": [190, -60])",
         "/clips/shot_rifle/oscillators/0/pitch/1: expected a number from 1 to 24000, got -60"},
        {"a voice past its clip", R"("start": 0, "length": 0.1, "wave": "sine", "pitch": [190, 60])",
         R"("start": 0.1, "length": 0.1, "wave": "sine", "pitch": [190, 60])",
         "/clips/shot_rifle/oscillators/0: ends at 0.2 s, after its clip's 0.14 s"},
        {"a glide of three", R"("pitch": [190, 60])", R"("pitch": [190, 60, 30])",
         "/clips/shot_rifle/oscillators/0/pitch: expected one number or [from, to], got a list of 3"},
        {"a string for a number", R"("level": 0.8)", R"("level": "loud")",
         "/clips/shot_rifle/oscillators/0/level: expected a number, got a string"},
        {"not JSON", R"("clips": {)", R"("clips": {{)", "/: not valid JSON"},
    };
    // The process id keeps test runs going on at the same time from writing over each other's
    // file.
    const fs::path file = fs::temp_directory_path() / ("sounds_" + std::to_string(::getpid()) + ".json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = shipped;
        const std::size_t at = text.find(c.from);
        // An edit that no longer matches the shipped text stops the test here; replace() at npos
        // would throw.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        // The temporary stream closes at the end of this statement, so the whole text is written
        // before ReadSounds opens the file.
        std::ofstream(file, std::ios::trunc) << text;
        App::SoundSet sounds;
        const auto faults = App::ReadSounds(file, sounds);
        std::string lines;
        for (const auto& f : faults) lines += f.Line() + "\n";
        // A search and not an equality, because one edit may raise other faults besides the
        // expected one.
        EXPECT_NE(lines.find(c.fault), std::string::npos) << lines;
        EXPECT_TRUE(sounds.empty()) << "a broken file gives no sounds";
    }
    // With the file removed, the same path serves as the missing one.
    fs::remove(file);
    App::SoundSet none;
    EXPECT_FALSE(App::ReadSounds(file, none).empty()) << "a missing file is a fault";
}

}  // namespace
