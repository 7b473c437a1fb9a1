#pragma once
// Owns the level list, instantiates one level at a time and remembers across runs which entry
// comes next: list order, the first entry once, then round from the second entry.
#include <vector>

#include "progress/RandomNoRepeate.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Scene.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class Level;

class LevelManager : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<LevelManager>& t);

    /// Raised after the current level is completed and the stored index has advanced.
    Platform::Event<LevelManager> OnLevelCompleted;
    /// Raised after the current level is lost, with the enemies killed in it.
    Platform::Event<LevelManager, int> OnLevelNotPassed;
    /// Raised when a newly instantiated level reports loaded.
    Platform::Event<LevelManager> OnLevelLoaded;

    /// Reads the stored index and replaces the current level by that entry (or `debugLevel`).
    void LoadLevel();
    /// Replaces the current level by the entry at the index in memory (or `debugLevel`).
    void RestartLevel();
    /// Same as RestartLevel.
    void ChangeLevel();

    /// The instantiated level, or null before the first load.
    Gameplay::Level* CurrentLevel() const { return currentLevel.Get(); }
    /// Index of the level being played (or to be played next, after a completion).
    int CurrentLevelNumber() const { return currentLevelNumber; }

    /// Authored fields, for scenes built in code.
    void SetLevels(std::vector<Platform::TemplateRef> value) { levels = std::move(value); }
    /// Number of entries in the level list.
    int LevelsCount() const { return static_cast<int>(levels.size()); }
    /// The level list's templates, for a front end that reloads one from its files.
    const std::vector<Platform::TemplateRef>& Levels() const { return levels; }
    /// Whether `debugLevel` is played instead of the stored entry, and that entry's index.
    bool Debug() const { return debug; }
    int DebugLevel() const { return debugLevel; }
    void SetLevelParent(Platform::SceneObject* value) { levelParent = Platform::Ref<Platform::SceneObject>(value); }
    void SetDebug(bool value) { debug = value; }
    void SetDebugLevel(int value) { debugLevel = value; }

protected:
    void Start() override;

private:
    void Replace(bool readStoredIndex);
    int ChooseIndex();
    void Instantiate(int index);
    void IncreaseLevelNumber();
    void UnsubscribeEndEvents();
    void LevelLoaded();
    void CurrentLevel_OnLevelCompleted();
    void CurrentLevel_OnLevelLosing(int count);

    bool debug = false;
    int debugLevel = 0;
    std::vector<Platform::TemplateRef> levels;
    Platform::Ref<Platform::SceneObject> levelParent;
    int currentLevelNumber = 0;
    Platform::Ref<Gameplay::Level> currentLevel;
    // Sized to the list on the first frame; nothing draws from it.
    RandomNoRepeate levelRandom;
};

}  // namespace Gameplay
