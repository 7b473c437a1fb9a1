/*
 * Gathers the faults of a level in one pass and returns them as text, leaving the level unchanged.
 * A missing navigation mesh ends the pass at once, because the standing checks that follow sample
 * that mesh. After it come the soldier and then the zones in list order, each with its spawners
 * before its barriers. Absent soldiers, zones, spawners and barriers are passed over and are not
 * faults here.
 */
#include "flow/LevelCheck.h"

#include <cstdio>

#include "combat/Character.h"
#include "enemies/EnemySpawner.h"
#include "flow/Level.h"
#include "flow/Zone.h"
#include "platform/Navigation.h"
#include "platform/Scene.h"

namespace Gameplay {

namespace {

// Climbs to the root and puts each parent's name in front, so C under B under A gives "A/B/C".
std::string PathOf(const Platform::SceneObject& object) {
    std::string path = object.Name();
    for (const Platform::SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// The climb starts at `of` itself, so an object counts as its own ancestor; swapping the arguments
// would ask the opposite question.
bool IsSelfOrAncestor(const Platform::SceneObject& candidate, const Platform::SceneObject& of) {
    for (const Platform::SceneObject* p = &of; p; p = p->Parent())
        if (p == &candidate) return true;
    return false;
}

std::string Metres(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// "" when `object` stands on the mesh, else why not.
std::string OffMesh(const Platform::NavigationWorld& navigation, const Platform::SceneObject& object) {
    const Platform::Vec3 at = object.Position();
    Platform::Vec3 onMesh(0.0f);
    if (!navigation.SamplePosition(at, onMesh)) return "stands where no navigation mesh is near";
    // The distance is in three dimensions, so height counts: 2 m straight above the mesh is a
    // fault, while exactly 1.5 m still passes.
    const float off = glm::length(onMesh - at);
    if (off > MAX_OFF_MESH)
        return "stands " + Metres(off) + " m from the navigation mesh (at most " + Metres(MAX_OFF_MESH) + " m)";
    return "";
}

}  // namespace

std::vector<std::string> LevelPlayFaults(const Level& level) {
    std::vector<std::string> faults;
    const Platform::SceneObject& root = level.Object();
    const Platform::NavigationWorld& navigation = level.GetScene().Navigation();
    if (!navigation.HasMesh()) {
        faults.push_back("no navigation mesh could be built on " + PathOf(root) + ": nothing could walk");
        return faults;
    }
    const Character* soldier = level.Character();
    if (soldier)
        if (const std::string why = OffMesh(navigation, soldier->Object()); !why.empty())
            faults.push_back("the soldier " + PathOf(soldier->Object()) + " " + why);
    for (std::size_t z = 0; z < level.Zones().size(); ++z) {
        const Zone* zone = level.Zones()[z].Get();
        if (!zone) continue;
        // Numbers count from 1 and include skipped empty entries, so "zone 3" is always index 2 of
        // the list.
        const std::string name = "zone " + std::to_string(z + 1) + " (" + PathOf(zone->Object()) + ")";
        for (const auto& spawner : zone->EnemySpawners)
            if (spawner)
                if (const std::string why = OffMesh(navigation, spawner->Object()); !why.empty())
                    faults.push_back("the spawner " + PathOf(spawner->Object()) + " of " + name + " " + why);
        for (const auto& barrier : zone->BarriesOfZone) {
            if (!barrier) continue;
            // The level is tested first, and the `else` keeps a barrier that holds both level and
            // soldier to a single line.
            if (IsSelfOrAncestor(*barrier, root))
                faults.push_back(name + " names the level itself (" + PathOf(*barrier) + ") as a barrier to blow away");
            else if (soldier && IsSelfOrAncestor(*barrier, soldier->Object()))
                faults.push_back(name + " names the soldier (" + PathOf(*barrier) + ") as a barrier to blow away");
        }
    }
    return faults;
}

}  // namespace Gameplay
