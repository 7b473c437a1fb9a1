#pragma once
// The reward a kill shows: a few coins leap from the fallen body and fly to the HUD's coin
// counter in about 0.6 s, speeding up as they go, and the counter pops as each one lands. It
// learns of a kill the way the figures do, from a body's "Death" trigger, and finds the counter
// in the laid-out screen by its widget's name; it never reads a coin total or any other rule.
// All of it runs on game time, so a pause holds the coins where they are.
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/frontend/DrawList.h"

namespace Platform {
class Animator;
class Scene;
struct UiElement;
}  // namespace Platform

namespace App {

class CoinEffects {
public:
    /// The widget the coins fly to; it and everything below it pop when one lands.
    static constexpr std::string_view COUNTER = "Coins";
    static constexpr int COINS_PER_BODY = 5;
    /// Seconds one coin takes to reach the counter, and between two coins leaving.
    static constexpr float FLIGHT_SECONDS = 0.6f;
    static constexpr float STAGGER_SECONDS = 0.06f;
    /// Seconds the counter takes to swell and settle again after a coin lands, and how much
    /// bigger it is at its widest.
    static constexpr float POP_SECONDS = 0.18f;
    static constexpr float POP_GROWTH = 0.22f;

    /// Notes bodies that died since the last frame and forgets coins long landed; a new scene,
    /// or one whose clock went back (a level started again), forgets them all.
    void Update(Platform::Scene& scene);
    /// Appends the flying coins, seen through `camera` on a screen of `screen` pixels, heading
    /// for the counter among `elements`. Nothing when the counter is not shown.
    void AddCoins(const std::vector<Platform::UiElement>& elements, const CameraView& camera, const Vec2& screen,
                  std::vector<UiItem>& out) const;
    /// How much bigger than its own size the counter is drawn now: 1 at rest.
    float CounterScale() const;
    /// True for the counter's widget and the ones below it.
    static bool InCounter(const Platform::UiElement& e);

private:
    struct Kill {
        const Platform::Animator* body;
        double start;
        Vec3 at;
        std::uint32_t seed;
    };
    const Platform::Scene* scene = nullptr;
    double now = 0.0;
    std::vector<Kill> kills;
};

}  // namespace App
