/*
 * Fills a type registry with the names by which data refers to the engine layer's enums, records
 * and components. Each call ties a C++ type, given as the template argument, to a string, and
 * nothing is found automatically: a type left out here stays unknown to a registry filled only by
 * this code. The one entry point runs the enums first, then the default layer, the records and the
 * components, and keeps no state of its own, so everything it does ends up in the registry passed
 * in.
 */
#include "platform/PlatformTypes.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Atmosphere.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/FollowCameraRig.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/KinematicBody.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/NavAgent.h"
#include "platform/NavMesh.h"
#include "platform/NavigationSource.h"
#include "platform/NavigationSurface.h"
#include "platform/PanelGroup.h"
#include "platform/ParticleEffect.h"
#include "platform/PhysicsSettings.h"
#include "platform/Text.h"
#include "platform/UiRect.h"

namespace Platform {

namespace {
// Each enumerator is paired with its name by hand. Reordering an enum therefore leaves its names
// as they are, but a new enumerator has no name for data until it is added to its table here.
void RegisterEnums(TypeRegistry& registry) {
    registry.AddEnum<MeshShape>("MeshShape", {{"Box", MeshShape::Box},
                                              {"Sphere", MeshShape::Sphere},
                                              {"Capsule", MeshShape::Capsule},
                                              {"Cylinder", MeshShape::Cylinder},
                                              {"Plane", MeshShape::Plane},
                                              {"RoundedBox", MeshShape::RoundedBox},
                                              {"Cone", MeshShape::Cone}});
    // These strings are what data files write, so changing one breaks the data that uses the old
    // spelling even though the code still compiles.
    registry.AddEnum<ParticleLook>("ParticleLook",
                                   {{"Burst", ParticleLook::Burst},
                                    {"Ring", ParticleLook::Ring},
                                    {"Glow", ParticleLook::Glow},
                                    {"Explosion", ParticleLook::Explosion},
                                    {"Swirl", ParticleLook::Swirl}});
    registry.AddEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                {"Vertical", FillMethod::Vertical},
                                                {"Radial", FillMethod::Radial}});
    using A = TextAlignment;
    // The alias above only shortens this table; the names registered are the bare ones, such as
    // "TopLeft".
    registry.AddEnum<TextAlignment>("TextAlignment", {{"TopLeft", A::TopLeft},
                                                      {"Top", A::Top},
                                                      {"TopRight", A::TopRight},
                                                      {"Left", A::Left},
                                                      {"Center", A::Center},
                                                      {"Right", A::Right},
                                                      {"BottomLeft", A::BottomLeft},
                                                      {"Bottom", A::Bottom},
                                                      {"BottomRight", A::BottomRight}});
}
}  // namespace

// A new engine component needs its header included above and a line in the matching group below.
// The groups are for the reader only: each line registers one type by itself.
void RegisterPlatformTypes(TypeRegistry& registry) {
    RegisterEnums(registry);
    // The layer every object is on unless data says otherwise; the game names the others.
    registry.AddLayer("Default", static_cast<int>(Layer::Default));
    // Records are plain values nested in the fields of other types, not components placed on an
    // object by themselves.
    registry.AddRecord<MaterialColor>("MaterialColor");
    registry.AddRecord<MaterialFloat>("MaterialFloat");
    registry.AddRecord<Material>("Material");
    registry.AddRecord<NavMeshSettings>("NavMeshSettings");
    // The element type of the `layers` list that PhysicsSettings describes, so the two
    // registrations belong together.
    registry.AddRecord<LayerRule>("LayerRule");

    // Physics
    registry.AddComponent<SphereCollider>("SphereCollider");
    registry.AddComponent<BoxCollider>("BoxCollider");
    registry.AddComponent<CapsuleCollider>("CapsuleCollider");
    registry.AddComponent<CharacterController>("CharacterController");
    registry.AddComponent<KinematicBody>("KinematicBody");
    // Its authored `layers` field is a list of the LayerRule record registered above.
    registry.AddComponent<PhysicsSettings>("PhysicsSettings");
    // Navigation
    registry.AddComponent<NavigationSurface>("NavigationSurface");
    registry.AddComponent<NavigationSource>("NavigationSource");
    registry.AddComponent<NavAgent>("NavAgent");
    // What is seen
    registry.AddComponent<MeshRenderer>("MeshRenderer");
    registry.AddComponent<ParticleEffect>("ParticleEffect");
    registry.AddComponent<Animator>("Animator");
    registry.AddComponent<Camera>("Camera");
    registry.AddComponent<Atmosphere>("Atmosphere");
    registry.AddComponent<FollowCameraRig>("FollowCameraRig");
    // What is heard
    registry.AddComponent<AudioSource>("AudioSource");
    // Screens and input
    registry.AddComponent<Canvas>("Canvas");
    registry.AddComponent<UiRect>("UiRect");
    registry.AddComponent<PanelGroup>("PanelGroup");
    registry.AddComponent<Image>("Image");
    registry.AddComponent<Text>("Text");
    registry.AddComponent<Joystick>("Joystick");
}

}  // namespace Platform
