#pragma once
// An agent that walks its object over the scene's navigation mesh. The crowd of the scene's
// NavigationWorld moves every enabled agent once a frame; the agent's object follows it (height
// from the mesh) and turns toward its velocity about the vertical axis. Disabling the component
// (or deactivating or destroying its object) takes the agent out of the crowd: it stands and
// forgets its destination.
#include "platform/Component.h"

namespace Platform {

class NavigationWorld;
template <class C>
class TypeBuilder;

class NavAgent : public Component {
public:
    /// Top speed in metres per second. At 0 the agent brakes at its acceleration and stands.
    float Speed() const { return speed; }
    void SetSpeed(float value);
    /// Turn rate toward the walking direction, degrees per second.
    float AngularSpeed() const { return angularSpeed; }
    void SetAngularSpeed(float value) { angularSpeed = value > 0.0f ? value : 0.0f; }
    /// Largest change of velocity, metres per second squared (speeding up and braking alike).
    float Acceleration() const { return acceleration; }
    void SetAcceleration(float value);
    /// Radius in metres the agent keeps from other agents.
    float Radius() const { return radius; }
    void SetRadius(float value);
    /// Height in metres, for telling agents on different floors apart.
    float Height() const { return height; }
    void SetHeight(float value);
    /// Metres short of the destination at which the agent has arrived and stops.
    float StoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float value) { stoppingDistance = value > 0.0f ? value : 0.0f; }

    /// The point last accepted by SetDestination (world, metres).
    const Vec3& Destination() const { return destination; }
    /// Sends the agent toward the mesh point nearest `target`. False, and nothing changes, when the
    /// mesh has no point near it or the agent is disabled; with no mesh yet the point is kept for
    /// when one is built and the answer is false as well.
    bool SetDestination(const Vec3& target);
    /// Forgets the destination; the agent brakes and stands.
    void ResetPath();
    /// True while the agent walks (or has arrived) on the mesh toward an accepted destination.
    bool HasPath() const;
    /// Metres left along the path to the destination; 0 without a path.
    float RemainingDistance() const;
    /// Current velocity in metres per second; zero when the agent is not on a mesh.
    Vec3 Velocity() const;
    /// True when the agent stands in the crowd on a mesh.
    bool IsOnNavMesh() const { return crowdIndex >= 0; }
    /// Moves the agent (and its object) to the mesh point nearest `position`, keeping its destination.
    /// False and ignored when the mesh has no point near it; with no mesh the object moves and the
    /// answer is false.
    bool Warp(const Vec3& position);

    ~NavAgent() override;

    /// Authored fields: speed, angularSpeed, acceleration, radius, height, stoppingDistance.
    static void Describe(TypeBuilder<NavAgent>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    NavigationWorld& World() const;

    // The world's walks over its agents read the fields up to placedLocalRotation every frame:
    // they lie together, next to the component's own, so that an agent costs the walks few reads
    // of memory.
    int crowdIndex = -1;  // slot in the crowd; -1 while not in it (kept by the NavigationWorld)
    bool hasDestination = false;
    bool paramsDirty = false;  // size or acceleration changed since the crowd last had them
    bool headingKnown = false;
    float speed = 3.5f;
    float stoppingDistance = 0.0f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    // Kept by the NavigationWorld.
    float crowdSpeed = -1.0f;  // top speed last handed to the crowd
    float heading = 0.0f;      // degrees, as last written
    Vec3 placedLocal{0.0f};    // local position the world last wrote, to notice outside moves
    Vec3 stepFrom{0.0f};       // crowd position (mesh height) at the start of the last crowd step
    Quat placedLocalRotation = Math::Identity();  // likewise for the turn
    int registryIndex = -1;    // place in the world's list of enabled agents

    float radius = 0.5f;
    float height = 2.0f;
    Vec3 destination{0.0f};
};

}  // namespace Platform
