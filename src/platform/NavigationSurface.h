#pragma once
// The navigation surface of a level: builds the scene's navigation mesh from the navigation
// sources under its object. The surface that built last owns the scene's mesh; the mesh goes when
// that surface is disabled or destroyed.
#include "platform/Component.h"
#include "platform/NavMesh.h"

namespace Platform {

class NavMeshGeometry;

class NavigationSurface : public Component {
public:
    /// Builds, at once, the navigation mesh from the solid geometry under this object that is
    /// marked as a navigation source, and replaces the previous mesh. Agents walk on. Once this
    /// surface has built the scene's mesh, a later build touches only what changed: shapes added
    /// since (small upright boxes and cylinders, such as a built turret) become obstacles, and the
    /// tiles under anything else that came, went or moved are rebuilt (NavMesh::Update).
    void BuildNavMesh();

    /// Radius in metres the mesh keeps from walls.
    float AgentRadius() const { return settings.agentRadius; }
    void SetAgentRadius(float value) { settings.agentRadius = value; }
    /// Head room in metres an agent needs.
    float AgentHeight() const { return settings.agentHeight; }
    void SetAgentHeight(float value) { settings.agentHeight = value; }
    /// Highest step in metres an agent walks up.
    float MaxClimb() const { return settings.maxClimb; }
    void SetMaxClimb(float value) { settings.maxClimb = value; }
    /// Steepest walkable slope in degrees.
    float MaxSlope() const { return settings.maxSlope; }
    void SetMaxSlope(float value) { settings.maxSlope = value; }
    /// Horizontal voxel size in metres: smaller is finer and slower to build.
    float CellSize() const { return settings.cellSize; }
    void SetCellSize(float value) { settings.cellSize = value; }
    /// Vertical voxel size in metres.
    float CellHeight() const { return settings.cellHeight; }
    void SetCellHeight(float value) { settings.cellHeight = value; }

    /// All of the above.
    const NavMeshSettings& Settings() const { return settings; }

    /// Gathers the triangles BuildNavMesh would rasterise (world, metres).
    NavMeshGeometry CollectGeometry() const;

    /// Authored fields: settings (a NavMeshSettings record).
    static void Describe(TypeBuilder<NavigationSurface>& t);

protected:
    void OnDisable() override;

private:
    NavMeshSettings settings;
};

}  // namespace Platform
