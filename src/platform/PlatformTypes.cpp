#include "platform/PlatformTypes.h"

#include "platform/Collider.h"

namespace Platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.AddComponent<SphereCollider>("SphereCollider");
    registry.AddComponent<BoxCollider>("BoxCollider");
    registry.AddComponent<CapsuleCollider>("CapsuleCollider");
}

}  // namespace Platform
