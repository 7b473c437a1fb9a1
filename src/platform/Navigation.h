#pragma once
// Navigation of a scene: the one active mesh and the DetourCrowd that moves the agents on it.
#include <memory>
#include <vector>

#include "platform/CrowdOrder.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class dtCrowd;
struct dtCrowdAgent;
struct dtCrowdAgentParams;
class dtNavMesh;

namespace Platform {

class Scene;
class NavAgent;
class NavMesh;
class NavigationSurface;

class NavigationWorld {
public:
    explicit NavigationWorld(Scene& scene);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    /// Moves every enabled agent for `dt` seconds and writes their objects' positions and headings.
    void Update(float dt);

    /// Installs `mesh` (null: none) as the scene's mesh, built by `builder`. Agents already walking
    /// are re-added at their positions with their destinations and velocities.
    void ReplaceMesh(std::unique_ptr<NavMesh> mesh, const NavigationSurface* builder);
    /// The installed mesh if `builder` built it, to bring up to date in place; then MeshChanged.
    NavMesh* MeshBuiltBy(const NavigationSurface* builder);
    /// After the installed mesh changed in place: agents walk on as after ReplaceMesh.
    void MeshChanged();
    /// Drops the mesh if `builder` built it; agents stand where they are.
    void ClearMesh(const NavigationSurface* builder);
    bool HasMesh() const { return mesh != nullptr; }
    const NavMesh* Mesh() const { return mesh.get(); }
    /// The mesh point nearest `point` (world, metres); false without a mesh or a point near it.
    bool SamplePosition(const Vec3& point, Vec3& onMesh) const;
    /// The corners of the shortest walk on the mesh from `from` to `to` (world, metres), ending at
    /// the reachable point nearest `to`; false without a mesh or when either end is off it.
    bool FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    /// Enabled agents, on a mesh or waiting for one.
    std::size_t AgentCount() const { return agents.size(); }
    /// Agents the crowd can hold before it grows.
    int CrowdCapacity() const { return capacity; }
    /// The order of the crowd's slots, for the benchmarks and tests.
    const CrowdOrder& SlotOrder() const { return slotOrder; }

    // --- the crowd set-up, shared with the benchmarks so that they compare like with like ---
    static constexpr int INITIAL_CAPACITY = 64;
    static constexpr float MAX_AGENT_RADIUS = 1.0f;
    /// The crowd moves in steps of this many seconds (30 a second); objects are placed between the
    /// last two steps' positions every frame.
    static constexpr float CROWD_STEP = 1.0f / 30.0f;
    /// Initialises `crowd` on `detour` the way the world does.
    static bool InitCrowd(dtCrowd& crowd, int capacity, dtNavMesh& detour);
    /// Crowd parameters of an agent of this size, top speed and acceleration; `inPress`: one held
    /// in a press of the crowd, which samples fewer velocities to avoid its neighbours.
    static dtCrowdAgentParams AgentParams(float radius, float height, float speed, float acceleration,
                                          bool inPress = false);

private:
    friend class NavAgent;
    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    bool Join(NavAgent& agent);
    void Leave(NavAgent& agent);
    bool RequestDestination(NavAgent& agent, const Vec3& target);
    void ResetPath(NavAgent& agent);
    bool Aim(NavAgent& agent);
    bool AimAt(NavAgent& agent, const Vec3& onMesh, unsigned int polygon);
    /// The mesh point and polygon nearest `point`, remembered for the next ask of the same point:
    /// a wave of enemies asks for the soldier's position one after another.
    bool Nearest(const Vec3& point, Vec3& onMesh, unsigned int& polygon) const;
    void Stand(NavAgent& agent);
    bool Warp(NavAgent& agent, const Vec3& position);
    bool HasPath(const NavAgent& agent) const;
    float RemainingDistance(const NavAgent& agent) const;
    Vec3 Velocity(const NavAgent& agent) const;

    // What an agent keeps across a new crowd.
    struct CarriedAgent {
        bool walking = false;
        Vec3 velocity{0.0f};
    };
    std::vector<CarriedAgent> DetachCrowd();
    void AttachCrowd(const std::vector<CarriedAgent>& carried);
    void GrowCrowd();
    /// Joins, moves and removes the agent as its object asks; `stepping`: the crowd steps this
    /// frame, and takes the agent's braking speed.
    void PrepareAgent(NavAgent& agent, bool stepping);
    /// Places the agent's object `along` (0..1) the way from its last step's start to its end.
    void FollowCrowd(NavAgent& agent, float dt, float along);
    struct CrowdView;
    float BrakingSpeed(const NavAgent& agent) const;
    /// The agent's slot, -1 when it is not in the crowd.
    int SlotOf(const NavAgent& agent) const;
    /// The view of the agent's slot; null when it is not in the crowd.
    const CrowdView* ViewOf(const NavAgent& agent) const;
    /// Copies slot `index` of the crowd into its view, after anything changed the crowd agent.
    void Mirror(int index);
    /// Copies every slot, in the order they lie in memory, after a crowd step.
    void MirrorCrowd();
    struct Spaced;
    /// Pushes apart the agents the crowd left closer than their radii allow (see Update).
    void SeparateAgents();
    /// Passes of the push apart over the sorted agents, leaving pairs at least `leave` times their
    /// radii apart; false when none was needed. Sets `pressed` when it stopped early because the
    /// crowd presses harder than passes can part it.
    bool PushApart(int columns, int rows, float leave);
    /// Moves the agents the push moved along the mesh; true when an edge stopped any of them.
    bool PlacePushed();
    /// Gives the agents the push moved in a press the press's avoidance, and those it no longer
    /// holds their own back.
    void HoldInPress(std::vector<Spaced>& walking);

    Scene& scene;
    std::unique_ptr<NavMesh> mesh;
    Ref<const NavigationSurface> meshBuilder;  // the surface whose build is installed
    dtCrowd* crowd = nullptr;
    int capacity = INITIAL_CAPACITY;
    CrowdOrder slotOrder;
    float crowdClock = 0.0f;  // seconds of game time since the last crowd step
    // Enabled agents. An agent leaves the list in its OnDisable and, should that not have come,
    // in its destructor, so every pointer here is to a live agent; the frame's walks over the list
    // read no liveness record per agent.
    std::vector<NavAgent*> agents;
    // What the frame's walks read of each crowd agent, per slot, in 32 bytes instead of the
    // library's 624: the walks go over `agents` in the order they joined, which is no order in the
    // crowd's array, and a crowd of thousands no longer fits the cache. MirrorCrowd copies every
    // slot after each crowd step, and every change the world makes to an agent between steps
    // (joining, leaving, a request, new parameters, a push) copies that slot at once, so a view
    // always tells what its crowd agent would.
    struct alignas(32) CrowdView {
        Vec3 position{0.0f};  // npos
        float velocityX = 0.0f, velocityZ = 0.0f;  // vel, across the ground
        float radius = 0.0f;
        bool walking = false;  // active and walking on the mesh
        bool pressed = false;  // steered with the avoidance of a press (see HoldInPress)
    };
    std::vector<CrowdView> views;  // one per slot of the crowd
    // What the agents' own answers read, per slot and copied with the views, apart: enemies ask
    // HasPath every physics step, in their own order, and 8 bytes an agent stay in the cache.
    struct PathView {
        float remaining = 0.0f;  // RemainingDistance's answer while it has a path
        unsigned char targetState = 0;
    };
    std::vector<PathView> paths;
    struct NearestAnswer {
        bool valid = false;  // cleared with every new mesh
        bool found = false;
        Vec3 point{0.0f};
        Vec3 onMesh{0.0f};
        unsigned int polygon = 0;
    };
    mutable NearestAnswer lastNearest;
    // Scratch of SeparateAgents, kept to spare allocations: the walking agents and a grid of them.
    struct Spaced {
        NavAgent* owner;
        int slot;  // in the crowd, for this step
        float x, z;  // position, pushed as the pass goes
        float y;     // height of the feet, kept here so a pair's test reads no agent
        float radius;
        int cell;
        bool pinned;  // against an edge of the mesh: the other of a pair moves alone
        bool moved;   // placed anew by the push in this step
        int pushed;     // the push count of its last push in the running PushApart (0: none)
        int turnStart;  // the push count when its turn of the pass before began (-1: none)
    };
    std::vector<Spaced> spaced;
    std::vector<int> cellStart;  // first index in `spaced` (sorted by cell) of each cell, and one past
    std::vector<Spaced> sorted;
    std::vector<int> cellPushed;  // per cell, the push count of its agents' last push
    bool pressed = false;  // the running SeparateAgents found the crowd in a press
};

}  // namespace Platform
