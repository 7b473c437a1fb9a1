/*
 * Plays the game by itself: each frame it puts input in, ticks the scene and reads the coin total.
 * Decide turns the scene into a view, the policy answers with intents, and Carry makes them stick
 * and tap events. Feed stamps such an event, records it on the tape and applies it; a replay takes
 * its events from the tape and decides nothing. The level manager's events mark where attempts
 * begin and end, fill the score and pick the next requested level. A new game waits in
 * `pendingStart` for the next frame, so no scene is replaced during its own tick.
 */
#include "app/frontend/AutoPlayer.h"

#include <algorithm>
#include <cstdio>

#include "combat/Character.h"
#include "enemies/EnemiesHandler.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "progress/Constants.h"
#include "combat/FinishTrigger.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/Zone.h"
#include "platform/RunState.h"
#include "progress/Statistics.h"
#include "platform/Joystick.h"
#include "platform/Navigation.h"
#include "platform/UiRect.h"
#include "turrets/Construction.h"
#include "ui/ActivationInteractableItem.h"
#include "ui/CanvasGroupBased.h"
#include "ui/CompleteScreen.h"
#include "ui/GameScreen.h"
#include "ui/LosingScreen.h"
#include "ui/SceneUI.h"
#include "ui/UpgradeInteractableItem.h"
#include "ui/ZeButton.h"

namespace App {

using Platform::Vec2;
using Platform::Vec3;

namespace {

// Where the thumb rests, as fractions of the screen: low on the left, away from the buttons.
constexpr float THUMB_X = 0.16f;
constexpr float THUMB_Y = 0.84f;
// A deflection this short leaves the stick at rest; the walk dead zone is 0.1.
constexpr float STEER_MIN = 0.05f;

// `format` must take exactly one double; a result longer than 63 characters is cut.
std::string Format(const char* format, double a) {
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

// The scene's navigation mesh, as the policy asks about it.
class SceneWalkMap : public WalkMap {
public:
    explicit SceneWalkMap(const Platform::NavigationWorld& navigation) : navigation(navigation) {}
    bool FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const override {
        return navigation.FindPath(from, to, corners);
    }
    bool SamplePosition(const Vec3& point, Vec3& onMesh) const override {
        return navigation.SamplePosition(point, onMesh);
    }

private:
    const Platform::NavigationWorld& navigation;
};

}  // namespace

AutoPlayer::AutoPlayer(const AutoPlayOptions& options, Platform::ScriptedKeyboard& keyboard, const ScreenSize& screen)
    : options(options), keyboard(keyboard), screen(screen), policy(options.skill, options.seed, options.screenReadingSeconds), tape(options.keepTape) {
    main.SetDataFolder(options.dataFolder);
}

// The manager's and the soldier's events hold `this`, so they are let go before the members are
// destroyed.
AutoPlayer::~AutoPlayer() { Unsubscribe(); }

bool AutoPlayer::Start(std::vector<InputEvent> replay) {
    tape.Load(std::move(replay));
    const bool replaying = tape.Replaying();
    // The scene is loaded once to read the level count, at the level the run begins with, so that
    // the first start can keep it instead of loading it again.
    const int firstAsked = replaying && tape.FirstToReplay().kind == InputEvent::Kind::StartLevel
                               ? static_cast<int>(tape.FirstToReplay().x)
                               : std::max(options.firstLevel, 0);
    Platform::Services::Get().preferences->SetInt(Gameplay::Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER,
                                                  firstAsked);
    // A run in a process that played before starts from the same state as a fresh process.
    Platform::RunStatics::ResetAll();
    scene = std::make_unique<Platform::Scene>();
    if (!main.Load(*scene, screen)) return false;
    freshScene = true;
    const auto* list = scene->FindObjectOfType<Gameplay::LevelManager>();
    const int count = list ? list->LevelsCount() : 0;
    if (count == 0) {
        Platform::Log("autoplay: the main scene has no level list");
        return false;
    }
    // Negative bounds mean the ends of the list: with 10 levels, -1 and -1 give 0 to 9, and with 2
    // loops `requested` holds 20 entries.
    const int first = options.firstLevel < 0 ? 0 : options.firstLevel;
    const int last = options.lastLevel < 0 ? count - 1 : options.lastLevel;
    if (last >= count) {
        Platform::Log("autoplay: levels " + std::to_string(first) + "-" + std::to_string(last) +
                      " asked for, the list has " + std::to_string(count));
        return false;
    }
    // A soak plays the range over and over: the same index may come many times in `requested`.
    for (int loop = 0; loop < std::max(1, options.loops); ++loop)
        for (int i = first; i <= last; ++i) requested.push_back(i);
    if (replaying) {
        // The tape starts with the level it was recorded on.
        if (tape.FirstToReplay().kind != InputEvent::Kind::StartLevel) {
            Platform::Log("autoplay: the tape does not begin with a level start");
            return false;
        }
        // Every start on the tape is checked before anything is played, so a tape made for a
        // longer list is refused at once and not halfway through.
        for (const InputEvent& e : tape.ToReplay())
            if (e.kind == InputEvent::Kind::StartLevel && e.x >= static_cast<float>(count)) {
                Platform::Log("autoplay: the tape's line " + std::to_string(e.line) + " starts list index " +
                              std::to_string(static_cast<long>(e.x)) + "; the list has " + std::to_string(count) + " levels");
                return false;
            }
        // Nothing is started here in a replay: the first StartLevel comes from the tape, in Frame.
        // `requested` still comes from the options and still decides how many finished entries end
        // the run.
        return true;
    }
    Feed({frame, InputEvent::Kind::StartLevel, static_cast<float>(requested.front()), 0.0f});
    return scene != nullptr;
}

bool AutoPlayer::StartGameAt(int index) {
    // Needed even when the scene is kept, as Subscribe below would otherwise add the same handlers
    // a second time.
    Unsubscribe();
    auto& preferences = *Platform::Services::Get().preferences;
    const int stored = preferences.GetInt(Gameplay::Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, -1);
    // A player at that entry has passed every one before it: the HUD's level number counts them.
    if (Gameplay::Statistics::Level() < index + 1)
        preferences.SetInt(Gameplay::Constants::PreferenceKeyNames::PLAYER_LEVEL, index + 1);
    // A scene loaded at that level and not yet run is the same as a fresh start.
    if (!(freshScene && scene && stored == index)) {
        // The clock of the scene about to go is added up here, so that SimulatedSeconds goes on
        // counting across games.
        if (scene) playedBefore += scene->GetTime().time;
        // The input was built on this scene, so it goes first.
        input.reset();
        scene.reset();
        Platform::RunStatics::ResetAll();
        // As a person reopening the game at that level: the stored index is where the game starts.
        preferences.SetInt(Gameplay::Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, index);
        scene = std::make_unique<Platform::Scene>();
        if (!main.Load(*scene, screen)) return false;
    }
    // From here on the scene counts as played: another start at the same index has to load it
    // again.
    freshScene = false;
    input = std::make_unique<SceneInput>(*scene);
    input->SetScreenSize({screen.width, screen.height});
    stickHeld = false;
    taps.clear();
    levelOver = false;
    policy.GameStarted();
    // Normally `current` already points at `index`; a replayed tape may have moved on without us.
    const auto it = std::find(requested.begin() + static_cast<std::ptrdiff_t>(std::min(current, requested.size())),
                              requested.end(), index);
    // The search begins at `current` because a looped range repeats its indices: in 0, 1, 0, 1
    // with `current` at 2, index 1 is found at position 3 and not at 1. An index that is not found
    // leaves `current` where it was.
    current = it == requested.end() ? current : static_cast<std::size_t>(it - requested.begin());
    score.GameStarted(index);
    Subscribe();
    Platform::Log("autoplay: game started at list entry " + std::to_string(index));
    return true;
}

// The manager belongs to the scene, so this runs for each game started, after its scene is in
// place.
void AutoPlayer::Subscribe() {
    manager = Platform::Ref<Gameplay::LevelManager>(scene ? scene->FindObjectOfType<Gameplay::LevelManager>() : nullptr);
    if (Gameplay::LevelManager* m = manager.Get()) {
        m->OnLevelLoaded.Subscribe(this, &AutoPlayer::LevelManager_OnLevelLoaded);
        m->OnLevelCompleted.Subscribe(this, &AutoPlayer::LevelManager_OnLevelCompleted);
        m->OnLevelNotPassed.Subscribe(this, &AutoPlayer::LevelManager_OnLevelNotPassed);
    }
}

void AutoPlayer::Unsubscribe() {
    if (Gameplay::LevelManager* m = manager.Get()) {
        m->OnLevelLoaded.Unsubscribe(this, &AutoPlayer::LevelManager_OnLevelLoaded);
        m->OnLevelCompleted.Unsubscribe(this, &AutoPlayer::LevelManager_OnLevelCompleted);
        m->OnLevelNotPassed.Unsubscribe(this, &AutoPlayer::LevelManager_OnLevelNotPassed);
    }
    score.StopHearing();
    manager.Reset();
}

double AutoPlayer::SimulatedSeconds() const { return playedBefore + (scene ? scene->GetTime().time : 0.0); }

// ---- Input ------------------------------------------------------------------------------------

void AutoPlayer::Feed(InputEvent e) {
    // The frame in the caller's event is overwritten here, so a recorded event carries the frame
    // it was applied in. Replayed events skip Feed and keep the tape's own number.
    e.frame = frame;
    tape.Keep(e);
    Apply(e);
}

void AutoPlayer::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::StartLevel:
            // A game that cannot be loaded ends the run, as there is no level to go on with.
            if (!StartGameAt(static_cast<int>(e.x))) EndRun();
            return;
        case InputEvent::Kind::Space: keyboard.Press(Platform::Key::Space); return;
        case InputEvent::Kind::Backspace: keyboard.Press(Platform::Key::Backspace); return;
        default: break;
    }
    // Pointer events need a running game. The keys above do not, which is why they are handled
    // before this check.
    if (!input) return;
    const Vec2 at(e.x, e.y);
    // A press and release on one spot in one frame is a tap: said in the log, recorded or replayed alike.
    if (tape.EndsInTap())
        Platform::Log("autoplay: " + Format("%.2f s: ", scene->GetTime().time) + "tap " + ButtonNameAt(at) +
                      Format(" at (%.0f, ", at.x) + Format("%.0f)", at.y));
    // When `pointerOutput` is set it gets the pointer event in place of the scene's own input; the
    // tap has been logged by then either way.
    if (pointerOutput) {
        pointerOutput(e);
        return;
    }
    if (e.kind == InputEvent::Kind::PointerDown) input->PointerDown(at);
    else if (e.kind == InputEvent::Kind::PointerMove) input->PointerMove(at);
    else input->PointerUp(at);
}

// Input goes in before the tick, so the game sees it in the same frame. The level handlers can run
// inside the tick and set `done`, which is why `done` is tested again afterwards.
void AutoPlayer::Frame(float dt) {
    if (done) return;
    ++frame;
    const InputEvent* endOfRecordedRun = nullptr;
    if (tape.Replaying()) {
        while (const InputEvent* due = tape.NextDue(frame)) {
            // The recorded run ended in this frame: seen once this frame's game has run.
            if (due->kind == InputEvent::Kind::End) {
                endOfRecordedRun = due;
                // An End must not reach Apply, whose last branch would take it for a pointer
                // release.
                continue;
            }
            const InputEvent e = *due;
            tape.Keep(e);
            Apply(e);
        }
    } else {
        // Only a run that decides for itself reads `pendingStart`. The level handlers set it
        // during a replay too, but there the starts come from the tape.
        if (pendingStart >= 0) {
            const int index = pendingStart;
            pendingStart = -1;
            Feed({frame, InputEvent::Kind::StartLevel, static_cast<float>(index), 0.0f});
        }
        Decide();
    }
    // A start that failed above has already ended the run, and its scene must not be ticked.
    if (!scene || done) return;
    scene->Tick(dt);
    keyboard.EndFrame();
    score.TrackCoins(Gameplay::Statistics::Coins);
    // A replay that has set `done` by now ended by itself, as the recorded run did; only one that
    // is still going needs the check.
    if (tape.Replaying() && !done) CheckTapeGoesOn(endOfRecordedRun);
}

void AutoPlayer::CheckTapeGoesOn(const InputEvent* endOfRecordedRun) {
    // A tape that ends before its run does would leave the game running without input until the
    // cap on a run's length: the replay stops where the tape stopped, and says so.
    const auto where = [](const InputEvent& e) {
        return "line " + std::to_string(e.line) + " (frame " + std::to_string(e.frame) + ")";
    };
    // Asked before Exhausted, since a tape whose End has been taken may have nothing left either,
    // and it would then be reported as cut short.
    if (endOfRecordedRun) {
        Platform::Log("autoplay: the recorded run ended at the tape's " + where(*endOfRecordedRun) +
                      " but this one goes on; the replay stops there");
        done = true;
    } else if (tape.Exhausted()) {
        Platform::Log("autoplay: the tape ended at " + where(tape.ToReplay().back()) +
                      " before its run did (it was cut short); the replay stops there");
        done = true;
    }
}

// The End is kept without being applied, and a replay adds none of its own.
void AutoPlayer::EndRun() {
    done = true;
    // The tape records where the run ended, so that a replay knows when it should be over.
    if (!tape.Replaying()) tape.Keep({frame, InputEvent::Kind::End, 0.0f, 0.0f});
}

// Only the direction counts: anything from STEER_MIN up is stretched to 0.9 of the stick's radius.
// With a radius of 100, (3, 0, 4) has length 5, becomes (0.6, 0, 0.8) and puts the thumb 54 right
// of and 72 above the centre. A shorter direction lets go of the stick.
void AutoPlayer::Steer(const Vec3& direction) {
    const Platform::Joystick* stick = scene->FindObjectOfType<Platform::Joystick>();
    const float radius = stick ? stick->Radius() : 100.0f;
    Vec3 flat(direction.x, 0.0f, direction.z);
    const float length = glm::length(flat);
    if (length < STEER_MIN) {
        ReleaseStick();
        return;
    }
    flat /= length;
    // The thumb goes down once and `stickCentre` stays fixed until the release, so later calls
    // only move it around the same point.
    if (!stickHeld) {
        stickCentre = Vec2(screen.width * THUMB_X, screen.height * THUMB_Y);
        Feed({frame, InputEvent::Kind::PointerDown, stickCentre.x, stickCentre.y});
        stickHeld = true;
    }
    // Screen y grows downward, and the stick's up is forward.
    const Vec2 at = stickCentre + Vec2(flat.x, -flat.z) * radius * 0.9f;
    Feed({frame, InputEvent::Kind::PointerMove, at.x, at.y});
}

void AutoPlayer::ReleaseStick() {
    if (!stickHeld) return;
    Feed({frame, InputEvent::Kind::PointerUp, stickCentre.x, stickCentre.y});
    stickHeld = false;
}

std::string AutoPlayer::ButtonNameAt(const Vec2& at) const {
    // What the press would reach, as the screen's input routes it: a hidden panel's button is not it.
    if (!input) return "nothing";
    const Platform::UiInput::Hit hit = input->HitTest(at);
    if (hit.handler) return hit.handler->Object().Name();
    if (hit.taken && hit.widget) return hit.widget->Name() + " (no button)";
    return "the joystick's ground";
}

// A button already waiting is not queued again and keeps its first time. The end screens are
// looked at every frame, so without this one intended tap would pile up into many.
void AutoPlayer::QueueTap(Gameplay::ZeButton* button, double delay) {
    if (!button) return;
    for (const Tap& t : taps)
        if (t.button.Get() == button) return;
    taps.push_back({scene->GetTime().time + delay, Platform::Ref<Gameplay::ZeButton>(button)});
}

// Runs every frame, between looks as well, so a tap comes at its own time and not at the policy's
// next look.
void AutoPlayer::TakeDueTaps() {
    const double now = scene->GetTime().time;
    for (std::size_t i = 0; i < taps.size();) {
        if (taps[i].at > now + 1e-9) {
            ++i;
            continue;
        }
        // Copied and taken off the list before it is pressed, so whatever the press sets off no
        // longer finds it there. The index stays put after the erase because the next tap has
        // moved into its place.
        const Tap tap = taps[i];
        taps.erase(taps.begin() + static_cast<std::ptrdiff_t>(i));
        Gameplay::ZeButton* button = tap.button.Get();
        // The button may have gone since the tap was queued; the tap is then dropped.
        if (!button) continue;
        // There is one pointer, so the thumb has to leave the stick before it can press a button.
        // The next Steer puts it down again.
        ReleaseStick();
        // The place is looked up now and not when the tap was queued, so a button that has moved
        // since is pressed where it is.
        const Vec2 at = input ? input->TapPointOf(*button) : Vec2(-1.0f, -1.0f);
        Feed({frame, InputEvent::Kind::PointerDown, at.x, at.y});
        Feed({frame, InputEvent::Kind::PointerUp, at.x, at.y});
    }
}

// ---- Looking, and doing what the policy intends ----------------------------------------------

void AutoPlayer::Decide() {
    if (!scene) return;
    TakeDueTaps();
    const double now = scene->GetTime().time;
    // Set when a level is won or lost and cleared when the next one loads; until then only the end
    // screens' buttons matter.
    if (levelOver) {
        Carry(policy.OnEndScreens(LookAtEndScreens()));
        return;
    }
    Gameplay::LevelManager* m = manager.Get();
    Gameplay::Level* level = m ? m->CurrentLevel() : nullptr;
    Gameplay::Character* s = level ? level->Character() : nullptr;
    // There may be no level or soldier yet, and then there is nothing to look at.
    if (!level || !s) return;
    // With a limit of 300 s and an attempt begun at 40 s, this holds once the clock is past 340 s.
    if (now - score.AttemptStart() > options.attemptSeconds) {
        // Stuck: start the attempt over from the game screen's restart button.
        if (score.Running().attempts >= options.attempts) {
            score.SetKills(level->EnemiesHandler() ? level->EnemiesHandler()->TotalKilledEnemies() : 0);
            FinishLevel(false);
            MoveOn();
            return;
        }
        // Restarted at once, or this branch would be taken again every frame until the level has
        // loaded. If the tap brings no new attempt, the next try comes a full limit later.
        score.RestartClock(now);
        const auto* ui = scene->FindObjectOfType<Gameplay::SceneUI>();
        // Queued after this frame's due taps were taken, so it is pressed in the next frame.
        if (Gameplay::GameScreen* game = ui ? ui->GameScreen() : nullptr) QueueTap(game->RestartZeButton(), 0.0);
        return;
    }
    if (!policy.Looks(now)) return;
    // Lives for this one look only: `view.map` points at it, so the policy must not keep the
    // pointer after InLevel returns.
    const SceneWalkMap map(scene->Navigation());
    FieldView view = LookAtLevel(*level, *s);
    view.map = &map;
    Carry(policy.InLevel(view));
}

// The key is the site's place in `siteKeys`, added the first time the site is seen. Entries are
// not removed one by one during a level, as that would shift the keys behind them and mix up the
// policy's plans.
int AutoPlayer::KeyOf(const Gameplay::Construction& site) {
    for (std::size_t i = 0; i < siteKeys.size(); ++i)
        if (siteKeys[i].Get() == &site) return static_cast<int>(i);
    siteKeys.emplace_back(const_cast<Gameplay::Construction*>(&site));
    return static_cast<int>(siteKeys.size()) - 1;
}

// The id is the button's place in `seen`: the third one seen gets 2. It holds only until the next
// look clears the list, so intents have to be carried out before then. A missing button keeps the
// id -1, which Usable refuses.
ButtonView AutoPlayer::See(Gameplay::ZeButton* button) {
    if (!button) return {};
    seen.emplace_back(button);
    return {static_cast<int>(seen.size()) - 1, button->Interactable()};
}

EndScreensView AutoPlayer::LookAtEndScreens() {
    seen.clear();
    EndScreensView view;
    const auto* ui = scene->FindObjectOfType<Gameplay::SceneUI>();
    if (!ui) return view;
    if (Gameplay::CompleteScreen* complete = ui->CompleteScreen(); complete && complete->IsShown())
        view.next = See(complete->CompleteZeButton());
    if (Gameplay::LosingScreen* losing = ui->LosingScreen(); losing && losing->IsShown())
        view.restart = See(losing->RestartZeButton());
    return view;
}

// Fills in everything but `map`, which the caller sets.
FieldView AutoPlayer::LookAtLevel(const Gameplay::Level& level, const Gameplay::Character& s) {
    seen.clear();
    FieldView view;
    view.now = scene->GetTime().time;
    view.soldier = s.Object().Position();
    view.health = s.Health();
    view.attackRange = s.AttackRange();
    view.barrelAttackRequired = s.IsBarrelAttackRequired();
    // Zones are counted from 0: with 3 of them, 0 to 2 are in play and 3 means that all are done.
    view.pastLastZone = level.CurrentZoneNumber() >= level.ZonesCount();
    if (const auto* finish = scene->FindObjectOfType<Gameplay::FinishTrigger>()) {
        view.hasFinish = true;
        view.finish = finish->Object().Position();
    }
    view.coins = Gameplay::Statistics::Coins;
    view.sitesAllowed = level.AvailableConstructionsCount();
    const auto items = scene->FindObjectsOfType<Gameplay::ActivationInteractableItem>();
    for (const auto& ref : level.Constructions()) {
        const Gameplay::Construction* c = ref.Get();
        if (!c) continue;
        SiteView site;
        site.key = KeyOf(*c);
        site.position = c->Object().Position();
        site.activated = c->Activated();
        site.deactivated = c->Deactivated();
        site.upgrading = c->Upgrading();
        site.entered = c->Entered();
        // Its item, the first one shown for it.
        for (const Gameplay::ActivationInteractableItem* item : items) {
            if (item->Construction() != c || !item->IsShown()) continue;
            site.itemShown = true;
            site.itemType = item->CurrentConstructionType();
            if (const Platform::Text* line = item->CurrentConstructionLine()) site.itemLine = line->String();
            site.choose = See(item->ChooseZeButton());
            site.next = See(item->RightZeButton());
            break;
        }
        view.sites.push_back(site);
    }
    for (Gameplay::UpgradeInteractableItem* item : scene->FindObjectsOfType<Gameplay::UpgradeInteractableItem>()) {
        const Gameplay::Construction* c = item->Construction();
        if (!c) continue;
        UpgradeView upgrade;
        upgrade.position = c->Object().Position();
        upgrade.entered = c->Entered();
        upgrade.deactivated = c->Deactivated();
        upgrade.upgrading = c->Upgrading();
        upgrade.hasUpgrades = c->GetAvailableUpgrades();
        // The price is asked for only when there is an upgrade to buy; otherwise it stays 0.
        upgrade.price = upgrade.hasUpgrades ? c->GetUpgradePrice() : 0;
        upgrade.shown = item->IsShown();
        // The button gets an id even when its item is hidden, so `shown` has to be looked at as
        // well.
        upgrade.upgrade = See(item->UpgradeZeButton());
        view.upgrades.push_back(upgrade);
    }
    for (const Platform::SceneObject* o : scene->FindObjectsWithTag("Enemy")) {
        const auto* enemy = o->GetComponent<Gameplay::Enemy>();
        // A tagged object without an Enemy component is listed as not alive. An enemy exactly as
        // fast as the soldier does not outpace him.
        view.enemies.push_back({o->Position(), enemy && !enemy->Killed(), enemy && enemy->RunSpeed() > s.Speed()});
    }
    for (const Platform::SceneObject* b : scene->FindObjectsWithTag("Barrel")) view.barrels.push_back(b->Position());
    // Past the last zone the number equals the count, so it has to be checked before it is used as
    // an index; the portals then stay empty.
    const int zoneNumber = level.CurrentZoneNumber();
    const Gameplay::Zone* zone = zoneNumber >= 0 && zoneNumber < level.ZonesCount()
                                     ? level.Zones()[static_cast<std::size_t>(zoneNumber)].Get()
                                     : nullptr;
    if (zone)
        for (const auto& portal : zone->EnemySpawners)
            if (const Gameplay::EnemySpawner* spawner = portal.Get()) view.portals.push_back(spawner->Object().Position());
    return view;
}

// The stick is handled before the taps are queued, and Keep leaves the thumb as it is. Ids outside
// the last look's list are skipped.
void AutoPlayer::Carry(const Intents& intents) {
    if (intents.stick == Intents::Stick::Release) ReleaseStick();
    else if (intents.stick == Intents::Stick::Steer) Steer(intents.direction);
    for (const Intents::Tap& tap : intents.taps)
        if (tap.button >= 0 && static_cast<std::size_t>(tap.button) < seen.size())
            QueueTap(seen[static_cast<std::size_t>(tap.button)].Get(), tap.delay);
}

// ---- The level flow ---------------------------------------------------------------------------

void AutoPlayer::LevelManager_OnLevelLoaded() {
    Gameplay::LevelManager* m = manager.Get();
    Gameplay::Level* level = m ? m->CurrentLevel() : nullptr;
    const int index = m ? m->CurrentLevelNumber() : -1;
    // Called for a restart as well as for a new level; the score tells them apart by the index and
    // counts one more try for the same one.
    score.AttemptBegan(index, scene->GetTime().time, level ? level->Character() : nullptr);
    levelOver = false;
    taps.clear();
    // Cleared together with the policy's plans: keys begin at 0 again, and a plan left over for
    // key 0 would be applied to the new level's first site.
    siteKeys.clear();
    policy.LevelLoaded();
    Platform::Log("autoplay: level loaded: list entry " + std::to_string(index) + ", attempt " +
                  std::to_string(score.Running().attempts));
}

void AutoPlayer::LevelManager_OnLevelCompleted() {
    // This can run inside the tick, before Frame reads the coins, and FinishLevel copies the
    // result. The last change has to be counted first or the sheet would lack it.
    score.TrackCoins(Gameplay::Statistics::Coins);
    const Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr;
    score.SetKills(level && level->EnemiesHandler() ? level->EnemiesHandler()->TotalKilledEnemies() : 0);
    FinishLevel(true);
    levelOver = true;
    // The manager has stored the next index; Continue plays it. Another index is a fresh start.
    if (current + 1 >= requested.size()) return;
    const int next = requested[current + 1];
    ++current;
    // If the manager stands at 2 and the next entry asked for is 0, as when a range is looped, a
    // fresh start at 0 is set up. If both are the same, the complete screen's button leads on.
    if (!done && manager && manager->CurrentLevelNumber() != next) pendingStart = next;
}

void AutoPlayer::LevelManager_OnLevelNotPassed(int totalKilledEnemiesCount) {
    score.TrackCoins(Gameplay::Statistics::Coins);
    score.SetKills(totalKilledEnemiesCount);
    levelOver = true;
    // With 3 attempts allowed, the first two losses return here with the entry still open, so its
    // tries go on counting; the third closes it as not completed.
    if (score.Running().attempts < options.attempts) return;  // Restart on the losing screen
    FinishLevel(false);
    MoveOn();
}

void AutoPlayer::FinishLevel(bool completed) {
    score.Finish(completed, scene->GetTime().time);
    // The run is over when the sheet has as many entries as were requested, won or not.
    if (score.Results().size() >= requested.size()) EndRun();
}

void AutoPlayer::MoveOn() {
    // FinishLevel may just have ended the run; going on would put a second End on the tape or set
    // up another game.
    if (done) return;
    if (current + 1 >= requested.size()) {
        EndRun();
        return;
    }
    ++current;
    // Started before the next frame, as input is taken: never inside the frame of the scene it replaces.
    pendingStart = requested[current];
}

}  // namespace App
