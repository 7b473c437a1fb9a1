#include "app/frontend/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "combat/Character.h"
#include "enemies/EnemiesHandler.h"
#include "enemies/Enemy.h"
#include "progress/Constants.h"
#include "combat/FinishTrigger.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "platform/RunState.h"
#include "progress/Statistics.h"
#include "platform/Joystick.h"
#include "platform/Navigation.h"
#include "platform/UiLayout.h"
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

// How each skill plays: seconds between looks at the screen, how near an enemy may come before
// the soldier steps away (0: never), and whether it buys upgrades and varies the turret types.
struct Skill {
    double reaction;
    float evadeRadius;
    bool walksInFights;
    bool upgrades;
    bool variesTypes;
};
constexpr Skill SKILLS[AutoPlayOptions::MAX_SKILL + 1] = {
    {1.0, 0.0f, false, false, false},
    {0.6, 1.8f, true, false, false},
    {0.3, 2.6f, true, true, true},
    {0.15, 3.4f, true, true, true},
};

// Where the thumb rests, as fractions of the screen: low on the left, away from the buttons.
constexpr float THUMB_X = 0.16f;
constexpr float THUMB_Y = 0.84f;
// A deflection this short leaves the stick at rest; the walk dead zone is 0.1.
constexpr float STEER_MIN = 0.05f;
// Seconds between a level's end screen being ready and the tap, on top of the reaction time.
constexpr double SCREEN_READING = 0.5;
// Metres from the soldier within which an enemy keeps him from walking off to buy an upgrade.
constexpr float UPGRADE_CALM_DISTANCE = 9.0f;
// A walk that gains less than STUCK_DISTANCE metres in STUCK_SECONDS side-steps for DETOUR_SECONDS.
constexpr float STUCK_DISTANCE = 0.3f;
constexpr double STUCK_SECONDS = 1.0;
constexpr double DETOUR_SECONDS = 0.8;
// Metres a soldier steps away from a site to come into it again.
constexpr float STEP_OUT_DISTANCE = 4.5f;
// Metres within which a walk counts as arrived.
constexpr float ARRIVED = 0.6f;

std::string Format(const char* format, double a) {
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

float GroundDistance(const Vec3& a, const Vec3& b) { return glm::length(Platform::Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

AutoPlayer::AutoPlayer(const AutoPlayOptions& options, Platform::ScriptedKeyboard& keyboard, const ScreenSize& screen)
    : options(options), keyboard(keyboard), screen(screen), rng(options.seed) {
    main.SetDataFolder(options.dataFolder);
}

AutoPlayer::~AutoPlayer() { Unsubscribe(); }

bool AutoPlayer::Start(std::vector<InputEvent> replayTape) {
    replay = std::move(replayTape);
    replaying = !replay.empty();
    // The scene is loaded once to read the level count, at the level the run begins with, so that
    // the first start can keep it instead of loading it again.
    const int firstAsked = replaying && replay.front().kind == InputEvent::Kind::StartLevel
                               ? static_cast<int>(replay.front().x)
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
        if (replay.front().kind != InputEvent::Kind::StartLevel) {
            Platform::Log("autoplay: the tape does not begin with a level start");
            return false;
        }
        return true;
    }
    Feed({frame, InputEvent::Kind::StartLevel, static_cast<float>(requested.front()), 0.0f});
    return scene != nullptr;
}

bool AutoPlayer::StartGameAt(int index) {
    Unsubscribe();
    auto& preferences = *Platform::Services::Get().preferences;
    const int stored = preferences.GetInt(Gameplay::Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, -1);
    // A scene loaded at that level and not yet run is the same as a fresh start.
    if (!(freshScene && scene && stored == index)) {
        if (scene) playedBefore += scene->GetTime().time;
        input.reset();
        scene.reset();
        Platform::RunStatics::ResetAll();
        // As a person reopening the game at that level: the stored index is where the game starts.
        preferences.SetInt(Gameplay::Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, index);
        scene = std::make_unique<Platform::Scene>();
        if (!main.Load(*scene, screen)) return false;
    }
    freshScene = false;
    input = std::make_unique<SceneInput>(*scene);
    input->SetScreenSize({screen.width, screen.height});
    stickHeld = false;
    taps.clear();
    path.clear();
    levelOver = false;
    nextDecision = 0.0;
    // Normally `current` already points at `index`; a replayed tape may have moved on without us.
    const auto it = std::find(requested.begin() + static_cast<std::ptrdiff_t>(std::min(current, requested.size())),
                              requested.end(), index);
    current = it == requested.end() ? current : static_cast<std::size_t>(it - requested.begin());
    running = LevelResult{};
    running.index = index;
    Subscribe();
    Platform::Log("autoplay: game started at list entry " + std::to_string(index));
    return true;
}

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
    if (Gameplay::Character* s = soldier.Get()) s->OnDamaged.Unsubscribe(this, &AutoPlayer::Character_OnDamaged);
    manager.Reset();
    soldier.Reset();
}

double AutoPlayer::SimulatedSeconds() const { return playedBefore + (scene ? scene->GetTime().time : 0.0); }

// ---- Input ------------------------------------------------------------------------------------

void AutoPlayer::Feed(InputEvent e) {
    e.frame = frame;
    KeepOnTape(e);
    Apply(e);
}

void AutoPlayer::KeepOnTape(const InputEvent& e) {
    tape.push_back(e);
    // A tap is told from the last two inputs, so those stay whatever else goes.
    constexpr std::size_t TAIL = 2;
    if (!options.keepTape && tape.size() > TAIL) tape.erase(tape.begin(), tape.end() - TAIL);
}

void AutoPlayer::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::StartLevel:
            if (!StartGameAt(static_cast<int>(e.x))) done = true;
            return;
        case InputEvent::Kind::Space: keyboard.Press(Platform::Key::Space); return;
        case InputEvent::Kind::Backspace: keyboard.Press(Platform::Key::Backspace); return;
        default: break;
    }
    if (!input) return;
    const Vec2 at(e.x, e.y);
    // A press and release on one spot in one frame is a tap: said in the log, recorded or replayed alike.
    if (e.kind == InputEvent::Kind::PointerUp && !tape.empty() && tape.size() >= 2) {
        const InputEvent& down = tape[tape.size() - 2];
        if (down.kind == InputEvent::Kind::PointerDown && down.frame == e.frame && down.x == e.x && down.y == e.y)
            Platform::Log("autoplay: " + Format("%.2f s: ", scene->GetTime().time) + "tap " + ButtonNameAt(at) +
                          Format(" at (%.0f, ", at.x) + Format("%.0f)", at.y));
    }
    if (pointerOutput) {
        pointerOutput(e);
        return;
    }
    if (e.kind == InputEvent::Kind::PointerDown) input->PointerDown(at);
    else if (e.kind == InputEvent::Kind::PointerMove) input->PointerMove(at);
    else input->PointerUp(at);
}

void AutoPlayer::Frame(float dt) {
    if (done) return;
    ++frame;
    if (replaying) {
        while (replayNext < replay.size() && replay[replayNext].frame <= frame) {
            const InputEvent e = replay[replayNext++];
            KeepOnTape(e);
            Apply(e);
        }
    } else {
        if (pendingStart >= 0) {
            const int index = pendingStart;
            pendingStart = -1;
            Feed({frame, InputEvent::Kind::StartLevel, static_cast<float>(index), 0.0f});
        }
        Decide();
    }
    if (!scene || done) return;
    scene->Tick(dt);
    keyboard.EndFrame();
    TrackCoins();
}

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

void AutoPlayer::QueueTap(Gameplay::ZeButton* button, double delay) {
    if (!button) return;
    for (const Tap& t : taps)
        if (t.button.Get() == button) return;
    taps.push_back({scene->GetTime().time + delay, Platform::Ref<Gameplay::ZeButton>(button)});
}

void AutoPlayer::TakeDueTaps() {
    const double now = scene->GetTime().time;
    for (std::size_t i = 0; i < taps.size();) {
        if (taps[i].at > now + 1e-9) {
            ++i;
            continue;
        }
        const Tap tap = taps[i];
        taps.erase(taps.begin() + static_cast<std::ptrdiff_t>(i));
        Gameplay::ZeButton* button = tap.button.Get();
        if (!button) continue;
        ReleaseStick();
        const Vec2 at = TapPointOf(*scene, {screen.width, screen.height}, *button);
        Feed({frame, InputEvent::Kind::PointerDown, at.x, at.y});
        Feed({frame, InputEvent::Kind::PointerUp, at.x, at.y});
    }
}

// ---- Deciding ---------------------------------------------------------------------------------

void AutoPlayer::Decide() {
    if (!scene) return;
    TakeDueTaps();
    const double now = scene->GetTime().time;
    if (levelOver) {
        DecideOnScreens();
        return;
    }
    Gameplay::LevelManager* m = manager.Get();
    Gameplay::Level* level = m ? m->CurrentLevel() : nullptr;
    Gameplay::Character* s = level ? level->Character() : nullptr;
    if (!level || !s) return;
    if (now - attemptStart > options.attemptSeconds) {
        // Stuck: start the attempt over from the game screen's restart button.
        const auto* ui = scene->FindObjectOfType<Gameplay::SceneUI>();
        Gameplay::GameScreen* game = ui ? ui->GameScreen() : nullptr;
        if (running.attempts >= options.attempts) {
            FinishLevel(false);
            MoveOn();
            return;
        }
        attemptStart = now;
        if (game) QueueTap(game->RestartZeButton(), 0.0);
        return;
    }
    if (now + 1e-9 < nextDecision) return;
    const Skill& skill = SKILLS[options.skill];
    std::uniform_real_distribution<double> jitter(0.8, 1.2);
    nextDecision = now + skill.reaction * jitter(rng);
    DecideInLevel(*level, *s);
}

void AutoPlayer::DecideOnScreens() {
    const auto* ui = scene->FindObjectOfType<Gameplay::SceneUI>();
    if (!ui) return;
    const double delay = SKILLS[options.skill].reaction + SCREEN_READING;
    Gameplay::CompleteScreen* complete = ui->CompleteScreen();
    Gameplay::LosingScreen* losing = ui->LosingScreen();
    if (complete && complete->IsShown() && complete->CompleteZeButton() && complete->CompleteZeButton()->Interactable())
        QueueTap(complete->CompleteZeButton(), delay);
    if (losing && losing->IsShown() && losing->RestartZeButton() && losing->RestartZeButton()->Interactable())
        QueueTap(losing->RestartZeButton(), delay);
}

void AutoPlayer::DecideInLevel(Gameplay::Level& level, Gameplay::Character& s) {
    const Skill& skill = SKILLS[options.skill];
    const Vec3 at = s.Object().Position();
    // After the last zone: to the finish.
    if (level.CurrentZoneNumber() >= level.ZonesCount()) {
        if (const auto* finish = scene->FindObjectOfType<Gameplay::FinishTrigger>())
            WalkTo(at, finish->Object().Position(), 0.1f);
        return;
    }
    // The build phase: walk to the next unbuilt site and build there.
    if (Gameplay::Construction* site = NextSiteToBuild(level, at)) {
        // An item made while the soldier already stands at its site stays hidden until he comes
        // in again: a person steps out and back.
        if (stepOut && GroundDistance(at, site->Object().Position()) < STEP_OUT_DISTANCE) {
            const Vec3 away = at - site->Object().Position();
            const float d = GroundDistance(at, site->Object().Position());
            WalkTo(at, site->Object().Position() + (d > 0.1f ? away / d : Vec3(0, 0, -1)) * (STEP_OUT_DISTANCE + 1.0f), 0.3f);
            return;
        }
        stepOut = false;
        if (site->Entered()) {
            ReleaseStick();
            if (TryBuild(*site)) {
                idleAtSite = 0;
            } else if (++idleAtSite > 3) {
                idleAtSite = 0;
                stepOut = true;
            }
        } else {
            WalkTo(at, site->Object().Position(), 0.3f);
        }
        return;
    }
    // The fight.
    if (skill.walksInFights && EvadeEnemies(at)) return;
    if (skill.walksInFights && s.IsBarrelAttackRequired()) {
        // Stand where the soldier can shoot a barrel, out of its blast.
        const auto barrels = scene->FindObjectsWithTag("Barrel");
        const Platform::SceneObject* nearest = nullptr;
        for (const Platform::SceneObject* b : barrels)
            if (!nearest || GroundDistance(at, b->Position()) < GroundDistance(at, nearest->Position())) nearest = b;
        if (nearest) {
            const float range = s.AttackRange();
            const float want = std::max(range * 0.6f, 4.0f);
            const float distance = GroundDistance(at, nearest->Position());
            if (distance > range * 0.9f || distance < 3.0f) {
                const Vec3 away = distance > 1e-3f ? (at - nearest->Position()) / distance : Vec3(0, 0, -1);
                WalkTo(at, nearest->Position() + Vec3(away.x, 0.0f, away.z) * want, ARRIVED);
            } else {
                ReleaseStick();
            }
            return;
        }
    }
    if (skill.upgrades && TryUpgrade(level, at)) return;
    ReleaseStick();
}

bool AutoPlayer::WalkTo(const Vec3& from, const Vec3& goal, float closeEnough) {
    if (GroundDistance(from, goal) <= closeEnough) {
        ReleaseStick();
        return true;
    }
    Vec3 next = goal;
    if (scene->Navigation().FindPath(from, goal, path)) {
        // The first corner that is not where the soldier stands.
        for (const Vec3& corner : path)
            if (GroundDistance(from, corner) > 0.3f) {
                next = corner;
                break;
            }
    }
    // Pressed against something the mesh does not show (a turret built on the way): side-step a while.
    const double now = scene->GetTime().time;
    if (GroundDistance(from, progressMark) > STUCK_DISTANCE) {
        progressMark = from;
        progressTime = now;
    } else if (now - progressTime > STUCK_SECONDS && now >= detourUntil) {
        detourUntil = now + DETOUR_SECONDS;
        detourSign = std::uniform_int_distribution<int>(0, 1)(rng) ? 1.0f : -1.0f;
        progressTime = now;
    }
    Vec3 heading = next - from;
    if (now < detourUntil) heading = Vec3(heading.z, 0.0f, -heading.x) * detourSign + heading * 0.3f;
    Steer(heading);
    return false;
}

bool AutoPlayer::EvadeEnemies(const Vec3& from) {
    const float radius = SKILLS[options.skill].evadeRadius;
    if (radius <= 0.0f) return false;
    Vec3 push(0.0f);
    for (const Platform::SceneObject* o : scene->FindObjectsWithTag("Enemy")) {
        const auto* enemy = o->GetComponent<Gameplay::Enemy>();
        if (!enemy || enemy->Killed()) continue;
        const Vec3 away = from - o->Position();
        const float d = GroundDistance(from, o->Position());
        if (d > radius || d < 1e-3f) continue;
        push += Vec3(away.x, 0.0f, away.z) / (d * d);
    }
    if (glm::length(push) < 1e-4f) return false;
    // Step away, kept on the walkable ground so the soldier does not press into a wall.
    const Vec3 want = from + glm::normalize(push) * 3.0f;
    Vec3 onMesh = want;
    if (scene->Navigation().SamplePosition(want, onMesh)) WalkTo(from, onMesh, 0.1f);
    else Steer(push);
    return true;
}

Gameplay::Construction* AutoPlayer::NextSiteToBuild(const Gameplay::Level& level, const Vec3& from) const {
    int built = 0;
    for (const auto& ref : level.Constructions())
        if (const Gameplay::Construction* c = ref.Get(); c && c->Activated()) ++built;
    if (built >= level.AvailableConstructionsCount()) return nullptr;
    Gameplay::Construction* best = nullptr;
    for (const auto& ref : level.Constructions()) {
        Gameplay::Construction* c = ref.Get();
        if (!c || c->Activated() || c->Deactivated()) continue;
        if (c->Upgrading()) return nullptr;  // one build at a time: wait for it
        if (!best || GroundDistance(from, c->Object().Position()) < GroundDistance(from, best->Object().Position()))
            best = c;
    }
    return best;
}

AutoPlayer::SitePlan& AutoPlayer::PlanFor(const Gameplay::Construction& site) {
    for (SitePlan& plan : sitePlans)
        if (plan.site.Get() == &site) return plan;
    // A fixed pick per site, drawn once: the first type, or either at the skills that vary them.
    const bool second = SKILLS[options.skill].variesTypes && std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    SitePlan plan;
    plan.site = Platform::Ref<Gameplay::Construction>(const_cast<Gameplay::Construction*>(&site));
    plan.type = second ? Gameplay::ConstructionType::Second : Gameplay::ConstructionType::First;
    sitePlans.push_back(plan);
    return sitePlans.back();
}

bool AutoPlayer::TryBuild(Gameplay::Construction& site) {
    const double delay = SKILLS[options.skill].reaction;
    for (Gameplay::ActivationInteractableItem* item : scene->FindObjectsOfType<Gameplay::ActivationInteractableItem>()) {
        if (item->Construction() != &site || !item->IsShown()) continue;
        SitePlan& plan = PlanFor(site);
        Gameplay::ZeButton* choose = item->ChooseZeButton();
        Gameplay::ZeButton* next = item->RightZeButton();
        // Two types: a step more than that changes nothing (a tutorial's dead side buttons).
        const bool canStep = next && next->Interactable() && plan.steps < Gameplay::ActivationInteractableItem::TYPES_COUNT;
        const bool canChoose = choose && choose->Interactable();
        // The tutorial's second site opens its choose button only on the other type: that one it is.
        if (!canChoose)
            plan.type = item->CurrentConstructionType() == Gameplay::ConstructionType::First
                            ? Gameplay::ConstructionType::Second
                            : Gameplay::ConstructionType::First;
        const bool wantsStep = item->CurrentConstructionType() != plan.type;
        if (wantsStep && canStep) {
            ++plan.steps;
            QueueTap(next, delay);
            return true;
        }
        if (!canChoose) return false;
        QueueTap(choose, delay);
        return true;
    }
    return false;
}

bool AutoPlayer::TryUpgrade(const Gameplay::Level&, const Vec3& from) {
    // Only in a lull: no enemy near enough to reach the soldier on his way.
    for (const Platform::SceneObject* o : scene->FindObjectsWithTag("Enemy"))
        if (GroundDistance(from, o->Position()) < UPGRADE_CALM_DISTANCE) return false;
    Gameplay::UpgradeInteractableItem* best = nullptr;
    for (Gameplay::UpgradeInteractableItem* item : scene->FindObjectsOfType<Gameplay::UpgradeInteractableItem>()) {
        const Gameplay::Construction* site = item->Construction();
        if (!site || site->Deactivated() || site->Upgrading() || !site->GetAvailableUpgrades()) continue;
        if (site->GetUpgradePrice() > Gameplay::Statistics::Coins) continue;
        if (!best || site->GetUpgradePrice() < best->Construction()->GetUpgradePrice()) best = item;
    }
    if (!best) return false;
    Gameplay::Construction* site = best->Construction();
    if (!site->Entered()) {
        WalkTo(from, site->Object().Position(), 0.3f);
        return true;
    }
    ReleaseStick();
    Gameplay::ZeButton* upgrade = best->UpgradeZeButton();
    if (best->IsShown() && upgrade && upgrade->Interactable()) QueueTap(upgrade, SKILLS[options.skill].reaction);
    return true;
}

// ---- Keeping the score ------------------------------------------------------------------------

void AutoPlayer::LevelManager_OnLevelLoaded() {
    Gameplay::LevelManager* m = manager.Get();
    Gameplay::Level* level = m ? m->CurrentLevel() : nullptr;
    const int index = m ? m->CurrentLevelNumber() : -1;
    if (index != running.index) {
        running = LevelResult{};
        running.index = index;
    }
    ++running.attempts;
    running.kills = running.coinsEarned = running.coinsSpent = running.damageTaken = 0;
    attemptStart = scene->GetTime().time;
    lastCoins = 0;  // every level starts at 0 coins, whoever resets them first
    levelOver = false;
    taps.clear();
    sitePlans.clear();
    stepOut = false;
    idleAtSite = 0;
    if (Gameplay::Character* old = soldier.Get()) old->OnDamaged.Unsubscribe(this, &AutoPlayer::Character_OnDamaged);
    soldier = Platform::Ref<Gameplay::Character>(level ? level->Character() : nullptr);
    if (Gameplay::Character* s = soldier.Get()) {
        lastHealth = s->Health();
        s->OnDamaged.Subscribe(this, &AutoPlayer::Character_OnDamaged);
    }
    Platform::Log("autoplay: level loaded: list entry " + std::to_string(index) + ", attempt " +
                  std::to_string(running.attempts));
}

void AutoPlayer::Character_OnDamaged(int health) {
    if (health < lastHealth) running.damageTaken += lastHealth - health;
    lastHealth = health;
}

void AutoPlayer::TrackCoins() {
    const int coins = Gameplay::Statistics::Coins;
    if (coins > lastCoins) running.coinsEarned += coins - lastCoins;
    if (coins < lastCoins) running.coinsSpent += lastCoins - coins;
    lastCoins = coins;
}

void AutoPlayer::LevelManager_OnLevelCompleted() {
    TrackCoins();
    const Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr;
    running.kills = level && level->EnemiesHandler() ? level->EnemiesHandler()->TotalKilledEnemies() : 0;
    FinishLevel(true);
    levelOver = true;
    // The manager has stored the next index; Continue plays it. Another index is a fresh start.
    if (current + 1 >= requested.size()) return;
    const int next = requested[current + 1];
    ++current;
    if (!done && manager && manager->CurrentLevelNumber() != next) pendingStart = next;
}

void AutoPlayer::LevelManager_OnLevelNotPassed(int totalKilledEnemiesCount) {
    TrackCoins();
    running.kills = totalKilledEnemiesCount;
    levelOver = true;
    if (running.attempts < options.attempts) return;  // Restart on the losing screen
    FinishLevel(false);
    MoveOn();
}

void AutoPlayer::FinishLevel(bool completed) {
    running.completed = completed;
    running.seconds = scene->GetTime().time - attemptStart;
    results.push_back(running);
    // Whatever loads next is a new entry of the results, even the same index again.
    running.index = -1;
    if (results.size() >= requested.size()) done = true;
}

void AutoPlayer::MoveOn() {
    if (done) return;
    if (current + 1 >= requested.size()) {
        done = true;
        return;
    }
    ++current;
    // Started before the next frame, as input is taken: never inside the frame of the scene it replaces.
    pendingStart = requested[current];
}

std::string AutoPlayer::ResultLine(const LevelResult& r) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "level %d: %s after %d attempt%s, %.1f s, %d kills, %d coins earned, %d spent, %d damage taken",
                  r.index, r.completed ? "completed" : "not completed", r.attempts, r.attempts == 1 ? "" : "s",
                  r.seconds, r.kills, r.coinsEarned, r.coinsSpent, r.damageTaken);
    return line;
}

}  // namespace App
