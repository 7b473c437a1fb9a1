#include "turrets/Construction.h"

#include "platform/Collider.h"
#include "platform/Services.h"

namespace Gameplay {

namespace {
constexpr int CHARACTER_LAYER = 9;
constexpr float BUILD_SECONDS = 1.5f;
}  // namespace

void Construction::Activate(ConstructionType selectedType) {
    if (deactivated || upgrading || activated) return;
    constructionType = selectedType;
    level = 0;
    activated = true;
    OnActivated.Raise(this);
}

void Construction::Deactivate() { deactivated = true; }

const ConstructionTypeOptions* Construction::ChosenOptions() const {
    for (const ConstructionTypeOptions& options : constructionLevelOptions)
        if (options.Type == constructionType) return &options;
    return nullptr;
}

bool Construction::GetAvailableUpgrades() const {
    const ConstructionTypeOptions* options = ChosenOptions();
    return options && level + 1 < static_cast<int>(options->LevelOptions.size());
}

int Construction::GetUpgradePrice() const {
    if (!GetAvailableUpgrades()) return 0;
    const ConstructionLevelOption* next = ChosenOptions()->LevelOptions[static_cast<std::size_t>(level + 1)].Get();
    return next ? next->Price : 0;
}

void Construction::Upgrade() {
    if (deactivated || upgrading) return;
    if (!GetAvailableUpgrades()) {
        Platform::Log("Max upgrade");
        return;
    }
    upgrading = true;
    ++level;
    OnUpgrading.Raise();
    StartRoutine(StartUpgrading());
}

Platform::Routine Construction::StartUpgrading() {
    co_await Platform::Wait(BUILD_SECONDS);
    upgrading = false;
    OnUpgradeCompleted.Raise();
}

void Construction::OnTriggerEnter(Platform::Collider& other) {
    if (deactivated || other.Layer() != CHARACTER_LAYER) return;
    OnEnter.Raise();
    entered = true;
}

void Construction::OnTriggerExit(Platform::Collider& other) {
    if (deactivated || other.Layer() != CHARACTER_LAYER) return;
    OnExit.Raise();
    entered = false;
}

}  // namespace Gameplay
