#pragma once
// Navigation of a scene: the crowd that moves the agents. (Filled in by the navigation work.)

namespace Platform {

class Scene;

class NavigationWorld {
public:
    explicit NavigationWorld(Scene& scene) : scene(scene) {}
    /// Moves every enabled agent for `dt` seconds.
    void Update(float dt) {}

private:
    Scene& scene;
};

}  // namespace Platform
