#include "app/frontend/CoinEffects.h"
#include "app/frontend/EffectHash.h"

#include <algorithm>
#include <cmath>

#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/UiLayout.h"

namespace App {

namespace {
// The coins leave from about a figure's chest, metres above its feet.
constexpr float CHEST_METRES = 1.1f;
// Pixels a coin is wide when it leaves and when it lands (reference pixels of the counter's canvas).
constexpr float COIN_START_PIXELS = 30.0f;
constexpr float COIN_END_PIXELS = 20.0f;
// Pixels a coin's path bows up and aside at its middle, so the coins fan out instead of queueing.
constexpr float ARC_PIXELS = 90.0f;
const Color GOLD{0.98f, 0.78f, 0.16f, 1.0f};
const Color GOLD_LIGHT{1.0f, 0.95f, 0.62f, 1.0f};

constexpr float TotalSeconds() {
    return CoinEffects::STAGGER_SECONDS * (CoinEffects::COINS_PER_BODY - 1) + CoinEffects::FLIGHT_SECONDS +
           CoinEffects::POP_SECONDS;
}

// Where a world point shows on the screen, pixels with y down; false behind the eye.
bool ToScreen(const CameraView& camera, const Vec2& screen, const Vec3& at, Vec2& pixel) {
    const glm::vec4 clip = camera.projection * camera.view * glm::vec4(at, 1.0f);
    if (clip.w <= 1e-4f) return false;
    pixel = {(clip.x / clip.w * 0.5f + 0.5f) * screen.x, (0.5f - clip.y / clip.w * 0.5f) * screen.y};
    return true;
}
}  // namespace

void CoinEffects::Update(Platform::Scene& current) {
    static const int DEATH = Platform::Animator::StringToHash("Death");
    const double time = current.GetTime().time;
    if (&current != scene || time < now) kills.clear();
    scene = &current;
    now = time;
    std::erase_if(kills, [&](const Kill& k) { return now - k.start > TotalSeconds(); });
    for (const Platform::Animator* a : current.FindObjectsOfType<Platform::Animator>()) {
        for (const Platform::Animator::FiredTrigger& f : a->FiredTriggers()) {
            if (f.id != DEATH || now - f.time > TotalSeconds() || f.time > now) continue;
            const bool known = std::any_of(kills.begin(), kills.end(),
                                           [&](const Kill& k) { return k.body == a && k.start == f.time; });
            if (known) continue;
            const Vec3 feet = a->Object().Position();
            const auto seed = static_cast<std::uint32_t>(std::lround(feet.x * 97.0f + feet.z * 131.0f)) * 2654435761u;
            kills.push_back({a, f.time, feet + Vec3(0.0f, CHEST_METRES, 0.0f), seed});
        }
    }
}

bool CoinEffects::InCounter(const Platform::UiElement& e) {
    for (const Platform::SceneObject* o = e.object; o; o = o->Parent())
        if (o->Name() == COUNTER) return true;
    return false;
}

void CoinEffects::AddCoins(const std::vector<Platform::UiElement>& elements, const CameraView& camera,
                           const Vec2& screen, std::vector<UiItem>& out) const {
    if (kills.empty()) return;
    const auto counter = std::find_if(elements.begin(), elements.end(), [](const Platform::UiElement& e) {
        return e.object && e.object->Name() == COUNTER && e.opacity > 0.0f;
    });
    if (counter == elements.end()) return;
    // The coins land on the counter's icon end: a little in from its left edge, halfway down.
    const Vec2 target(counter->rect.x + 0.15f * counter->rect.width, counter->rect.y + 0.5f * counter->rect.height);
    for (const Kill& k : kills) {
        Vec2 from;
        if (!ToScreen(camera, screen, k.at, from)) continue;
        for (int i = 0; i < COINS_PER_BODY; ++i) {
            const float t = (static_cast<float>(now - k.start) - STAGGER_SECONDS * static_cast<float>(i)) / FLIGHT_SECONDS;
            if (t < 0.0f || t >= 1.0f) continue;
            // Easing in: slow off the body, fastest as it reaches the counter.
            const float e = t * t;
            const Vec2 line = from + (target - from) * e;
            const Vec2 span = target - from;
            const float len = std::max(glm::length(span), 1.0f);
            const Vec2 side(-span.y / len, span.x / len);
            const float bow = ARC_PIXELS * counter->scale * (EffectHash(k.seed, i) * 2.0f - 1.0f) * std::sin(3.14159265f * e);
            const Vec2 at = line + side * bow - Vec2(0.0f, 0.5f * ARC_PIXELS * counter->scale * std::sin(3.14159265f * e));
            const float d = (COIN_START_PIXELS + (COIN_END_PIXELS - COIN_START_PIXELS) * e) * counter->scale;
            UiItem coin;
            coin.rect = {at.x - 0.5f * d, at.y - 0.5f * d, d, d};
            coin.cornerRadius = 0.5f * d;
            coin.color = GOLD;
            out.push_back(coin);
            UiItem glint = coin;
            const float g = 0.4f * d;
            glint.rect = {at.x - 0.3f * d, at.y - 0.3f * d, g, g};
            glint.cornerRadius = 0.5f * g;
            glint.color = GOLD_LIGHT;
            out.push_back(glint);
        }
    }
}

float CoinEffects::CounterScale() const {
    float pop = 0.0f;
    for (const Kill& k : kills)
        for (int i = 0; i < COINS_PER_BODY; ++i) {
            const float landed = static_cast<float>(now - k.start) - STAGGER_SECONDS * static_cast<float>(i) - FLIGHT_SECONDS;
            if (landed < 0.0f || landed >= POP_SECONDS) continue;
            pop = std::max(pop, std::sin(3.14159265f * landed / POP_SECONDS));
        }
    return 1.0f + POP_GROWTH * pop;
}

}  // namespace App
