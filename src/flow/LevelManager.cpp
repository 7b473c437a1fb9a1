#include "flow/LevelManager.h"

#include <string>

#include "progress/Constants.h"
#include "flow/Level.h"
#include "platform/Services.h"

namespace Gameplay {

namespace {

bool IsIndexOf(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// Where a bad index lands: the second entry, the first one being played only once, or the only
// entry of a one-entry list.
int RepairedIndex(std::size_t size) { return size > 1 ? 1 : 0; }

void StoreLevelNumber(int value) {
    auto& preferences = *Platform::Services::Get().preferences;
    preferences.SetInt(Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, value);
    preferences.Save();
}

}  // namespace

void LevelManager::Start() { levelRandom.SetCount(static_cast<int>(levels.size())); }

void LevelManager::LoadLevel() { Replace(true); }

void LevelManager::RestartLevel() { Replace(false); }

void LevelManager::ChangeLevel() { Replace(false); }

void LevelManager::Replace(bool readStoredIndex) {
    if (Gameplay::Level* old = currentLevel.Get()) {
        old->OnLevelCompleted.Unsubscribe(this, &LevelManager::CurrentLevel_OnLevelCompleted);
        // It goes at the end of the frame, but leaves the world now: its soldier lies where he
        // fell, and a site of the new level there would take him in and, as a destroyed collider
        // says no goodbye, think him in it for good.
        old->Object().SetActive(false);
        GetScene().Destroy(&old->Object());
    }
    currentLevel.Reset();
    if (readStoredIndex)
        currentLevelNumber =
            Platform::Services::Get().preferences->GetInt(Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, 0);
    const int index = ChooseIndex();
    if (index < 0) return;
    Instantiate(index);
}

// The list may have been shortened since the index was stored; never index past its end.
int LevelManager::ChooseIndex() {
    if (levels.empty()) {
        Platform::Log(Platform::LogLevel::Warning, "Level list is empty; no level to load");
        return -1;
    }
    if (debug) {
        if (IsIndexOf(debugLevel, levels.size())) return debugLevel;
        Platform::Log(Platform::LogLevel::Warning, "Debug level " + std::to_string(debugLevel) + " is outside the level list; loading entry " +
                      std::to_string(RepairedIndex(levels.size())));
        return RepairedIndex(levels.size());
    }
    if (!IsIndexOf(currentLevelNumber, levels.size())) {
        const int repaired = RepairedIndex(levels.size());
        Platform::Log(Platform::LogLevel::Warning, "Level index " + std::to_string(currentLevelNumber) + " is outside the level list of " +
                      std::to_string(levels.size()) + " entries; loading entry " + std::to_string(repaired));
        currentLevelNumber = repaired;
        StoreLevelNumber(currentLevelNumber);
    }
    return currentLevelNumber;
}

void LevelManager::Instantiate(int index) {
    const Platform::TemplateRef& source = levels[static_cast<std::size_t>(index)];
    if (!source) return;
    Platform::SceneObject* parent = levelParent.Get();
    Platform::SceneObject* root = GetScene().Instantiate(*source, parent);
    if (!root) return;
    if (parent) root->SetPosition(parent->Position());
    currentLevel = Platform::Ref<Gameplay::Level>(root->GetComponent<Gameplay::Level>());
    if (currentLevel) currentLevel->OnLevelLoaded.Subscribe(this, &LevelManager::LevelLoaded);
}

void LevelManager::LevelLoaded() {
    Gameplay::Level* level = currentLevel.Get();
    if (!level) return;
    level->OnLevelLoaded.Unsubscribe(this, &LevelManager::LevelLoaded);
    level->OnLevelCompleted.Subscribe(this, &LevelManager::CurrentLevel_OnLevelCompleted);
    level->OnLevelLosing.Subscribe(this, &LevelManager::CurrentLevel_OnLevelLosing);
    OnLevelLoaded.Raise();
}

void LevelManager::UnsubscribeEndEvents() {
    Gameplay::Level* level = currentLevel.Get();
    if (!level) return;
    level->OnLevelCompleted.Unsubscribe(this, &LevelManager::CurrentLevel_OnLevelCompleted);
    level->OnLevelLosing.Unsubscribe(this, &LevelManager::CurrentLevel_OnLevelLosing);
}

void LevelManager::CurrentLevel_OnLevelCompleted() {
    UnsubscribeEndEvents();
    IncreaseLevelNumber();
    OnLevelCompleted.Raise();
}

void LevelManager::CurrentLevel_OnLevelLosing(int count) {
    UnsubscribeEndEvents();
    OnLevelNotPassed.Raise(count);
}

void LevelManager::IncreaseLevelNumber() {
    if (debug) return;
    const int count = static_cast<int>(levels.size());
    // After the last entry the round starts again at the second one; the first is played once.
    int next = currentLevelNumber > count - 2 ? 1 : currentLevelNumber + 1;
    if (!IsIndexOf(next, levels.size())) next = 0;  // a one-entry list simply plays its entry again
    currentLevelNumber = next;
    StoreLevelNumber(currentLevelNumber);
}

void LevelManager::Describe(Platform::TypeBuilder<LevelManager>& t) {
    t.Field("debug", &LevelManager::debug);
    t.Field("debugLevel", &LevelManager::debugLevel);
    t.Field("levels", &LevelManager::levels);
    t.Field("levelParent", &LevelManager::levelParent);
    t.Limit([](const LevelManager& m, Platform::DataIssues& issues) {
        if (m.levels.size() < 2) issues.Fail("/levels", "at least two levels are needed");
        for (std::size_t i = 0; i < m.levels.size(); ++i)
            if (!m.levels[i]) issues.Fail("/levels/" + std::to_string(i), "a level template is needed");
        if (!IsIndexOf(m.debugLevel, m.levels.size()))
            issues.Fail("/debugLevel", "an index of levels is needed (0 to " + std::to_string(m.levels.size()) +
                                           " - 1), got " + std::to_string(m.debugLevel));
    });
}

}  // namespace Gameplay
