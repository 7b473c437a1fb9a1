#pragma once
// The air a level is seen through: the sky's colour behind everything, and the haze far things
// fade into. A level carries one; the drawer takes the first active one in the scene.
#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

template <class C>
class TypeBuilder;

class Atmosphere : public Component {
public:
    const Color& SkyColor() const { return skyColor; }
    void SetSkyColor(const Color& value) { skyColor = value; }
    const Color& FogColor() const { return fogColor; }
    void SetFogColor(const Color& value) { fogColor = value; }
    /// Metres from the eye where the haze begins and where it is thickest.
    float FogStart() const { return fogStart; }
    float FogEnd() const { return fogEnd; }
    /// How much of a far thing's colour the haze takes at its thickest, 0..1.
    float FogDensity() const { return fogDensity; }

    /// Authored fields: skyColor, fogColor, fogStart, fogEnd, fogDensity.
    static void Describe(TypeBuilder<Atmosphere>& t);

private:
    Color skyColor{0.55f, 0.72f, 0.86f, 1.0f};
    Color fogColor{0.55f, 0.72f, 0.86f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
    float fogDensity = 0.6f;
};

}  // namespace Platform
