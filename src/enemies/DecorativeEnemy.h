#pragma once
// A figure of the scenery crowd: it looks like an enemy but takes no part in the fight. It
// grows into view on its first frame, stands until its handler sends it along a path, and
// then repeats the path's legs from where it stands, so the crowd keeps its scatter.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/TypeBuilder.h"

namespace Platform {
class Animator;
class KinematicBody;
}  // namespace Platform

namespace Gameplay {

class DecorativeEnemy : public Platform::Component {
public:
    /// Seconds the figure takes to grow from its template scale to full size.
    static constexpr float GROW_SECONDS = 2.0f;
    /// Seconds each turn toward the next leg takes.
    static constexpr float TURN_SECONDS = 0.5f;

    /// Authored fields: animator, rigidbody, graphicContainer, graphic, speed.
    static void Describe(Platform::TypeBuilder<DecorativeEnemy>& t);

    /// Stores the running speed in metres per second.
    void Setup(float speed);
    /// Starts the run along `pathPoints` (their positions are read leg by leg, while running).
    void Move(const std::vector<Platform::Ref<Platform::SceneObject>>& pathPoints);

    /// The animator whose bool "Movement" shows the run; set from code where no data sets it.
    void SetAnimator(Platform::Animator* value);
    /// Running speed in metres per second.
    float Speed() const { return speed; }
    /// True while the run goes on.
    bool Running() const { return running; }

protected:
    void Start() override;

private:
    Platform::Routine Movement(std::vector<Platform::Ref<Platform::SceneObject>> pathPoints);
    void SetMovementAnimation(bool value);

    Platform::Ref<Platform::Animator> animator;
    Platform::Ref<Platform::KinematicBody> rigidbody;
    Platform::Ref<Platform::SceneObject> graphicContainer;
    Platform::Ref<Platform::SceneObject> graphic;
    float speed = 0.0f;
    int animMovementParameterId = 0;
    bool running = false;
};

}  // namespace Gameplay
