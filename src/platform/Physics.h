#pragma once
// Collision world of a scene. (Filled in by the physics work.)

namespace Platform {

class Scene;

class Physics {
public:
    explicit Physics(Scene& scene) : scene(scene) {}
    /// One physics step of `dt` seconds: colliders follow their objects, trigger pairs are updated
    /// and their enter and exit callbacks run.
    void Step(float dt) {}

private:
    Scene& scene;
};

}  // namespace Platform
