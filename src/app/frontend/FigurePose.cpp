#include "app/frontend/FigurePose.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Animator.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"

namespace App {

namespace {
constexpr float TAU = 6.2831853f;
constexpr float PI = 3.1415927f;
const Vec3 X_AXIS(1.0f, 0.0f, 0.0f);

// A body that moves further than this in one frame was placed, not walked: no steps for it.
constexpr float TELEPORT_METRES = 2.0f;
// The measured speed follows the true one over about this many seconds.
constexpr float SPEED_EASE_SECONDS = 0.1f;
// Below the first speed the limbs are at rest, above the second they walk in full.
constexpr float STAND_SPEED = 0.15f;
constexpr float WALK_SPEED = 0.6f;
// A dead body tips forward this far; a hit rocks it back this far and pushes it this much.
constexpr float FALL_DEGREES = 90.0f;
constexpr float HIT_TILT_DEGREES = -14.0f;
constexpr float HIT_PUSH_METRES = 0.12f;
// A swinging foot lifts this high at mid-swing, and a leg never sweeps past this sine.
constexpr float FOOT_LIFT_METRES = 0.08f;
constexpr float MAX_LEG_SINE = 0.9f;
// A winner hops this high, this often per second, and waves his raised arms this far.
constexpr float HOP_METRES = 0.16f;
constexpr float HOP_RATE = 1.6f;
constexpr float WAVE_DEGREES = 12.0f;
// While aiming, an arm keeps this share of its walking swing.
constexpr float AIMING_SWING = 0.2f;

int Id(const char* name) { return Platform::Animator::StringToHash(name); }

// Seconds since the last firing of trigger `id`, or a negative number when it never fired.
double SinceFired(const Platform::Animator& animator, int id, double now) {
    const auto& fired = animator.FiredTriggers();
    for (auto it = fired.rbegin(); it != fired.rend(); ++it)
        if (it->id == id) return now - it->time;
    return -1.0;
}

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Fraction(float x) { return x - std::floor(x); }

bool HasPose(const Platform::Material& m) {
    for (const char* name : {FigurePoser::LEG, FigurePoser::SWING, FigurePoser::BOB, FigurePoser::LUNGE,
                             FigurePoser::AIM, FigurePoser::CHEER, FigurePoser::RECOIL})
        if (m.GetFloat(name) != 0.0f) return true;
    if (m.GetFloat(FigurePoser::GROW) > 0.0f) return true;
    return false;
}

// The muzzle flash a recoiling part answers to: below the part, else below its parent.
const Platform::ParticleEffect* FlashFor(const Platform::SceneObject& part) {
    if (const auto* own = part.GetComponentInChildren<Platform::ParticleEffect>()) return own;
    return part.Parent() ? part.Parent()->GetComponentInChildren<Platform::ParticleEffect>() : nullptr;
}
}  // namespace

void FigurePoser::BeginFrame(Platform::Scene& scene) {
    const double time = scene.GetTime().time;
    const float dt = static_cast<float>(time - now);
    now = time;
    ++frame;
    cache.clear();
    for (const Platform::Animator* animator : scene.FindObjectsOfType<Platform::Animator>()) {
        const Vec3 p = animator->Object().Position();
        auto [it, fresh] = motions.try_emplace(animator);
        Motion& m = it->second;
        if (fresh) m.lastPosition = p;
        const float step = glm::length(Vec3(p.x - m.lastPosition.x, 0.0f, p.z - m.lastPosition.z));
        m.lastPosition = p;
        m.seenFrame = frame;
        if (step > TELEPORT_METRES || dt <= 0.0f) continue;
        m.distance += step;
        m.speed += (step / dt - m.speed) * std::min(1.0f, dt / SPEED_EASE_SECONDS);
    }
    for (auto it = motions.begin(); it != motions.end();)
        it = it->second.seenFrame == frame ? std::next(it) : motions.erase(it);
    // A part not drawn last frame grows in afresh when it shows again.
    for (auto it = appearances.begin(); it != appearances.end();)
        it = it->second.seenFrame + 1 >= frame ? std::next(it) : appearances.erase(it);
}

float FigurePoser::Growth(const Platform::SceneObject& part, float seconds) {
    auto [it, fresh] = appearances.try_emplace(&part);
    if (fresh) it->second.since = now;
    it->second.seenFrame = frame;
    const float t = std::clamp(static_cast<float>(now - it->second.since) / seconds, 0.0f, 1.0f);
    // Ease out with an overshoot of about a tenth, settling on 1.
    constexpr float BACK = 1.7f;
    const float u = t - 1.0f;
    return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
}

const Platform::Animator* FigurePoser::BodyOf(const Platform::SceneObject& object,
                                              const Platform::SceneObject*& body) const {
    for (const Platform::SceneObject* o = &object; o; o = o->Parent())
        if (const auto* a = o->GetComponent<Platform::Animator>()) {
            body = o;
            return a;
        }
    body = nullptr;
    return nullptr;
}

float FigurePoser::Walking(const Motion& motion) const {
    return Smooth((motion.speed - STAND_SPEED) / (WALK_SPEED - STAND_SPEED));
}

Mat4 FigurePoser::BodyPose(const Platform::Animator& animator) const {
    static const int DEATH = Id("Death"), HIT = Id("ReactionHit"), VICTORY = Id("Victory");
    Mat4 pose(1.0f);
    // Dead: the whole body tips forward about its feet and lies still.
    const double sinceDeath = SinceFired(animator, DEATH, now);
    if (sinceDeath >= 0.0) {
        const float t = Smooth(static_cast<float>(sinceDeath) / FALL_SECONDS);
        return glm::rotate(pose, glm::radians(FALL_DEGREES * t), X_AXIS);
    }
    // Hit: rocked back and pushed a little, then straight again.
    const double sinceHit = SinceFired(animator, HIT, now);
    if (sinceHit >= 0.0 && sinceHit < HIT_SECONDS) {
        const float k = std::sin(PI * static_cast<float>(sinceHit) / HIT_SECONDS);
        pose = glm::translate(pose, Vec3(0.0f, 0.0f, -HIT_PUSH_METRES * k));
        pose = glm::rotate(pose, glm::radians(HIT_TILT_DEGREES * k), X_AXIS);
    }
    // Won and standing: a happy hop.
    if (animator.GetBool(VICTORY)) {
        const auto m = motions.find(&animator);
        const float standing = 1.0f - (m != motions.end() ? Walking(m->second) : 0.0f);
        const float hop = HOP_METRES * std::abs(std::sin(PI * HOP_RATE * static_cast<float>(now))) * standing;
        pose = glm::translate(pose, Vec3(0.0f, hop, 0.0f));
    }
    return pose;
}

Mat4 FigurePoser::PartPose(const Platform::MeshRenderer& renderer, const Mat4& parentWorld) const {
    static const int ATTACK = Id("Attack"), VICTORY = Id("Victory");
    const Platform::Material& m = renderer.GetMaterial();
    const Platform::SceneObject& part = renderer.Object();
    Mat4 pose(1.0f);

    // A barrel kicks back when its flash fires, body or not.
    if (const float recoil = m.GetFloat(RECOIL); recoil != 0.0f)
        if (const Platform::ParticleEffect* flash = FlashFor(part); flash && flash->IsPlaying()) {
            const float t = flash->TimeSincePlay() / RECOIL_SECONDS;
            if (t < 1.0f) pose = glm::translate(pose, Vec3(0.0f, 0.0f, -recoil * (1.0f - t) * (1.0f - t)));
        }

    const Platform::SceneObject* body = nullptr;
    const Platform::Animator* animator = BodyOf(part, body);
    if (!animator || !body) return pose;
    const auto found = motions.find(animator);
    const Motion still{};
    const Motion& motion = found != motions.end() ? found->second : still;
    const float walking = Walking(motion);
    const float stride = std::max(m.GetFloat(STRIDE, DEFAULT_STRIDE), 0.1f);
    const float cycle = motion.distance / stride + m.GetFloat(SWING_PHASE);
    const bool aiming = animator->GetBool(ATTACK);
    const bool cheering = animator->GetBool(VICTORY);

    if (const float bob = m.GetFloat(BOB); bob != 0.0f)
        pose = glm::translate(pose, Vec3(0.0f, bob * std::abs(std::sin(TAU * cycle)) * walking, 0.0f));

    // A leg: through the first half of the cycle the foot goes back exactly as fast as the body
    // goes forward, so it stands still on the ground; through the second it swings ahead, lifted.
    if (m.GetFloat(LEG) != 0.0f && walking > 0.0f) {
        const Vec3 hip(parentWorld * Platform::Vec4(part.LocalPosition(), 1.0f));
        const float length = std::max(hip.y - body->Position().y, 0.1f);
        const float step = 0.5f * stride;  // the foot's travel in one stance
        const float u = Fraction(cycle);
        float ahead = 0.0f, lift = 0.0f;
        if (u < 0.5f) {
            ahead = 0.5f * step - 2.0f * step * u;
        } else {
            const float s = (u - 0.5f) * 2.0f;
            ahead = -0.5f * step + step * Smooth(s);
            lift = FOOT_LIFT_METRES * std::sin(PI * s);
        }
        const float sine = std::clamp(ahead / length, -MAX_LEG_SINE, MAX_LEG_SINE);
        pose = glm::translate(pose, Vec3(0.0f, lift * walking, 0.0f));
        pose = glm::rotate(pose, -std::asin(sine) * walking, X_AXIS);
    }

    // An arm: swings with the walk, less while it holds the aim, up high while cheering.
    if (const float swing = m.GetFloat(SWING); swing != 0.0f) {
        const float share = aiming ? AIMING_SWING : 1.0f;
        pose = glm::rotate(pose, glm::radians(swing * share * std::sin(TAU * cycle) * walking), X_AXIS);
    }
    if (const float aim = m.GetFloat(AIM); aim != 0.0f && aiming) pose = glm::rotate(pose, glm::radians(aim), X_AXIS);
    if (const float cheer = m.GetFloat(CHEER); cheer != 0.0f && cheering) {
        const float wave = WAVE_DEGREES * std::sin(TAU * HOP_RATE * static_cast<float>(now));
        pose = glm::rotate(pose, glm::radians((cheer + wave) * (1.0f - walking)), X_AXIS);
    }

    // An enemy's strike: a quick swing forward and back after the trigger.
    if (const float lunge = m.GetFloat(LUNGE); lunge != 0.0f) {
        static const int ATTACK_TRIGGER = Id("Attack");
        const double since = SinceFired(*animator, ATTACK_TRIGGER, now);
        if (since >= 0.0 && since < LUNGE_SECONDS)
            pose = glm::rotate(pose, glm::radians(lunge * std::sin(PI * static_cast<float>(since) / LUNGE_SECONDS)),
                               X_AXIS);
    }
    return pose;
}

const FigurePoser::Posed& FigurePoser::PosedOf(const Platform::SceneObject& object) {
    if (const auto it = cache.find(&object); it != cache.end()) return it->second;
    const Platform::SceneObject* parent = object.Parent();
    Posed above{Mat4(1.0f), false};
    if (parent) above = PosedOf(*parent);
    const Mat4 own = object.LocalToWorld();
    // Where the object would be under its parent's pose: the parent's posed world times the
    // object's place in its parent.
    Mat4 world = above.posed ? above.world * glm::inverse(parent->LocalToWorld()) * own : own;
    bool posed = above.posed;
    if (const auto* animator = object.GetComponent<Platform::Animator>()) {
        world = world * BodyPose(*animator);
        posed = true;
    }
    if (const auto* renderer = object.GetComponent<Platform::MeshRenderer>(); renderer && HasPose(renderer->GetMaterial())) {
        const Mat4 parentWorld = above.posed ? above.world : (parent ? parent->LocalToWorld() : Mat4(1.0f));
        world = world * PartPose(*renderer, parentWorld);
        if (const float grow = renderer->GetMaterial().GetFloat(GROW); grow > 0.0f)
            world = glm::scale(world, Vec3(std::max(Growth(object, grow), 0.0f)));
        posed = true;
    }
    return cache.emplace(&object, Posed{world, posed}).first->second;
}

Mat4 FigurePoser::World(const Platform::SceneObject& object) { return PosedOf(object).world; }

FigurePoser::Shade FigurePoser::ShadeOf(const Platform::MeshRenderer& renderer) {
    static const int DEATH = Id("Death"), HIT = Id("ReactionHit");
    Shade shade;
    const Platform::SceneObject* body = nullptr;
    const Platform::Animator* animator = BodyOf(renderer.Object(), body);
    if (!animator) return shade;
    const double sinceHit = SinceFired(*animator, HIT, now);
    if (sinceHit >= 0.0 && sinceHit < FLASH_SECONDS) shade.flash = 1.0f;
    const double sinceDeath = SinceFired(*animator, DEATH, now);
    if (sinceDeath >= 0.0) {
        shade.flash = 0.0f;
        shade.opacity = 1.0f - Smooth((static_cast<float>(sinceDeath) - FADE_START) / (FADE_END - FADE_START));
    }
    return shade;
}

}  // namespace App
