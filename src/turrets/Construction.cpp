/*
 * Runs a building site from its first marker to a turret that aims and fires by itself. Activate
 * and Upgrade check whether the step is allowed, set the upgrading flag and start a routine that
 * waits, swaps in the level's model and starts the repeating target search. UpdateTarget chooses
 * the enemy; Update turns the model towards it and calls Shoot when aim and fire interval allow.
 * The flags upgrading, activated and deactivated hold these paths apart, and level with
 * currentLevelOption tells whose settings apply.
 */
#include "turrets/Construction.h"

#include <limits>

#include "combat/Shot.h"
#include "progress/Constants.h"
#include "platform/Collider.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "turrets/ConstructionLevelOption.h"

namespace Gameplay {

using Platform::Ref;
using Platform::SceneObject;
using Platform::Vec3;

namespace {
constexpr float INDICATOR_SHOW_DELAY = 1.0f;
constexpr float INDICATOR_TWEEN_SECONDS = 1.0f;
constexpr float INDICATOR_HIDE_SECONDS = 0.5f;
constexpr float FIRST_MODEL_POP_SECONDS = 0.35f;
constexpr float UPGRADE_MODEL_SECONDS = 0.25f;
}  // namespace

void Construction::Describe(Platform::TypeBuilder<Construction>& t) {
    t.Field("indicator", &Construction::indicator);
    t.Field("upgradingParticleSystem", &Construction::upgradingParticleSystem);
    t.Field("progressImage", &Construction::progressImage);
    t.Field("interactionTrigger", &Construction::interactionTrigger);
    t.Field("constructionLevelOptions", &Construction::constructionLevelOptions);
    t.Limit([](const Construction& c, Platform::DataIssues& issues) {
        const auto& entries = c.constructionLevelOptions;
        // The activation item offers the first entry's type; a site without one offers nothing.
        if (entries.empty()) issues.Fail("/constructionLevelOptions", "an entry for each turret type offered is needed");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string at = "/constructionLevelOptions/" + std::to_string(i);
            // Looks back only, so a pair is reported on its later entry: equal types in entries 0
            // and 2 give a fault at entry 2 that names entry 0. Activate takes the first match and
            // would never reach the later one.
            for (std::size_t j = 0; j < i; ++j)
                if (entries[j].Type == entries[i].Type)
                    issues.Fail(at + "/Type", "one entry per type is needed; entry " + std::to_string(j) +
                                                  " already describes this type");
            // The upgrade item reads the price of level 1 as soon as it is made.
            if (entries[i].LevelOptions.size() < 2)
                issues.Fail(at + "/LevelOptions", "at least two level options are needed, got " +
                                                      std::to_string(entries[i].LevelOptions.size()));
            for (std::size_t k = 0; k < entries[i].LevelOptions.size(); ++k)
                if (!entries[i].LevelOptions[k])
                    issues.Fail(at + "/LevelOptions/" + std::to_string(k), "a level option is required");
        }
    });
}

void Construction::SetUpgradingParticleSystem(Platform::ParticleEffect* value) {
    upgradingParticleSystem = Ref<Platform::ParticleEffect>(value);
}

void Construction::SetInteractionTrigger(Platform::SphereCollider* value) {
    interactionTrigger = Ref<Platform::SphereCollider>(value);
}

// --- first frame ---

void Construction::Start() { StartRoutine(ShowSite()); }

// The marker grows a second after the level appears; only then does the site listen as far as 3 m.
Platform::Routine Construction::ShowSite() {
    co_await Platform::Wait(INDICATOR_SHOW_DELAY);
    // The tween is not awaited, so the radius is set as the marker starts to grow, not once it has
    // full size.
    TweenScale(indicator.Get(), 1.0f, INDICATOR_TWEEN_SECONDS);
    SetInteractionRadius(UNBUILT_INTERACTION_RADIUS);
}

// --- building ---

void Construction::Activate(ConstructionType selectedType) {
    // Building again over a built turret would start a second search and a second count, so a
    // site is built once; a type this site does not list has nothing to build.
    if (deactivated || upgrading || activated) return;
    const ConstructionTypeOptions* chosen = nullptr;
    for (const ConstructionTypeOptions& entry : constructionLevelOptions)
        if (entry.Type == selectedType) {
            chosen = &entry;
            break;
        }
    if (!chosen) return;
    constructionType = selectedType;
    // StartActivation raises this to 0 after its wait; until then LevelOptionAt(level) gives null.
    level = -1;
    currentConstructionTypeOptions = *chosen;
    // Set before the routine starts, so that a second Activate or an Upgrade during the wait is
    // refused; activated turns true only after it.
    upgrading = true;
    StartRoutine(StartActivation());
}

Platform::Routine Construction::StartActivation() {
    PlayUpgradingParticles();
    co_await Platform::Wait(BUILD_SECONDS);
    level += 1;
    for (int i = 0; i < LevelCount(); ++i) {
        ConstructionLevelOption* option = LevelOptionAt(i);
        SceneObject* container = option ? option->Container.Get() : nullptr;
        if (container) container->SetActive(i == level);
        if (i != level) continue;
        // Set even when the option has no container, since Update and Shoot work from this
        // reference.
        currentLevelOption = Ref<ConstructionLevelOption>(option);
        if (!container) continue;
        container->SetLocalScale(Vec3(0.0f));
        TweenScale(container, 1.0f, FIRST_MODEL_POP_SECONDS);
    }
    activated = true;
    TweenScale(indicator.Get(), 0.0f, INDICATOR_HIDE_SECONDS);
    if (const ConstructionLevelOption* option = LevelOptionAt(level)) SetInteractionRadius(option->InteractionDistance);
    // Cleared before the event, so a listener finds the turret no longer under construction.
    upgrading = false;
    OnActivated.Raise(this);
    // At once, unless other turrets started theirs in this frame: then spread over the interval.
    InvokeRepeatingSpread(&Construction::UpdateTarget, TARGET_SEARCH_INTERVAL);
}

void Construction::Upgrade() {
    if (deactivated || upgrading) return;
    if (!GetAvailableUpgrades()) {
        Platform::Log("Max upgrade");
        return;
    }
    // The old model starts to shrink now; StartUpgrading switches its container off once the wait
    // is over.
    if (ConstructionLevelOption* old = LevelOptionAt(level))
        if (old->Container) TweenScale(old->Container.Get(), 0.0f, UPGRADE_MODEL_SECONDS);
    upgrading = true;
    // Raised before the wait, so OnUpgrading listeners already get the answers of
    // GetAvailableUpgrades and GetUpgradePrice for the new level, while currentLevelOption stays
    // on the old one until the swap.
    level += 1;
    OnUpgrading.Raise();
    StartRoutine(StartUpgrading());
}

Platform::Routine Construction::StartUpgrading() {
    // The search rests during the upgrade, as Update does because of the flag. The end of this
    // routine starts it afresh, and without the cancel the earlier repetition would still run
    // beside the new one.
    CancelInvoke(&Construction::UpdateTarget);
    PlayUpgradingParticles();
    co_await Platform::Wait(BUILD_SECONDS);
    for (int i = 0; i < LevelCount(); ++i) {
        ConstructionLevelOption* option = LevelOptionAt(i);
        SceneObject* container = option ? option->Container.Get() : nullptr;
        if (i == level) {
            currentLevelOption = Ref<ConstructionLevelOption>(option);
            if (container) {
                // Shrunk to nothing before SetActive below, so the new model does not show at full
                // size first.
                container->SetLocalScale(Vec3(0.0f));
                TweenScale(container, 1.0f, UPGRADE_MODEL_SECONDS).SetEase(Platform::Ease::InBounce);
            }
        }
        if (container) container->SetActive(i == level);
    }
    if (const ConstructionLevelOption* option = LevelOptionAt(level)) SetInteractionRadius(option->InteractionDistance);
    upgrading = false;
    OnUpgradeCompleted.Raise();
    // At once, unless other turrets started theirs in this frame: then spread over the interval.
    InvokeRepeatingSpread(&Construction::UpdateTarget, TARGET_SEARCH_INTERVAL);
}

// Refuses further building, upgrades and character events. A turret already built goes on
// searching and firing, because neither Update nor UpdateTarget looks at this flag.
void Construction::Deactivate() {
    deactivated = true;
    TweenScale(indicator.Get(), 0.0f, INDICATOR_HIDE_SECONDS);
}

// With three levels, level 1 gives 2 < 3 and an upgrade is left; level 2 gives 3 < 3 and none is.
bool Construction::GetAvailableUpgrades() const { return level + 1 < LevelCount(); }

int Construction::GetUpgradePrice() const {
    // Past the last level there is no next price; answering 0 keeps a careless caller in bounds.
    const ConstructionLevelOption* next = LevelOptionAt(level + 1);
    return next ? next->Price : 0;
}

// --- aiming and firing ---

void Construction::UpdateTarget() {
    const ConstructionLevelOption* option = LevelOptionAt(level);
    // Without a valid level there are no ranges to aim by, so an old target is dropped too.
    if (!option) {
        target.Reset();
        return;
    }
    const Vec3 site = Position();
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    GetScene().ForEachObjectWithTag(enemyTag, [&](SceneObject& candidate) {
        const float d = Platform::Math::Distance(site, candidate.Position());
        distanceToTarget = d;
        // Enemies inside the minimum distance are passed over even when nearest. With a minimum of
        // 2 and a Range of 10, enemies at 1, 6 and 12 give the one at 6; those at 1 and 12 alone
        // give no target.
        if (d < option->MinDistanceForShoot) return;
        // "<=": of two enemies equally far the later one wins.
        if (d <= bestDistance) {
            best = &candidate;
            bestDistance = d;
        }
    });
    // Range needs testing on the nearest candidate alone: if that one is too far, so are the
    // others.
    if (best && bestDistance <= option->Range) target = Ref<SceneObject>(best);
    else target.Reset();
}

// Works in the order find, turn, fire. A call without a target is spent on a search, and turning
// starts with a later call.
void Construction::Update() {
    if (!activated || upgrading) return;
    const ConstructionLevelOption* option = currentLevelOption.Get();
    if (!option) return;
    SceneObject* aimed = target.Get();
    if (!aimed) {
        UpdateTarget();
        return;
    }
    const Vec3 site = Position();
    const Vec3 towards = aimed->Position() - site;
    // Only the near limit is checked here; a target that walks beyond Range is held until the next
    // UpdateTarget.
    if (glm::length(towards) < option->MinDistanceForShoot) {
        target.Reset();
        UpdateTarget();
        return;
    }
    SceneObject* turning = option->RotatedObject.Get();
    // Without a turning part the turret neither aims nor fires.
    if (!turning) return;
    const Platform::Quat desired = Platform::Math::LookRotation(towards, Platform::Math::UP);
    // Scaling by the frame time keeps the turning speed independent of the frame rate: TurnSpeed
    // 90 and a frame of 0.02 s allow a step of at most 1.8.
    const Platform::Quat step =
        Platform::Math::RotateTowards(turning->Rotation(), desired, DeltaTime() * option->TurnSpeed);
    // Only the yaw turns: the model stays level whatever the target's height.
    turning->SetRotation(Platform::Math::FromEuler(Vec3(0.0f, Platform::Math::ToEuler(step).y, 0.0f)));
    // fireCointdown holds a moment of game time, not a remaining time. The test comes after the
    // turn, so the turret keeps tracking its target between shots.
    if (GameTime() < fireCointdown) return;
    // desired includes the tilt towards the target's height while the model is level, so a height
    // difference counts in this angle as well as the yaw.
    if (Platform::Math::Angle(turning->Rotation(), desired) < FIRE_ANGLE) {
        // A FireRate of 4 puts the next shot 0.25 later at the earliest.
        fireCointdown = GameTime() + 1.0 / option->FireRate;
        Shoot();
    }
}

// Fires along the model's present heading rather than straight at the enemy: with a target 8 away,
// the aim point lies 8 ahead of the site.
void Construction::Shoot() {
    const ConstructionLevelOption* option = currentLevelOption.Get();
    if (!option) return;
    const SceneObject* aimed = target.Get();
    const SceneObject* turning = option->RotatedObject.Get();
    const Vec3 site = Position();
    const float reach = aimed ? Platform::Math::Distance(site, aimed->Position()) : distanceToTarget;
    // The aim point lies at the site's height, straight ahead of the turret, as far as the target.
    const Vec3 aimPoint = site + (turning ? turning->Forward() : Object().Forward()) * reach;
    // Without a spawn point no shot leaves, but the effect below still plays.
    if (const SceneObject* muzzle = option->BulletSpawnPoint.Get())
        FireShot(option->BulletTemplate, *muzzle, Object().Parent(), aimPoint);
    if (Platform::ParticleEffect* effect = option->ShootParticleSystem.Get()) {
        // Stopped first, so that a shot fired while the effect still runs starts it anew.
        if (effect->IsPlaying()) effect->Stop();
        effect->Play();
    }
}

// --- the character next to the site ---

void Construction::OnTriggerEnter(Platform::Collider& other) {
    if (deactivated || other.Object().Layer() != Constants::LayersIds::CHARACTER_ID) return;
    // Raised before entered changes, so a listener reading the flag still gets the old value.
    OnEnter.Raise();
    entered = true;
}

void Construction::OnTriggerExit(Platform::Collider& other) {
    if (deactivated || other.Object().Layer() != Constants::LayersIds::CHARACTER_ID) return;
    OnExit.Raise();
    entered = false;
}

// --- helpers ---

ConstructionLevelOption* Construction::LevelOptionAt(int index) const {
    // Null out of range lets callers pass level while it is -1, or level + 1 at the last level,
    // without a bounds check of their own.
    if (index < 0 || index >= LevelCount()) return nullptr;
    return currentConstructionTypeOptions.LevelOptions[static_cast<std::size_t>(index)].Get();
}

void Construction::PlayUpgradingParticles() const {
    // An effect already running is left alone, unlike in Shoot, where it is restarted.
    if (Platform::ParticleEffect* effect = upgradingParticleSystem.Get())
        if (!effect->IsPlaying()) effect->Play();
}

void Construction::SetInteractionRadius(float metres) const {
    if (Platform::SphereCollider* trigger = interactionTrigger.Get()) trigger->SetRadius(metres);
}

Platform::Tween Construction::TweenScale(SceneObject* object, float to, float seconds) const {
    // A missing object yields an empty tween, so callers can pass an unset indicator.
    return object ? Platform::Tweens::Scale(*object, Vec3(to), seconds) : Platform::Tween();
}

}  // namespace Gameplay
