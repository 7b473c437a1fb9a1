/*
 * Joins the level manager, the screens, the camera rig and the item manager, which reach one
 * another through the handlers here. Start subscribes to the buttons and the level manager and
 * then asks for the first load; when the level reports loaded, it is set up and its own events are
 * subscribed. From then on those events drive the display and the items until completion, loss or
 * restart detaches them. The finished or lost level stays the current one until the next load, so
 * the end handlers can still read its figures. Links may be null when the controller is built in
 * code, hence the check before each use.
 */
#include "flow/MainController.h"

#include <algorithm>

#include "combat/Character.h"
#include "enemies/EnemiesHandler.h"
#include "flow/Helicopter.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "progress/Settings.h"
#include "progress/Statistics.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "turrets/ConstructionsHandler.h"
#include "ui/ColorManager.h"
#include "ui/CompleteScreen.h"
#include "ui/GameScreen.h"
#include "ui/InteractableItemsManager.h"
#include "ui/LosingScreen.h"
#include "ui/SceneUI.h"
#include "ui/ZeButton.h"

namespace Gameplay {

using Platform::Ref;

// Overwrites all five links, so one left out of `links` becomes empty even if it was set before.
// Start reads the links once to subscribe and to note the camera's framing, so a manager or screen
// linked after it would get no subscriptions.
void MainController::Link(const Links& links) {
    sceneUI = Ref<Gameplay::SceneUI>(links.sceneUI);
    levelManager = Ref<Gameplay::LevelManager>(links.levelManager);
    joystick = Ref<Platform::Joystick>(links.joystick);
    camera = Ref<Platform::FollowCameraRig>(links.camera);
    interactableItemsManager = Ref<Gameplay::InteractableItemsManager>(links.interactableItemsManager);
}

// Null without a level manager and also while no level is instantiated, so callers test the
// result. It follows the manager: once a replacement has begun, the old level can no longer be
// reached through it.
Level* MainController::CurrentLevel() const { return levelManager ? levelManager->CurrentLevel() : nullptr; }

void MainController::Awake() { GetScene().SetTargetFrameRate(TARGET_FRAME_RATE); }

// Every subscription exists before the first load; the level reports loaded no earlier than
// its own first frame.
void MainController::Start() {
    // The authored framing is noted before any level can end, because the finish alters the rig.
    // Read later, the offset could already be pulled back, and the next finish would multiply it
    // again: 1.15 times 1.15 is about 1.32.
    if (camera) {
        playOffset = camera->Offset();
        playLead = camera->PortraitLead();
    }
    GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr;
    Gameplay::CompleteScreen* complete = sceneUI ? sceneUI->CompleteScreen() : nullptr;
    Gameplay::LosingScreen* losing = sceneUI ? sceneUI->LosingScreen() : nullptr;
    // Both restart buttons, this one and the losing screen's, lead to RestartGame; the complete
    // screen's leads to StartGame, which reads the stored index anew.
    if (game && game->RestartZeButton()) game->RestartZeButton()->OnClick.Subscribe(this, &MainController::RestartGame);
    if (complete && complete->CompleteZeButton())
        complete->CompleteZeButton()->OnClick.Subscribe(this, &MainController::StartGame);
    if (losing && losing->RestartZeButton())
        losing->RestartZeButton()->OnClick.Subscribe(this, &MainController::RestartGame);
    if (levelManager) {
        levelManager->OnLevelCompleted.Subscribe(this, &MainController::LevelManager_OnLevelCompleted);
        levelManager->OnLevelLoaded.Subscribe(this, &MainController::LevelManager_OnLevelLoaded);
        levelManager->OnLevelNotPassed.Subscribe(this, &MainController::LevelManager_OnLevelNotPassed);
    }
    // A first drawing only: the load below reads the stored index, and LevelManager_OnLevelLoaded
    // draws the text again.
    if (game) game->UpdateCurrentLevelText();
    if (levelManager) levelManager->LoadLevel();
}

// The complete screen stays until the new level reports loaded.
void MainController::StartGame() {
    // No subscriptions are removed here, since LevelManager_OnLevelCompleted has done so before it
    // shows the button.
    if (levelManager) levelManager->LoadLevel();
}

void MainController::RestartGame() {
    // Must come before RestartLevel: that call drops the manager's reference to the old level, and
    // RemoveLevelSubscriptions finds its level through the manager. After a loss they are already
    // gone and this changes nothing.
    RemoveLevelSubscriptions();
    ChangeColorSet();
    // Uses the index in memory, which a loss leaves alone, so the same entry is played again. The
    // new level reports loaded in a later frame, so the clearing of items at the end of this
    // method cannot take away the new level's items.
    if (levelManager) levelManager->RestartLevel();
    GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr;
    if (sceneUI && sceneUI->LosingScreen()) sceneUI->LosingScreen()->Enable(false);
    if (game) {
        game->UpdateCurrentLevelText();
        game->Enable(true);
    }
    // The health item goes too; the new level's load makes a new one.
    if (interactableItemsManager) interactableItemsManager->Clear(true);
}

// Sets up the new level in steps: character and camera, then items, then the display. The complete
// screen is hidden and the game screen enabled only after the counts have been reset, so the old
// level's figures are not left showing.
void MainController::LevelManager_OnLevelLoaded() {
    Level* level = CurrentLevel();
    if (!level) return;
    GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr;
    Gameplay::Character* character = level->Character();
    // Coins belong to one level; they are reset before the coin text is drawn.
    Statistics::Coins = 0;
    // Start of the time shown in the level summary; it runs from the load, not from
    // OnLevelStarted.
    levelStartTime = GameTime();
    if (character) character->Setup(joystick.Get());
    if (camera) {
        // Undoes what the finish did to the rig: offset, portrait lead and look offset are all put
        // back, as the rig outlives the levels. After a loss or a restart they are unchanged and
        // this has no effect.
        camera->SetOffset(playOffset);
        camera->SetPortraitLead(playLead);
        camera->SetLookOffset(Platform::Vec3(0.0f));
        // Without a character both targets are cleared, so the rig does not hold on to an object
        // of the level before.
        camera->SetFollowTarget(character ? &character->Object() : nullptr);
        camera->SetLookAtTarget(character ? &character->Object() : nullptr);
        // A new level starts framed: the rig does not glide in from wherever the last one left it
        // (high up after the helicopter).
        camera->SnapToTargets();
    }
    if (interactableItemsManager) {
        interactableItemsManager->SetCharacter(character);
        interactableItemsManager->SetNonActivatedConstructions(level->Constructions());
    }
    if (game) {
        game->UpdateCoinsText();
        game->SetTotalEnemiesCount(level->GetTotalEnemiesCount());
    }
    // The level is subscribed to once per load; the exits undo it in RemoveLevelSubscriptions.
    SubscribeToLevel(*level);
    if (sceneUI && sceneUI->CompleteScreen()) sceneUI->CompleteScreen()->Enable(false);
    if (game) {
        game->UpdateCurrentLevelText();
        game->SetTotalConstructionsCount(level->AvailableConstructionsCount());
        game->Enable(true);
        game->ShowHint(level->Hint());
    }
}

// Counterpart of RemoveLevelSubscriptions: a subscription added here needs its removal there, with
// the same object and method. Otherwise a level that has ended could still call into the display,
// for instance between a loss and the restart.
void MainController::SubscribeToLevel(Level& level) {
    level.OnLevelStarted.Subscribe(this, &MainController::CurrentLevel_OnLevelStarted);
    level.OnLevelWaitingForCompletion.Subscribe(this, &MainController::CurrentLevel_OnLevelWaitingForCompletion);
    level.OnWaveBeginInCurrentZone.Subscribe(this, &MainController::CurrentLevel_OnWaveBeginInCurrentZone);
    level.OnZoneCompleted.Subscribe(this, &MainController::CurrentLevel_OnZoneCompleted);
    level.OnZoneCleared.Subscribe(this, &MainController::CurrentLevel_OnZoneCleared);
    level.OnHintChanged.Subscribe(this, &MainController::CurrentLevel_OnHintChanged);
    if (Gameplay::Character* character = level.Character())
        character->OnDamaged.Subscribe(this, &MainController::Character_OnDamaged);
    GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr;
    if (Gameplay::ConstructionsHandler* turrets = level.ConstructionsHandler()) {
        // The game screen and the item manager are subscribed directly, with no handler of this
        // class between them, so an upgrade refreshes the coin text and the upgrade buttons by
        // itself.
        if (game) turrets->OnConstructionUpgrading.Subscribe(game, &GameScreen::UpdateCoinsText);
        if (interactableItemsManager)
            turrets->OnConstructionUpgrading.Subscribe(interactableItemsManager.Get(),
                                                       &InteractableItemsManager::UpdateInteractionUpgradeButtons);
    }
    if (Gameplay::EnemiesHandler* waves = level.EnemiesHandler())
        waves->OnEnemyKilled.Subscribe(this, &MainController::EnemiesHandler_OnEnemyKilled);
    if (Gameplay::ConstructionsHandler* turrets = level.ConstructionsHandler())
        turrets->OnConstructionNumberActivated.Subscribe(
            this, &MainController::ConstructionsHandler_OnConstructionNumberActivated);
}

// Removing what is no longer there does nothing, so an exit may follow another exit.
void MainController::RemoveLevelSubscriptions() {
    // Works on the level the manager holds now, so it has to run before a replacement is asked
    // for.
    Level* level = CurrentLevel();
    if (!level) return;
    level->OnLevelStarted.Unsubscribe(this, &MainController::CurrentLevel_OnLevelStarted);
    level->OnLevelWaitingForCompletion.Unsubscribe(this, &MainController::CurrentLevel_OnLevelWaitingForCompletion);
    level->OnWaveBeginInCurrentZone.Unsubscribe(this, &MainController::CurrentLevel_OnWaveBeginInCurrentZone);
    level->OnZoneCompleted.Unsubscribe(this, &MainController::CurrentLevel_OnZoneCompleted);
    level->OnZoneCleared.Unsubscribe(this, &MainController::CurrentLevel_OnZoneCleared);
    level->OnHintChanged.Unsubscribe(this, &MainController::CurrentLevel_OnHintChanged);
    if (Gameplay::Character* character = level->Character())
        character->OnDamaged.Unsubscribe(this, &MainController::Character_OnDamaged);
    if (Gameplay::ConstructionsHandler* turrets = level->ConstructionsHandler()) {
        // The subscriber here is the screen, not this controller, so the removal must name the
        // screen too.
        if (GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr)
            turrets->OnConstructionUpgrading.Unsubscribe(game, &GameScreen::UpdateCoinsText);
        if (interactableItemsManager)
            turrets->OnConstructionUpgrading.Unsubscribe(interactableItemsManager.Get(),
                                                         &InteractableItemsManager::UpdateInteractionUpgradeButtons);
        turrets->OnConstructionNumberActivated.Unsubscribe(
            this, &MainController::ConstructionsHandler_OnConstructionNumberActivated);
    }
    if (Gameplay::EnemiesHandler* waves = level->EnemiesHandler())
        waves->OnEnemyKilled.Unsubscribe(this, &MainController::EnemiesHandler_OnEnemyKilled);
}

// Nothing in this class lifts the lock; the next load brings a new level with its own character.
void MainController::LockCharacter() {
    Level* level = CurrentLevel();
    if (level && level->Character()) level->Character()->Locked = true;
}

// Runs on each of the three exits, so a loss followed by a restart changes the set twice.
void MainController::ChangeColorSet() {
    if (ColorManager* colors = ColorManager::Instance()) colors->ChangeColorSet();
}

// The level manager has already advanced the stored index, so the complete screen's button only
// has to load.
void MainController::LevelManager_OnLevelCompleted() {
    if (Settings::VibrationEnabled()) Platform::Services::Get().haptics->Play(Platform::HapticType::Success);
    // The rig pulls back and follows the helicopter, aiming below it, so that the lift-off shows
    // above the complete screen's panel; without a helicopter it stays put.
    if (camera) {
        // The completed level is still instantiated here; it is replaced only when the button
        // calls StartGame.
        const Level* finished = CurrentLevel();
        Helicopter* ride = finished ? finished->GetHelicopter() : nullptr;
        Platform::SceneObject* target = ride ? &ride->Object() : nullptr;
        if (target) {
            // Scaled from the noted play offset, not from the rig's present one: an offset 10 m
            // long becomes 11.5 m.
            camera->SetOffset(playOffset * LIFT_OFF_PULL_BACK);
            // On an upright screen too the helicopter is framed, not the way ahead of it.
            camera->SetPortraitLead(0.0f);
            camera->SetLookOffset(Platform::Vec3(0.0f, -LIFT_OFF_LOOK_BELOW, 0.0f));
        }
        camera->SetFollowTarget(target);
        camera->SetLookAtTarget(target);
    }
    // Detached before the screens change, so later events of the finished level no longer reach
    // the game screen, which is about to be hidden.
    RemoveLevelSubscriptions();
    LockCharacter();
    Statistics::AdvanceLevel();
    if (GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr) game->Enable(false);
    if (Gameplay::CompleteScreen* complete = sceneUI ? sceneUI->CompleteScreen() : nullptr) {
        const Level* level = CurrentLevel();
        // The total stands in for the kills on a completed level; the coins below use the
        // handler's own count instead.
        complete->SetKilledEnemiesCount(level ? level->GetTotalEnemiesCount() : 0);
        const Gameplay::EnemiesHandler* waves = level ? level->EnemiesHandler() : nullptr;
        const int kills = waves ? waves->TotalKilledEnemies() : 0;
        // Coins are worked out from the kills, not taken from Statistics::Coins, so the sum is
        // independent of what that counter holds at the end. The time is a difference of game
        // times: loaded at 12.0 and completed at 95.5 gives 83.5 seconds.
        complete->SetLevelSummary(kills * EnemiesHandler::COINS_PER_KILL, static_cast<float>(GameTime() - levelStartTime));
        complete->Enable(true);
    }
    // With true the health item is removed as well; the two zone handlers pass false to keep it.
    if (interactableItemsManager) interactableItemsManager->Clear(true);
    ChangeColorSet();
}

// The camera keeps following the fallen soldier; nothing stored changes.
void MainController::LevelManager_OnLevelNotPassed(int totalKilledEnemiesCount) {
    // Unlike a completion this leaves the camera and Statistics::AdvanceLevel alone; the rest
    // follows the same order: detach, lock, swap screens, clear items.
    if (Settings::VibrationEnabled()) Platform::Services::Get().haptics->Play(Platform::HapticType::Failure);
    RemoveLevelSubscriptions();
    LockCharacter();
    if (GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr) game->Enable(false);
    if (Gameplay::LosingScreen* losing = sceneUI ? sceneUI->LosingScreen() : nullptr) {
        losing->SetKilledEnemiesCount(totalKilledEnemiesCount);
        // The zone number counts from 0 and is capped at the last zone before 1 is added for
        // display. With 3 zones, number 1 shows as 2 of 3, and number 3, past the last zone, still
        // shows as 3 of 3.
        if (const Level* level = CurrentLevel())
            losing->SetZoneReached(std::min(level->CurrentZoneNumber(), level->ZonesCount() - 1) + 1, level->ZonesCount());
        losing->Enable(true);
    }
    if (interactableItemsManager) interactableItemsManager->Clear(true);
    ChangeColorSet();
}

void MainController::CurrentLevel_OnWaveBeginInCurrentZone(int waveNumber) {
    if (GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr) game->ShowWaveNumber(waveNumber);
}

void MainController::Character_OnDamaged(int value) {
    if (GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr) game->ShowDamage();
}

// A kill is worth coins (COINS_PER_KILL), so the upgrade buttons are refreshed here as well as
// after an upgrade.
void MainController::EnemiesHandler_OnEnemyKilled(int number) {
    if (GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr) game->UpdateKilledEnemiesCount(number);
    if (interactableItemsManager) interactableItemsManager->UpdateInteractionUpgradeButtons();
}

// The activation items give way to the upgrade items of the sites just built.
void MainController::CurrentLevel_OnLevelStarted() {
    // The turret counter fades out once the level has started and fades back in when a zone is
    // completed.
    GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr;
    if (game && game->ConstructionsCountContainer())
        game->ConstructionsCountContainer()->Enable(false, COUNTER_FADE_SECONDS);
    const Level* level = CurrentLevel();
    if (!interactableItemsManager || !level) return;
    // The order matters: the old items go first, and the buttons are refreshed last so that the
    // refresh covers the upgrade items just set.
    interactableItemsManager->RemoveNonActivatedConstuctions();
    interactableItemsManager->SetActivatedConstructions(level->Constructions());
    interactableItemsManager->UpdateInteractionUpgradeButtons();
}

// The health item stays while the barrels are shot. The way on is still shut: the level's hint
// says to shoot the barrel, and the next-position banner waits for the zone to be done.
void MainController::CurrentLevel_OnZoneCleared() {
    if (interactableItemsManager) interactableItemsManager->Clear(false);
}

// The event carries no text, so the hint is read from the level at this moment; without a level an
// empty text is shown.
void MainController::CurrentLevel_OnHintChanged() {
    const Level* level = CurrentLevel();
    if (GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr) game->ShowHint(level ? level->Hint() : "");
}

void MainController::CurrentLevel_OnLevelWaitingForCompletion() {
    if (GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr) game->GoToTheHelicopterText();
}

// The level has already advanced its zone number: these are the next zone's sites.
void MainController::CurrentLevel_OnZoneCompleted() {
    const Level* level = CurrentLevel();
    if (interactableItemsManager) {
        // Clearing comes before the next zone's sites are handed over; the other way round it
        // would remove their new items.
        interactableItemsManager->Clear(false);
        if (level) interactableItemsManager->SetNonActivatedConstructions(level->Constructions());
    }
    GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr;
    // The items are dealt with above this return, so they change zone even when there is no game
    // screen.
    if (!game) return;
    if (game->ConstructionsCountContainer()) game->ConstructionsCountContainer()->Enable(true, COUNTER_FADE_SECONDS);
    // The new zone has its own number of sites, so the total is set again;
    // ConstructionsHandler_OnConstructionNumberActivated supplies the count reached so far.
    if (level) game->SetTotalConstructionsCount(level->AvailableConstructionsCount());
    game->GoToNextPositionText();
}

void MainController::ConstructionsHandler_OnConstructionNumberActivated(int number) {
    if (GameScreen* game = sceneUI ? sceneUI->GameScreen() : nullptr) game->SetCurrentConstructionsCount(number);
}

// The strings are the keys by which authored data fills the links, so renaming one breaks scenes
// that use it.
void MainController::Describe(Platform::TypeBuilder<MainController>& t) {
    t.Field("sceneUI", &MainController::sceneUI);
    t.Field("levelManager", &MainController::levelManager);
    t.Field("joystick", &MainController::joystick);
    t.Field("camera", &MainController::camera);
    t.Field("interactableItemsManager", &MainController::interactableItemsManager);
    // Authored data must supply all five links, and each missing one is reported separately under
    // its own path. A controller wired through Link does not depend on this check, which is why
    // the methods above still test for null.
    t.Limit([](const MainController& c, Platform::DataIssues& issues) {
        if (!c.sceneUI) issues.Fail("/sceneUI", "the screens' holder is required");
        if (!c.levelManager) issues.Fail("/levelManager", "the level manager is required");
        if (!c.joystick) issues.Fail("/joystick", "the on-screen joystick is required");
        if (!c.camera) issues.Fail("/camera", "the follow camera rig is required");
        if (!c.interactableItemsManager) issues.Fail("/interactableItemsManager", "the item manager is required");
    });
}

}  // namespace Gameplay
