#include "platform/Collider.h"

#include "platform/ColliderBody.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace Platform {

namespace {
// Only relative order matters, so one counter for every scene is enough and never needs a reset.
uint64_t g_nextCreationOrder = 0;
}  // namespace

Collider::Collider() : creationOrder(g_nextCreationOrder++) {}

Collider::~Collider() {
    // Normally OnDisable took it out already; this covers a collider freed while still filed.
    if (body && body->world) body->world->Remove(*this);
}

void Collider::OnEnable() { GetScene().GetPhysics().Add(*this); }

void Collider::OnDisable() {
    if (body && body->world) body->world->Remove(*this);
}

void Collider::ShapeChanged() {
    if (body && body->world) body->world->ShapeChanged(*this);
}

bool Collider::IsInWorld() const { return body && body->world; }

bool Collider::IsKinematic() const { return body && body->kinematic; }

}  // namespace Platform
