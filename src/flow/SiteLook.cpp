/*
 * Picks one of three looks for a turret site on each update and writes the matching colour to the
 * pad's material. Start finds the links and remembers the pad's colour before the first write;
 * Update then takes the state from Read and the colour from PadColor. Each colour is worked out
 * from the remembered one, so changes never pile up from frame to frame.
 */
#include "flow/SiteLook.h"

#include <algorithm>
#include <cmath>

#include "flow/Level.h"
#include "platform/Material.h"
#include "platform/SceneObject.h"
#include "platform/TypeBuilder.h"
#include "turrets/Construction.h"

namespace Gameplay {

void SiteLook::Describe(Platform::TypeBuilder<SiteLook>& t) { t.Field("pad", &SiteLook::pad); }

void SiteLook::Start() {
    site = Platform::Ref<Construction>(Object().GetComponent<Construction>());
    // Climbs from the parent and stops at the first ancestor that has a Level; with none found, an
    // unbuilt site stays Dimmed.
    for (Platform::SceneObject* o = Object().Parent(); o && !level; o = o->Parent())
        level = Platform::Ref<Level>(o->GetComponent<Level>());
    if (pad) authored = pad->GetMaterial().MainColor();
    Update();
}

SiteLook::State SiteLook::Read() const {
    const Construction* s = site.Get();
    if (!s) return State::Dimmed;
    // Tested before Deactivated, so a turret that stands keeps its authored colour whatever else
    // holds.
    if (s->Activated() || s->Upgrading()) return State::Built;
    if (s->Deactivated() || !level) return State::Dimmed;
    const auto& current = level->Constructions();
    const bool inPlay = std::any_of(current.begin(), current.end(), [s](const auto& c) { return c.Get() == s; });
    return inPlay ? State::Live : State::Dimmed;
}

Platform::Color SiteLook::PadColor(const Platform::Color& c, State state, double time) {
    switch (state) {
        case State::Built: return c;
        case State::Dimmed: {
            const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
            // Pure red has grey 0.3, so its red channel becomes (1 - 0.7 * 0.7) * 0.55, about
            // 0.28.
            const auto dim = [grey](float v) { return (v + (grey - v) * DIMMED_GREY) * DIMMED_BRIGHTNESS; };
            return {dim(c.r), dim(c.g), dim(c.b), c.a};
        }
        case State::Live: {
            // 0 at the start of a pulse, 1 at its middle: a soft rise and fall.
            const double phase = std::fmod(time, static_cast<double>(PULSE_SECONDS)) / PULSE_SECONDS;
            const float up = static_cast<float>(0.5 - 0.5 * std::cos(phase * 2.0 * 3.14159265358979));
            // Moves a part of the way to white: at the peak, 0.6 gains 0.4 * 0.35 and becomes
            // 0.74.
            const auto lift = [up](float v) { return std::min(1.0f, v + (1.0f - v) * PULSE_BRIGHTENING * up); };
            return {lift(c.r), lift(c.g), lift(c.b), c.a};
        }
    }
    return c;
}

void SiteLook::Update() {
    state = Read();
    if (Platform::MeshRenderer* renderer = pad.Get())
        renderer->GetMaterial().SetColor(Platform::Material::MAIN_COLOR, PadColor(authored, state, GameTime()));
}

}  // namespace Gameplay
