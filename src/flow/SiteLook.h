#pragma once
// How a turret site's pad reads at a glance: while the site can be built (its zone is the one
// being played and it is neither built, being built nor given up) the pad pulses softly between
// its authored colour and a brighter one; while it cannot (a later zone's site, or one left over
// when its zone ended), the pad is dimmed; under a built turret it keeps its authored colour.
// It only colours the pad: what a site does is the Construction's business.
#include "platform/Component.h"
#include "platform/MeshRenderer.h"
#include "platform/Ref.h"

namespace Platform {
template <class C>
class TypeBuilder;
}

namespace Gameplay {

class Construction;
class Level;

class SiteLook : public Platform::Component {
public:
    enum class State { Live, Dimmed, Built };

    /// Seconds of one pulse of a live pad, and how much brighter it gets at the top of it.
    static constexpr float PULSE_SECONDS = 1.4f;
    static constexpr float PULSE_BRIGHTENING = 0.35f;
    /// A dimmed pad's colour: the authored one this much towards its own grey, then darkened.
    static constexpr float DIMMED_GREY = 0.7f;
    static constexpr float DIMMED_BRIGHTNESS = 0.55f;

    /// Authored fields: pad (the renderer it colours); the site is the Construction on this object.
    static void Describe(Platform::TypeBuilder<SiteLook>& t);

    State CurrentState() const { return state; }
    /// The pad's colour in `state` at game time `time`, from its authored colour.
    static Platform::Color PadColor(const Platform::Color& authored, State state, double time);
    /// Links, for sites built in code.
    void SetPad(Platform::MeshRenderer* value) { pad = Platform::Ref<Platform::MeshRenderer>(value); }

protected:
    void Start() override;
    void Update() override;

private:
    State Read() const;

    Platform::Ref<Platform::MeshRenderer> pad;
    Platform::Ref<Construction> site;
    Platform::Ref<Level> level;
    Platform::Color authored;
    State state = State::Dimmed;
};

}  // namespace Gameplay
