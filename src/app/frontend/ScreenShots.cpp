#include "app/frontend/ScreenShots.h"

#include <algorithm>

#include "combat/Barrel.h"
#include "combat/Character.h"
#include "enemies/EnemiesHandler.h"
#include "enemies/Enemy.h"
#include "flow/Helicopter.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "progress/Statistics.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/PanelGroup.h"
#include "turrets/Construction.h"
#include "ui/ActivationInteractableItem.h"
#include "ui/CompleteScreen.h"
#include "ui/GameScreen.h"
#include "ui/InteractableItemsManager.h"
#include "ui/LosingScreen.h"
#include "ui/PauseMenu.h"
#include "ui/SceneUI.h"
#include "ui/UpgradeInteractableItem.h"
#include "ui/ZeButton.h"

namespace App {

namespace {

using Platform::Key;

// Enemies on screen at once that make a picture of a fight.
constexpr int FIGHT_ENEMIES = 10;
// Seconds of a level after which the development key loses it (the soldier has been seen walking).
constexpr double LOSING_AFTER = 5.0;
// Seconds after the take-off order (the climb starts a second later): the helicopter is climbing
// behind the complete screen.
constexpr double LIFT_OFF_SECONDS = 1.6;
// Seconds the player looks at an end screen before its tap: the helicopter has left by then.
constexpr double READING_SECONDS = 5.0;
// Seconds of game time after which the player starts a stuck attempt over.
constexpr double ATTEMPT_SECONDS = 240.0;
// Seconds after a panel is fully up before its picture: its pop has settled.
constexpr double PANEL_SETTLED = 0.5;
// Seconds after a level loads before its first picture: a game started afresh lays out its HUD
// and frames the soldier in its first frames, and the level's banner is still up.
constexpr double LEVEL_SETTLED = 0.2;
// Seconds after the blast in which it is shot: once its fireball has swollen and the smoke and
// debris are on their way, before they have gone.
constexpr double BLAST_HEIGHT_SECONDS = 0.25;
constexpr double BLAST_SECONDS = 0.45;
// Seconds after a kill in which its coins are shot: on their way to the coin counter, the
// first of them halfway there.
constexpr double COINS_FROM_SECONDS = 0.45;
constexpr double COINS_TO_SECONDS = 0.56;
// Seconds after a hit on the soldier in which it is shot: inside his flash.
constexpr double HIT_FLASH_SECONDS = 0.05;

Gameplay::Level* LevelOf(const Platform::Scene& scene) {
    const auto* manager = scene.FindObjectOfType<Gameplay::LevelManager>();
    return manager ? manager->CurrentLevel() : nullptr;
}

// Up and fully faded in.
bool FullyShown(const Gameplay::CanvasGroupBased* panel) {
    if (!panel || !panel->IsShown()) return false;
    const Platform::PanelGroup* group = panel->CanvasGroup();
    return group && Platform::PanelGroup::EffectiveOpacity(group->Object()) >= 0.999f;
}

const Gameplay::SceneUI* UiOf(const Platform::Scene& scene) { return scene.FindObjectOfType<Gameplay::SceneUI>(); }

bool Playing(const ShotView& v) {
    const Gameplay::SceneUI* ui = UiOf(v.scene);
    const auto* pause = v.scene.FindObjectOfType<Gameplay::PauseMenu>();
    return ui && FullyShown(ui->GameScreen()) && !(pause && pause->Paused()) && LevelOf(v.scene);
}

bool OnScreen(const ShotView& v, const Platform::Vec3& world) {
    const Platform::Camera* camera = Platform::Camera::Main(v.scene);
    if (!camera) return false;
    const Platform::ScreenPoint p = camera->WorldToScreenPoint(world);
    return !p.behindCamera && p.position.x >= 0.0f && p.position.y >= 0.0f && p.position.x <= v.screen.x &&
           p.position.y <= v.screen.y;
}

const Gameplay::InteractableItemsManager* ItemsOf(const ShotView& v) {
    return v.scene.FindObjectOfType<Gameplay::InteractableItemsManager>();
}

bool BuildEnabled(const ShotView& v) {
    const auto* items = ItemsOf(v);
    if (!items || !Playing(v)) return false;
    for (const auto& item : items->ActivationItems())
        if (item && FullyShown(item.Get()) && item->ChooseZeButton() && item->ChooseZeButton()->Interactable())
            return true;
    return false;
}

// An upgrade item up with its button as the coins say: `affordable` or not.
bool UpgradeShown(const ShotView& v, bool affordable) {
    const auto* items = ItemsOf(v);
    if (!items || !Playing(v)) return false;
    for (const auto& item : items->UpgradeItems()) {
        if (!item || !FullyShown(item.Get()) || !item->UpgradeZeButton() || !item->Construction()) continue;
        const bool coins = Gameplay::Statistics::Coins >= item->Construction()->GetUpgradePrice();
        if (coins == affordable && item->UpgradeZeButton()->Interactable() == affordable) return true;
    }
    return false;
}

bool Fight(const ShotView& v) {
    const Gameplay::Level* level = LevelOf(v.scene);
    const Gameplay::EnemiesHandler* waves = level ? level->EnemiesHandler() : nullptr;
    if (!waves || !Playing(v)) return false;
    int seen = 0;
    for (const auto& enemy : waves->Enemies())
        if (enemy && !enemy->Killed() && OnScreen(v, enemy->Object().Position())) ++seen;
    return seen >= FIGHT_ENEMIES;
}

bool CoinsFlying(const ShotView& v) {
    if (!Playing(v)) return false;
    static const int DEATH = Platform::Animator::StringToHash("Death");
    const double now = v.scene.GetTime().time;
    for (const Platform::Animator* body : v.scene.FindObjectsOfType<Platform::Animator>())
        for (const Platform::Animator::FiredTrigger& f : body->FiredTriggers())
            if (f.id == DEATH && now - f.time >= COINS_FROM_SECONDS && now - f.time < COINS_TO_SECONDS) return true;
    return false;
}

// Just hit and alive: his figure's white flash (about 0.08 s) is up.
bool SoldierHit(const ShotView& v) {
    static const int HIT = Platform::Animator::StringToHash("ReactionHit");
    const Gameplay::Level* level = LevelOf(v.scene);
    const Gameplay::Character* soldier = level ? level->Character() : nullptr;
    if (!soldier || soldier->Health() <= 0 || !Playing(v)) return false;
    const auto* body = soldier->Object().GetComponentInChildren<Platform::Animator>();
    if (!body) return false;
    const double now = v.scene.GetTime().time;
    for (const Platform::Animator::FiredTrigger& f : body->FiredTriggers())
        if (f.id == HIT && now - f.time < HIT_FLASH_SECONDS) return true;
    return false;
}

bool BarrelPhase(const ShotView& v) {
    if (!Playing(v)) return false;
    for (const Gameplay::Barrel* barrel : v.scene.FindObjectsOfType<Gameplay::Barrel>())
        if (barrel->Activated() && !barrel->Destroyed() && OnScreen(v, barrel->Object().Position())) return true;
    return false;
}

bool Blast(const ShotView& v) { return v.sinceBlast >= BLAST_HEIGHT_SECONDS && v.sinceBlast < BLAST_SECONDS; }

bool LiftOff(const ShotView& v) {
    const auto* helicopter = v.scene.FindObjectOfType<Gameplay::Helicopter>();
    return helicopter && helicopter->Activations() > 0;
}

bool CompleteUp(const ShotView& v) {
    const Gameplay::SceneUI* ui = UiOf(v.scene);
    return ui && FullyShown(ui->CompleteScreen());
}

bool LosingUp(const ShotView& v) {
    const Gameplay::SceneUI* ui = UiOf(v.scene);
    return ui && FullyShown(ui->LosingScreen());
}

// After a level's own pictures: a later level, some seconds in.
bool TimeToLose(const ShotView& v) {
    return v.entry >= 1 && v.shots.Taken("complete") && v.levelSeconds >= LOSING_AFTER && Playing(v);
}

bool TimeToPause(const ShotView& v) { return v.shots.Taken("fight") && Playing(v); }

bool Paused(const ShotView& v) {
    const auto* pause = v.scene.FindObjectOfType<Gameplay::PauseMenu>();
    return pause && pause->Paused();
}

}  // namespace

std::vector<ShotSpec> ScreenShots::Shots(int levelCount) {
    // SHOTS: one row per picture, taken in whatever order the run meets them.
    std::vector<ShotSpec> shots = {
        {.name = "build", .what = "a site's item with its BUILD button enabled", .ready = &BuildEnabled},
        {.name = "upgrade", .what = "a built site's upgrade item, affordable",
         .ready = [](const ShotView& v) { return UpgradeShown(v, true); }},
        {.name = "upgrade_short", .what = "a built site's upgrade item, too dear",
         .ready = [](const ShotView& v) { return UpgradeShown(v, false); }},
        {.name = "fight", .what = "ten or more enemies on screen", .ready = &Fight},
        {.name = "coins", .what = "a kill's coins on their way to the coin counter", .ready = &CoinsFlying},
        {.name = "hit", .what = "the soldier flashing white and flinching as an enemy hits him", .ready = &SoldierHit},
        {.name = "barrel", .what = "a barrel phase before the shot, its hint and its marker up", .ready = &BarrelPhase,
         .waitSeconds = PANEL_SETTLED},
        {.name = "explosion", .what = "a barrel's blast", .ready = &Blast},
        {.name = "liftoff", .what = "the finish: the helicopter lifting off behind the complete screen",
         .ready = &LiftOff, .waitSeconds = LIFT_OFF_SECONDS},
        {.name = "complete", .what = "the level complete screen, its coins and time counted up", .ready = &CompleteUp,
         .waitSeconds = PANEL_SETTLED + Gameplay::CompleteScreen::COUNT_SECONDS},
        {.name = "pause", .what = "the pause overlay", .ready = &TimeToPause, .press = Key::Escape, .shown = &Paused,
         .release = Key::Escape},
        {.name = "losing", .what = "the losing screen (the development key Backspace)", .ready = &TimeToLose,
         .press = Key::Backspace, .shown = &LosingUp, .waitSeconds = PANEL_SETTLED},
    };
    for (int i = 0; i < levelCount; ++i) {
        const std::string name = i == 0 ? "tutorial" : "level_" + std::to_string(i);
        shots.push_back({.name = name,
                         .what = "list entry " + std::to_string(i) + " as it starts, its banner up",
                         .ready = [i](const ShotView& v) { return v.entry == i && v.levelJustLoaded; },
                         .waitSeconds = LEVEL_SETTLED});
    }
    return shots;
}

AutoPlayOptions ScreenShots::PlayerOptions() {
    AutoPlayOptions options;
    options.seed = 1;
    options.screenReadingSeconds = READING_SECONDS;
    options.attemptSeconds = ATTEMPT_SECONDS;
    return options;
}

ScreenShots::ScreenShots(std::string prefix, double frameSeconds) : prefix(std::move(prefix)), frameSeconds(frameSeconds) {}

bool ScreenShots::Taken(const std::string& name) const {
    return std::find(taken.begin(), taken.end(), name) != taken.end();
}

std::vector<std::string> ScreenShots::Missing() const {
    std::vector<std::string> missing;
    if (current >= 0) missing.push_back(prefix + shots[static_cast<std::size_t>(current)].name);
    for (std::size_t i : next) missing.push_back(prefix + shots[i].name);
    return missing;
}

void ScreenShots::Track(Platform::Scene& scene, ShotView& view) {
    const double now = scene.GetTime().time;
    const auto* manager = scene.FindObjectOfType<Gameplay::LevelManager>();
    Gameplay::Level* current = manager ? manager->CurrentLevel() : nullptr;
    if (current != level.Get()) {
        level = Platform::Ref<Gameplay::Level>(current);
        levelLoadedAt = now;
        view.levelJustLoaded = current != nullptr;
        liveBarrels.clear();
        lastBlastAt = -1.0;
    }
    view.entry = manager && current ? manager->CurrentLevelNumber() : -1;
    view.levelSeconds = now - levelLoadedAt;
    // A barrel that was live and is gone has blown up.
    for (auto it = liveBarrels.begin(); it != liveBarrels.end();) {
        if (*it) {
            ++it;
            continue;
        }
        lastBlastAt = now;
        it = liveBarrels.erase(it);
    }
    for (Gameplay::Barrel* barrel : scene.FindObjectsOfType<Gameplay::Barrel>()) {
        if (!barrel->Activated()) continue;
        const bool known = std::any_of(liveBarrels.begin(), liveBarrels.end(),
                                       [&](const auto& b) { return b.Get() == barrel; });
        if (!known) liveBarrels.emplace_back(barrel);
    }
    view.sinceBlast = lastBlastAt >= 0.0 ? now - lastBlastAt : -1.0;
}

ScreenShots::Step ScreenShots::AfterFrame(Platform::Scene& scene, const Platform::Vec2& screen) {
    if (!started) {
        started = true;
        shots = Shots(scene.FindObjectOfType<Gameplay::LevelManager>()
                          ? scene.FindObjectOfType<Gameplay::LevelManager>()->LevelsCount()
                          : 0);
        for (std::size_t i = 0; i < shots.size(); ++i) next.push_back(i);
    }
    ShotView view{scene, screen, *this};
    Track(scene, view);
    // The camera projects into the window being shot.
    if (Platform::Camera* camera = Platform::Camera::Main(scene)) camera->SetViewportSize(screen);
    Step step;
    if (current < 0) {
        for (auto it = next.begin(); it != next.end(); ++it) {
            if (!shots[*it].ready(view)) continue;
            current = static_cast<int>(*it);
            next.erase(it);
            phase = Phase::Pressed;
            waited = 0.0;
            if (shots[static_cast<std::size_t>(current)].press) {
                step.keys.push_back(*shots[static_cast<std::size_t>(current)].press);
                return step;
            }
            break;
        }
        if (current < 0) return step;
    }
    const ShotSpec& shot = shots[static_cast<std::size_t>(current)];
    if (phase == Phase::Pressed) {
        if (shot.shown && !shot.shown(view)) return step;
        phase = Phase::Waiting;
    }
    // Frames, not game time: a paused game's time stands still.
    if (waited + 1e-9 < shot.waitSeconds) {
        waited += frameSeconds;
        return step;
    }
    step.picture = prefix + shot.name;
    if (shot.release) step.keys.push_back(*shot.release);
    taken.push_back(shot.name);
    current = -1;
    return step;
}

}  // namespace App
