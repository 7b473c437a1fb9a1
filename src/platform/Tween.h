#pragma once
// Tweens and sequences. (Filled in by the tween work; this is the agreed surface.)
//
//   enum class Ease { Linear, InBounce, InCirc, OutQuad };   // OutQuad is the project default
//   class Tween    { Tween& SetEase(Ease); Tween& OnComplete(std::function<void()>);
//                    bool IsActive() const; void Kill(); };
//   class Sequence { Sequence& Append(Tween); Sequence& Join(Tween);
//                    Sequence& OnComplete(std::function<void()>); bool IsActive() const; void Kill(); };
//   namespace Tweens {
//     Tween Move(SceneObject& target, const Vec3& worldEnd, float seconds);
//     Tween LocalMove(SceneObject& target, const Vec3& localEnd, float seconds);
//     Tween Scale(SceneObject& target, const Vec3& localEnd, float seconds);
//     Tween Rotate(SceneObject& target, const Quat& worldEnd, float seconds);
//     Tween LookAt(SceneObject& target, const Vec3& worldPoint, float seconds);  // about the vertical axis
//     Tween Float(Scene& scene, const Lifetime& target, std::function<float()> get,
//                 std::function<void(float)> set, float end, float seconds);
//     Sequence NewSequence(Scene& scene);
//   }

namespace Platform {

class TweenRunner {
public:
    /// Advances every running tween by `dt` seconds of game time.
    void Advance(float dt) {}
};

}  // namespace Platform
