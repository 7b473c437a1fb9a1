/*
 * Turns explosions into drawable shapes and a camera shake, with no simulation stepped from frame
 * to frame. Update scans the scene for playing Explosion effects and records each new one as a
 * blast with its start, place, size and seed. AddShapes and Shake then work out the picture purely
 * from a blast's age and seed, so they change nothing and give the same result for the same
 * moment. Update has to run first in a frame, since both read the clock it stores.
 */
#include "app/frontend/ExplosionEffects.h"
#include "app/frontend/EffectHash.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Math.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"

namespace App {

namespace {
using Platform::Math::PI;
// Metres at scale 1: the fireball's widest, the scorch mark's width, how high smoke climbs.
constexpr float FIREBALL_METRES = 2.2f;
constexpr float SCORCH_METRES = 3.4f;
constexpr float SMOKE_RISE_METRES = 2.6f;
// The blast's centre sits this far above the ground the scorch mark lies on.
constexpr float CENTRE_HEIGHT = 0.5f;
constexpr int SMOKE_PUFFS = 7;
// The hash indices for debris are spaced 100 apart, and those for smoke 50, so a count above its
// spacing would make two properties share random values.
constexpr int DEBRIS_CHUNKS = 10;
constexpr float GRAVITY = 9.8f;
// Two effects' starts closer than this are one explosion seen on two frames.
constexpr double SAME_START = 1e-3;
// The shake's wobbles per second, on each axis a little apart so it never reads as a line.
constexpr float SHAKE_RATE = 31.0f;

const Color FIRE_HOT{1.0f, 0.93f, 0.55f, 1.0f};
const Color FIRE_DEEP{1.0f, 0.45f, 0.12f, 1.0f};
const Color SMOKE{0.33f, 0.32f, 0.33f, 1.0f};
const Color SCORCH{0.09f, 0.08f, 0.07f, 1.0f};
const Color DEBRIS[] = {{0.85f, 0.16f, 0.12f, 1.0f}, {0.95f, 0.82f, 0.24f, 1.0f}, {0.17f, 0.18f, 0.2f, 1.0f}};

// Does not clamp `t`, so the caller keeps it in 0..1.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// `size` multiplies the unit shape, so it is metres for a sphere but half the height for a
// cylinder, which is 2 tall.
ShapeItem Shape(ShapeKind kind, const Vec3& at, const Vec3& size, const Color& color) {
    ShapeItem s;
    s.kind = kind;
    s.model = glm::scale(glm::translate(Mat4(1.0f), at), size);
    s.color = color;
    return s;
}
}  // namespace

void ExplosionEffects::Update(Platform::Scene& current) {
    const double time = current.GetTime().time;
    // Must come before the two members are overwritten, as it compares against last frame's scene
    // and clock.
    if (&current != scene || time < now) blasts.clear();
    scene = &current;
    now = time;
    paused = current.TimeScale() <= 0.0f;
    // The scorch mark outlasts the rest, so its lifetime decides when a blast can go; the last
    // smoke puff ends at 0.38 + 1.2 = 1.58 s.
    blasts.erase(std::remove_if(blasts.begin(), blasts.end(),
                                [&](const Blast& b) { return now - b.start > SCORCH_SECONDS; }),
                 blasts.end());
    for (const Platform::ParticleEffect* e : current.FindObjectsOfType<Platform::ParticleEffect>()) {
        if (e->Look() != Platform::ParticleLook::Explosion || !e->IsPlaying()) continue;
        // The start is worked out anew each frame and may differ by rounding, hence the tolerance
        // below. An effect played again gets a later start and counts as a new blast.
        const double start = now - e->TimeSincePlay();
        const bool known = std::any_of(blasts.begin(), blasts.end(), [&](const Blast& b) {
            return b.effect == e && std::abs(b.start - start) < SAME_START;
        });
        if (known) continue;
        // A mirrored object has a negative scale, so the sign is dropped before the largest axis
        // is taken.
        const Vec3 scale = glm::abs(e->Object().LossyScale());
        const Vec3 at = e->Object().Position();
        // The seed comes from the place alone: x = 1, z = 2 gives 359 before the multiplication,
        // which wraps harmlessly in unsigned arithmetic.
        const auto seed = static_cast<std::uint32_t>(std::lround(at.x * 97.0f + at.z * 131.0f)) * 2654435761u;
        blasts.push_back({e, start, at, std::max({scale.x, scale.y, scale.z}), seed});
    }
}

void ExplosionEffects::AddShapes(std::vector<ShapeItem>& out) const {
    for (const Blast& b : blasts) {
        const float age = static_cast<float>(now - b.start);
        if (age < 0.0f) continue;
        const Vec3 ground(b.at.x, b.at.y - CENTRE_HEIGHT * b.scale, b.at.z);

        // The scorch mark: dark at once, holding half its time, then fading.
        const float scorchFade = std::clamp(2.0f - 2.0f * age / SCORCH_SECONDS, 0.0f, 1.0f);
        // At half height 0.005 the disc spans 0.01 to 0.02 m above the ground, clear of its
        // surface. Its fade factor is 1 until 3 s, 0.5 at 4.5 s and 0 at 6 s.
        ShapeItem scorch = Shape(ShapeKind::Cylinder, ground + Vec3(0.0f, 0.015f, 0.0f),
                                 Vec3(SCORCH_METRES * b.scale, 0.005f, SCORCH_METRES * b.scale), SCORCH);
        scorch.color.a = 0.75f * scorchFade;
        scorch.castsShadow = false;
        if (scorch.color.a > 0.0f) out.push_back(scorch);

        // The fireball: swells fast, then cools from yellow to deep orange and thins out.
        const float fireDone = FIREBALL_SECONDS * 2.4f;
        if (age < fireDone) {
            // Cubic ease-out: halfway through the swelling, at 0.125 s, `grow` is already 0.875.
            const float grow = 1.0f - std::pow(1.0f - std::min(age / FIREBALL_SECONDS, 1.0f), 3.0f);
            const float cool = std::clamp(age / fireDone, 0.0f, 1.0f);
            Color c = Mix(FIRE_HOT, FIRE_DEEP, cool);
            // Opacity holds at 0.95 until 0.25 s, then falls in a straight line to 0 at 0.6 s.
            c.a = age < FIREBALL_SECONDS ? 0.95f : 0.95f * (1.0f - (age - FIREBALL_SECONDS) / (fireDone - FIREBALL_SECONDS));
            const float d = FIREBALL_METRES * b.scale * (0.35f + 0.65f * grow);
            ShapeItem fire = Shape(ShapeKind::Sphere, b.at + Vec3(0.0f, 0.3f * grow, 0.0f), Vec3(d), c);
            fire.castsShadow = false;
            fire.glow = 1.0f;
            out.push_back(fire);
        }

        // Smoke: grey puffs that rise, spread and thin out.
        for (int i = 0; i < SMOKE_PUFFS; ++i) {
            const float delay = 0.08f + 0.05f * static_cast<float>(i);
            const float t = (age - delay) / SMOKE_SECONDS;
            if (t <= 0.0f || t >= 1.0f) continue;
            const float angle = 2.0f * PI * EffectHash(b.seed, i);
            const float spread = (0.4f + 0.8f * EffectHash(b.seed, i + 50)) * b.scale;
            // The climb slows with age: at t = 0.5 a puff has made 75% of its rise.
            const float rise = SMOKE_RISE_METRES * b.scale * (1.0f - (1.0f - t) * (1.0f - t));
            const Vec3 at = b.at + Vec3(std::cos(angle) * spread * t, 0.4f + rise, std::sin(angle) * spread * t);
            Color c = SMOKE;
            c.a = 0.7f * (1.0f - t);
            ShapeItem puff = Shape(ShapeKind::Sphere, at, Vec3((0.6f + 0.9f * t) * b.scale), c);
            puff.castsShadow = false;
            out.push_back(puff);
        }

        // Debris: chunks thrown up and out, falling back and tumbling until they settle.
        if (age < DEBRIS_SECONDS) {
            for (int i = 0; i < DEBRIS_CHUNKS; ++i) {
                // Each chunk gets its own 36 degree sector and a random angle within it, so debris
                // goes out on every side.
                const float angle = 2.0f * PI * (static_cast<float>(i) + EffectHash(b.seed, i + 100)) / DEBRIS_CHUNKS;
                const float out_ = (3.0f + 3.0f * EffectHash(b.seed, i + 200)) * b.scale;
                const float up = (4.0f + 3.5f * EffectHash(b.seed, i + 300)) * b.scale;
                Vec3 p = b.at + Vec3(std::cos(angle) * out_ * age, up * age - 0.5f * GRAVITY * age * age,
                                     std::sin(angle) * out_ * age);
                // Keeps a falling chunk from sinking into the ground.
                p.y = std::max(p.y, ground.y + 0.08f);
                const float edge = (0.14f + 0.16f * EffectHash(b.seed, i + 400)) * b.scale;
                ShapeItem chunk;
                chunk.kind = ShapeKind::RoundedBox;
                // The axis has y = 1 before normalizing, so it can't be a zero vector.
                chunk.model = glm::rotate(glm::translate(Mat4(1.0f), p), age * (8.0f + 6.0f * EffectHash(b.seed, i + 500)),
                                          glm::normalize(Vec3(EffectHash(b.seed, i + 600), 1.0f, EffectHash(b.seed, i + 700))));
                chunk.model = glm::scale(chunk.model, Vec3(edge, edge * 0.7f, edge));
                chunk.color = DEBRIS[i % 3];
                // Fades over the last 0.2 s only: at 0.7 s alpha is 0.5. Before that it stays 1
                // and the chunk is drawn solid.
                const float fade = (DEBRIS_SECONDS - age) / 0.2f;
                if (fade < 1.0f) chunk.color.a = std::max(fade, 0.0f);
                out.push_back(chunk);
            }
        }
    }
}

Vec3 ExplosionEffects::Shake() const {
    // The clock stands still in a pause, so without this the camera would stay stuck at an offset.
    if (paused) return Vec3(0.0f);
    Vec3 shake(0.0f);
    for (const Blast& b : blasts) {
        const float age = static_cast<float>(now - b.start);
        if (age < 0.0f || age >= SHAKE_SECONDS) continue;
        // Falls with the square of the time left: at 0.15 s a quarter remains, 0.0375 m at scale
        // 1. Overlapping blasts add up.
        const float k = SHAKE_METRES * b.scale * (1.0f - age / SHAKE_SECONDS) * (1.0f - age / SHAKE_SECONDS);
        shake += k * Vec3(std::sin(SHAKE_RATE * age * 2.0f * PI), std::sin(SHAKE_RATE * 1.3f * age * 2.0f * PI + 1.0f),
                          std::sin(SHAKE_RATE * 0.8f * age * 2.0f * PI + 2.0f));
    }
    return shake;
}

}  // namespace App
