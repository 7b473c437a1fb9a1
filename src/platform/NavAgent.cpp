/*
 * Connects an agent to its scene's NavigationWorld, which does the path finding and movement.
 * Enabling registers the agent and disabling unregisters it; path, velocity and warp calls pass
 * the agent on to the world, looked up through the scene on each call. The setters only change the
 * agent's own fields. Those for acceleration, radius and height also raise `paramsDirty`, marking
 * the crowd's values as out of date.
 */
#include "platform/NavAgent.h"

#include "platform/TypeBuilder.h"

#include "platform/Navigation.h"
#include "platform/Scene.h"

namespace Platform {

namespace {
// NaN fails the comparison and so becomes zero too.
float NotNegative(float value) { return value > 0.0f ? value : 0.0f; }
}  // namespace

NavAgent::~NavAgent() {
    // OnDisable normally did this already; never leave the world holding a dead agent.
    if (registryIndex >= 0) World().Unregister(*this);
}

NavigationWorld& NavAgent::World() const { return GetScene().Navigation(); }

void NavAgent::OnEnable() { World().Register(*this); }

void NavAgent::OnDisable() {
    // A disabled agent stands where it is and forgets its errand.
    World().Unregister(*this);
    // Only the flag is cleared: Destination() still returns the last point.
    hasDestination = false;
}

// Does not raise `paramsDirty`: speed is tracked apart from it, with `crowdSpeed` holding the
// value the crowd last received.
void NavAgent::SetSpeed(float value) { speed = NotNegative(value); }

void NavAgent::SetAcceleration(float value) {
    acceleration = NotNegative(value);
    paramsDirty = true;
}

void NavAgent::SetRadius(float value) {
    radius = NotNegative(value);
    paramsDirty = true;
}

void NavAgent::SetHeight(float value) {
    height = NotNegative(value);
    paramsDirty = true;
}

bool NavAgent::SetDestination(const Vec3& target) { return World().RequestDestination(*this, target); }

void NavAgent::ResetPath() { World().ResetPath(*this); }

bool NavAgent::HasPath() const { return World().HasPath(*this); }

float NavAgent::RemainingDistance() const { return World().RemainingDistance(*this); }

Vec3 NavAgent::Velocity() const { return World().Velocity(*this); }

bool NavAgent::Warp(const Vec3& position) { return World().Warp(*this, position); }

void NavAgent::Describe(TypeBuilder<NavAgent>& t) {
    t.Field("speed", &NavAgent::speed);
    t.Field("angularSpeed", &NavAgent::angularSpeed);
    t.Field("acceleration", &NavAgent::acceleration);
    t.Field("radius", &NavAgent::radius);
    t.Field("height", &NavAgent::height);
    t.Field("stoppingDistance", &NavAgent::stoppingDistance);
    t.Limit([](const NavAgent& a, DataIssues& issues) {
        // The setters clamp these at zero; a file saying otherwise is a slip.
        for (const auto& [path, value] : {std::pair{"/speed", a.speed}, std::pair{"/angularSpeed", a.angularSpeed},
                                          std::pair{"/acceleration", a.acceleration},
                                          std::pair{"/stoppingDistance", a.stoppingDistance}})
            if (!(value >= 0.0f)) issues.Fail(path, "zero or more is expected");
        // Stricter than SetRadius and SetHeight, which accept zero. Written as a negated
        // comparison, the test refuses NaN as well.
        if (!(a.radius > 0.0f)) issues.Fail("/radius", "a radius above zero metres is expected");
        if (!(a.height > 0.0f)) issues.Fail("/height", "a height above zero metres is expected");
    });
}

}  // namespace Platform
