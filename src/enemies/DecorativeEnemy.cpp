#include "enemies/DecorativeEnemy.h"

#include "platform/Animator.h"
#include "platform/KinematicBody.h"
#include "platform/Tween.h"

namespace Gameplay {

void DecorativeEnemy::Describe(Platform::TypeBuilder<DecorativeEnemy>& t) {
    t.Field("animator", &DecorativeEnemy::animator);
    t.Field("rigidbody", &DecorativeEnemy::rigidbody);
    t.Field("graphicContainer", &DecorativeEnemy::graphicContainer);
    t.Field("graphic", &DecorativeEnemy::graphic);
    t.Field("speed", &DecorativeEnemy::speed);
}

void DecorativeEnemy::Start() {
    animMovementParameterId = Platform::Animator::StringToHash("Movement");
    Platform::Tweens::Scale(Object(), Platform::Vec3(1.0f), GROW_SECONDS);
}

void DecorativeEnemy::Setup(float value) { speed = value; }

void DecorativeEnemy::SetAnimator(Platform::Animator* value) { animator = value; }

void DecorativeEnemy::Move(const std::vector<Platform::Ref<Platform::SceneObject>>& pathPoints) {
    // Moved by the tweens alone from now on; nothing in the world rotates it either.
    if (Platform::KinematicBody* body = rigidbody.Get()) body->SetEnabled(true);
    SetMovementAnimation(true);
    StartRoutine(Movement(pathPoints));
}

void DecorativeEnemy::SetMovementAnimation(bool value) {
    if (Platform::Animator* a = animator.Get()) a->SetBool(animMovementParameterId, value);
}

Platform::Routine DecorativeEnemy::Movement(std::vector<Platform::Ref<Platform::SceneObject>> pathPoints) {
    running = true;
    // Where the figure stands once the leg under way has ended. At the frame a leg's wait is
    // over its move tween has yet to write that end, so the next leg is measured from there:
    // otherwise every leg would come up one frame's run short.
    Platform::Vec3 legStart = Position();
    for (std::size_t i = 0; i + 1 < pathPoints.size(); ++i) {
        const Platform::SceneObject* a = pathPoints[i].Get();
        const Platform::SceneObject* b = pathPoints[i + 1].Get();
        // A point gone from the level, or a speed that would make a leg last forever: the run ends here.
        if (!a || !b || !(speed > 0.0f)) break;
        const Platform::Vec3 d = b->Position() - a->Position();
        const float seconds = glm::length(d) / speed;
        const Platform::Vec3 legEnd = legStart + d;
        Platform::Tweens::Move(Object(), legEnd, seconds).SetEase(Platform::Ease::Linear);
        Platform::Tweens::LookAt(Object(), Position() + d, TURN_SECONDS);
        co_await Platform::Wait(seconds);
        legStart = legEnd;
    }
    SetMovementAnimation(false);
    running = false;
}

}  // namespace Gameplay
