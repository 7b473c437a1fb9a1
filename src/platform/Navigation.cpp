#include "platform/Navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "platform/NavAgent.h"
#include "platform/NavMesh.h"
#include "platform/NavigationSurface.h"
#include "platform/SceneObject.h"

namespace Platform {

namespace {

// Below these an agent counts as standing: no turning, no braking curve.
constexpr float TURN_MIN_SPEED_SQ = 1e-4f;
constexpr float TURN_MIN_DEGREES = 1e-3f;
constexpr float MIN_RADIUS = 0.05f;
constexpr float MIN_HEIGHT = 0.1f;
// A repeated destination closer than this to the current target keeps the current path: enemies
// refresh their destination every physics step and a standing soldier should cost no re-plans.
constexpr float SAME_TARGET_DISTANCE = 0.01f;
constexpr unsigned char AVOIDANCE_QUALITY = 0;
constexpr unsigned char PRESSED_AVOIDANCE_QUALITY = 1;  // for agents held in a press, see HoldInPress
// A frame longer than a crowd step runs several steps, at most:
constexpr int MAX_CROWD_STEPS_PER_FRAME = 4;
// How far an agent looks for neighbours to avoid, in its radii. The crowd keeps the nearest six
// of at most 32 agents found in this range, in its grid's order: a short range keeps the six it
// keeps the ones that touch it in a dense crowd.
constexpr float NEIGHBOUR_RANGE_RADII = 4.0f;
// Agents stand at least this many times the sum of their radii apart once a frame is done: a
// little more than touching, so that a push never leaves two still overlapping by a rounding.
constexpr float SPACING = 1.04f;
// Passes of the push apart: each resolves most of what the one before left between neighbours
// pushed into each other...
constexpr int SEPARATION_PASSES = 8;
// ...unless the crowd is in a press: a pass still finds more than PRESS_OVERLAP metres of overlap
// in all (the sum over its pushes of how far each pair stood inside its spacing), more than
// STALLED_PASS of what the pass before it found. Dozens of agents queueing into each other do
// that, a wave round the soldier never: passes no longer pay, and the next step goes on from
// where this one left them. The agents pushed in a press lose their speed into it (see PlacePushed).
constexpr float PRESS_OVERLAP = 2.0f;
constexpr float STALLED_PASS = 0.5f;
// While the crowd presses, two agents at least this many times the sum of their radii apart are
// left as they stand: nearly every pair of a press stands a hair short of SPACING, and parting
// each by a fraction of a millimetre, and moving it along the mesh for that, buys nothing.
constexpr float PRESSED_SPACING = 1.03f;
// Agents whose feet are further apart in height than this stand on different floors.
constexpr float SAME_FLOOR_HEIGHT = 1.0f;
// The push-apart grid holds at most this many cells; a crowd spread wider shares cells.
constexpr int MAX_GRID_CELLS = 1 << 16;

Vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }

// Metres left along the agent's path, for RemainingDistance: along the corners the crowd steers
// by, and past the last one it knows, straight on.
float DistanceLeft(const dtCrowdAgent& ca) {
    const Vec3 position = ToVec3(ca.npos), target = ToVec3(ca.targetPos);
    if (ca.targetState != DT_CROWDAGENT_TARGET_VALID || ca.ncorners == 0) return Math::Distance(position, target);
    float distance = 0.0f;
    Vec3 from = position;
    for (int i = 0; i < ca.ncorners; ++i) {
        const Vec3 corner = ToVec3(&ca.cornerVerts[i * 3]);
        distance += Math::Distance(from, corner);
        from = corner;
    }
    // A partial path (the target not reached yet by the planner) is no arrival: straight on to it.
    const bool reachesTarget = (ca.cornerFlags[ca.ncorners - 1] & DT_STRAIGHTPATH_END) &&
                               ca.corridor.getLastPoly() == ca.targetRef;
    if (!reachesTarget) distance += Math::Distance(from, target);
    return distance;
}

// The crowd takes the agent toward a target, or is about to: not standing, not steered by a velocity.
bool OnPath(unsigned char targetState) {
    return targetState != DT_CROWDAGENT_TARGET_NONE && targetState != DT_CROWDAGENT_TARGET_FAILED &&
           targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

}  // namespace

NavigationWorld::NavigationWorld(Scene& owner) : scene(owner) {}

NavigationWorld::~NavigationWorld() {
    // The crowd points into the mesh: it goes first.
    dtFreeCrowd(crowd);
}

// --- crowd set-up ---

bool NavigationWorld::InitCrowd(dtCrowd& target, int crowdCapacity, dtNavMesh& detour) {
    if (!target.init(crowdCapacity, MAX_AGENT_RADIUS, &detour)) return false;
    // Medium-quality avoidance: the library's default samples about three times as many
    // velocities, which a phone cannot pay for with a wave of enemies on screen.
    dtObstacleAvoidanceParams avoidance = *target.getObstacleAvoidanceParams(AVOIDANCE_QUALITY);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    target.setObstacleAvoidanceParams(AVOIDANCE_QUALITY, &avoidance);
    // Held in a press an agent has little room to steer: one ring of samples, not refined, a
    // quarter of the velocities the medium quality tries.
    avoidance.adaptiveRings = 1;
    avoidance.adaptiveDepth = 1;
    target.setObstacleAvoidanceParams(PRESSED_AVOIDANCE_QUALITY, &avoidance);
    return true;
}

dtCrowdAgentParams NavigationWorld::AgentParams(float radius, float height, float speed, float acceleration,
                                                bool inPress) {
    dtCrowdAgentParams p{};
    p.radius = std::max(radius, MIN_RADIUS);
    p.height = std::max(height, MIN_HEIGHT);
    p.maxAcceleration = std::max(acceleration, 0.0f);
    p.maxSpeed = std::max(speed, 0.0f);
    p.collisionQueryRange = p.radius * NEIGHBOUR_RANGE_RADII;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = inPress ? PRESSED_AVOIDANCE_QUALITY : AVOIDANCE_QUALITY;
    p.queryFilterType = 0;
    p.separationWeight = 2.0f;
    p.userData = nullptr;
    return p;
}

// --- the mesh ---

void NavigationWorld::ReplaceMesh(std::unique_ptr<NavMesh> newMesh, const NavigationSurface* builder) {
    const std::vector<CarriedAgent> carried = DetachCrowd();
    mesh = std::move(newMesh);
    lastNearest = NearestAnswer{};
    meshBuilder = mesh ? Ref<const NavigationSurface>(builder) : Ref<const NavigationSurface>();
    AttachCrowd(carried);
}

NavMesh* NavigationWorld::MeshBuiltBy(const NavigationSurface* builder) {
    return mesh && builder && meshBuilder == builder ? mesh.get() : nullptr;
}

void NavigationWorld::MeshChanged() {
    // The crowd's corridors hold polygons of the replaced tiles: it starts afresh, as on a new mesh.
    const std::vector<CarriedAgent> carried = DetachCrowd();
    lastNearest = NearestAnswer{};
    AttachCrowd(carried);
}

void NavigationWorld::ClearMesh(const NavigationSurface* builder) {
    if (mesh && builder && meshBuilder == builder) ReplaceMesh(nullptr, nullptr);
}

bool NavigationWorld::SamplePosition(const Vec3& point, Vec3& onMesh) const {
    if (!mesh || !mesh->FindNearest(point, onMesh)) return false;
    onMesh.y -= mesh->HeightOffset();
    return true;
}

bool NavigationWorld::FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    constexpr int MAX_POLYGONS = 256;
    Vec3 start, end;
    dtPolyRef startPoly = 0, endPoly = 0;
    if (!mesh || !mesh->FindNearest(from, start, startPoly) || !mesh->FindNearest(to, end, endPoly)) return false;
    dtPolyRef polygons[MAX_POLYGONS];
    int polygonCount = 0;
    const dtStatus found = mesh->Query().findPath(startPoly, endPoly, &start.x, &end.x, &mesh->Filter(), polygons,
                                                  &polygonCount, MAX_POLYGONS);
    if (dtStatusFailed(found) || polygonCount == 0) return false;
    // A partial path ends on the last polygon reached: aim at its point nearest the goal.
    if (polygons[polygonCount - 1] != endPoly)
        mesh->Query().closestPointOnPoly(polygons[polygonCount - 1], &to.x, &end.x, nullptr);
    float straight[MAX_POLYGONS * 3];
    int cornerCount = 0;
    const dtStatus walked = mesh->Query().findStraightPath(&start.x, &end.x, polygons, polygonCount, straight, nullptr,
                                                           nullptr, &cornerCount, MAX_POLYGONS);
    if (dtStatusFailed(walked)) return false;
    for (int i = 0; i < cornerCount; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1] - mesh->HeightOffset(), straight[i * 3 + 2]);
    return !corners.empty();
}

std::vector<NavigationWorld::CarriedAgent> NavigationWorld::DetachCrowd() {
    std::vector<CarriedAgent> carried(agents.size());
    for (std::size_t i = 0; i < agents.size(); ++i) {
        NavAgent* agent = agents[i];
        if (agent->crowdIndex < 0 || !crowd) continue;
        const dtCrowdAgent* ca = crowd->getAgent(agent->crowdIndex);
        if (ca && ca->active) carried[i] = {true, ToVec3(ca->vel)};
        agent->crowdIndex = -1;
    }
    dtFreeCrowd(crowd);
    crowd = nullptr;
    views.clear();
    paths.clear();
    return carried;
}

void NavigationWorld::AttachCrowd(const std::vector<CarriedAgent>& carried) {
    if (!mesh) return;
    // Room for every enabled agent up front, so that no join below has to grow the crowd.
    while (capacity < static_cast<int>(agents.size())) capacity *= 2;
    crowd = dtAllocCrowd();
    if (!crowd || !InitCrowd(*crowd, capacity, mesh->Detour())) {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        return;
    }
    views.assign(static_cast<std::size_t>(crowd->getAgentCount()), CrowdView{});
    paths.assign(views.size(), PathView{});
    // Everyone who was walking walks on from where he is, at the speed he had.
    for (std::size_t i = 0; i < agents.size(); ++i) {
        NavAgent* agent = agents[i];
        if (agent->Object().IsDestroying() || !Join(*agent)) continue;
        if (i < carried.size() && carried[i].walking) {
            dtCrowdAgent* ca = crowd->getEditableAgent(agent->crowdIndex);
            if (ca) std::copy_n(&carried[i].velocity.x, 3, ca->vel);
            Mirror(agent->crowdIndex);
        }
    }
}

void NavigationWorld::GrowCrowd() {
    const std::vector<CarriedAgent> carried = DetachCrowd();
    capacity *= 2;
    AttachCrowd(carried);
}

// --- agents entering and leaving ---

void NavigationWorld::Register(NavAgent& agent) {
    if (agent.registryIndex >= 0) return;
    agent.registryIndex = static_cast<int>(agents.size());
    agents.emplace_back(&agent);
    // It joins the crowd at its next Update or SetDestination, once its creator has placed it.
}

void NavigationWorld::Unregister(NavAgent& agent) {
    if (agent.registryIndex < 0) return;
    Leave(agent);
    const std::size_t i = static_cast<std::size_t>(agent.registryIndex);
    if (i < agents.size()) {
        agents[i] = agents.back();
        agents.pop_back();
        if (i < agents.size()) agents[i]->registryIndex = static_cast<int>(i);
    }
    agent.registryIndex = -1;
}

bool NavigationWorld::Join(NavAgent& agent) {
    if (agent.crowdIndex >= 0) return true;
    if (!crowd || !mesh || agent.registryIndex < 0) return false;
    SceneObject& object = agent.Object();
    if (object.IsDestroying()) return false;
    Vec3 start;
    if (!mesh->FindNearest(object.Position(), start)) return false;
    const dtCrowdAgentParams params = AgentParams(agent.radius, agent.height, agent.speed, agent.acceleration);
    int index = crowd->addAgent(&start.x, &params);
    if (index < 0) {
        // Full: a bigger crowd takes everyone, this agent included.
        if (capacity > static_cast<int>(agents.size())) return false;  // not full: refused for another reason
        GrowCrowd();
        return agent.crowdIndex >= 0;
    }
    agent.crowdIndex = index;
    Mirror(index);
    agent.stepFrom = start;  // no step yet: it stands where it joined
    agent.crowdSpeed = agent.speed;
    agent.paramsDirty = false;
    agent.placedLocal = object.LocalPosition();
    if (!agent.hasDestination || !Aim(agent)) Stand(agent);
    return true;
}

void NavigationWorld::Leave(NavAgent& agent) {
    if (agent.crowdIndex >= 0 && crowd) {
        crowd->removeAgent(agent.crowdIndex);
        Mirror(agent.crowdIndex);
    }
    agent.crowdIndex = -1;
}

// --- orders ---

bool NavigationWorld::Nearest(const Vec3& point, Vec3& onMesh, unsigned int& polygon) const {
    if (!mesh) return false;
    static_assert(sizeof(dtPolyRef) == sizeof(unsigned int));
    if (!lastNearest.valid || lastNearest.point != point) {
        dtPolyRef found = 0;
        lastNearest.found = mesh->FindNearest(point, lastNearest.onMesh, found);
        lastNearest.polygon = found;
        lastNearest.point = point;
        lastNearest.valid = true;
    }
    onMesh = lastNearest.onMesh;
    polygon = lastNearest.polygon;
    return lastNearest.found;
}

bool NavigationWorld::Aim(NavAgent& agent) {
    Vec3 target;
    unsigned int polygon = 0;
    return Nearest(agent.destination, target, polygon) && AimAt(agent, target, polygon);
}

bool NavigationWorld::AimAt(NavAgent& agent, const Vec3& target, unsigned int polygon) {
    const dtCrowdAgent* ca = crowd->getAgent(agent.crowdIndex);
    const bool sameTarget = ca && ca->targetRef == polygon && ca->targetState != DT_CROWDAGENT_TARGET_FAILED &&
                            ca->targetState != DT_CROWDAGENT_TARGET_NONE &&
                            ca->targetState != DT_CROWDAGENT_TARGET_VELOCITY &&
                            Math::Distance(ToVec3(ca->targetPos), target) < SAME_TARGET_DISTANCE;
    if (sameTarget) return true;
    const bool requested = crowd->requestMoveTarget(agent.crowdIndex, polygon, &target.x);
    Mirror(agent.crowdIndex);
    return requested;
}

bool NavigationWorld::RequestDestination(NavAgent& agent, const Vec3& target) {
    if (agent.registryIndex < 0) return false;
    if (!mesh) {
        // Kept for the first mesh to come.
        agent.destination = target;
        agent.hasDestination = true;
        return false;
    }
    Vec3 onMesh;
    unsigned int polygon = 0;
    if (!Nearest(target, onMesh, polygon)) return false;
    agent.destination = target;
    agent.hasDestination = true;
    if (agent.crowdIndex < 0) {
        Join(agent);  // aims on joining
        return true;
    }
    if (!AimAt(agent, onMesh, polygon)) Stand(agent);
    return true;
}

void NavigationWorld::ResetPath(NavAgent& agent) {
    agent.hasDestination = false;
    if (agent.crowdIndex >= 0) Stand(agent);
}

void NavigationWorld::Stand(NavAgent& agent) {
    // A zero velocity request, not a reset: the crowd then brakes the agent at its acceleration.
    static const float ZERO[3] = {0.0f, 0.0f, 0.0f};
    if (!crowd || agent.crowdIndex < 0) return;
    crowd->requestMoveVelocity(agent.crowdIndex, ZERO);
    Mirror(agent.crowdIndex);
}

bool NavigationWorld::Warp(NavAgent& agent, const Vec3& position) {
    if (agent.registryIndex < 0) return false;
    SceneObject& object = agent.Object();
    if (!mesh) {
        object.SetPosition(position);
        return false;
    }
    Vec3 onMesh;
    if (!mesh->FindNearest(position, onMesh)) return false;
    object.SetPosition(Vec3(onMesh.x, onMesh.y - mesh->HeightOffset(), onMesh.z));
    Leave(agent);
    return Join(agent);
}

// --- what agents read ---

int NavigationWorld::SlotOf(const NavAgent& agent) const {
    const bool inCrowd = crowd && agent.crowdIndex >= 0 && static_cast<std::size_t>(agent.crowdIndex) < views.size();
    return inCrowd ? agent.crowdIndex : -1;
}

const NavigationWorld::CrowdView* NavigationWorld::ViewOf(const NavAgent& agent) const {
    const int slot = SlotOf(agent);
    return slot >= 0 ? &views[static_cast<std::size_t>(slot)] : nullptr;
}

bool NavigationWorld::HasPath(const NavAgent& agent) const {
    if (!agent.hasDestination) return false;
    const int slot = SlotOf(agent);
    return slot >= 0 && OnPath(paths[static_cast<std::size_t>(slot)].targetState);
}

float NavigationWorld::RemainingDistance(const NavAgent& agent) const {
    return HasPath(agent) ? paths[static_cast<std::size_t>(agent.crowdIndex)].remaining : 0.0f;
}

Vec3 NavigationWorld::Velocity(const NavAgent& agent) const {
    if (agent.crowdIndex < 0 || !crowd) return Vec3(0.0f);
    const dtCrowdAgent* ca = crowd->getAgent(agent.crowdIndex);
    return ca ? ToVec3(ca->vel) : Vec3(0.0f);
}

void NavigationWorld::Mirror(int index) {
    const dtCrowdAgent* ca = crowd ? crowd->getAgent(index) : nullptr;
    if (!ca || static_cast<std::size_t>(index) >= views.size() || paths.size() != views.size()) return;
    CrowdView& view = views[static_cast<std::size_t>(index)];
    view.walking = ca->active && ca->state == DT_CROWDAGENT_STATE_WALKING;
    if (!ca->active) return;  // nobody reads the view of a free slot
    view.position = ToVec3(ca->npos);
    view.velocityX = ca->vel[0];
    view.velocityZ = ca->vel[2];
    view.radius = ca->params.radius;
    view.pressed = ca->params.obstacleAvoidanceType == PRESSED_AVOIDANCE_QUALITY;
    PathView& path = paths[static_cast<std::size_t>(index)];
    path.targetState = ca->targetState;
    path.remaining = OnPath(ca->targetState) ? DistanceLeft(*ca) : 0.0f;
}

void NavigationWorld::MirrorCrowd() {
    // Last slot first: the step's last pass over the agents went first to last, so the slots it
    // left last are the likeliest still in the cache.
    for (int i = static_cast<int>(views.size()) - 1; i >= 0; --i) Mirror(i);
}

// --- the frame ---

void NavigationWorld::Update(float dt) {
    if (!crowd) return;
    // 1. Agents catch up with what happened to them since the last frame.
    crowdClock += std::max(dt, 0.0f);
    const bool stepping = crowdClock + 1e-6f >= CROWD_STEP;
    for (std::size_t i = 0; i < agents.size(); ++i) PrepareAgent(*agents[i], stepping);
    // 2. The library moves them in steps of CROWD_STEP, whatever the frame rate. It resolves
    // overlaps against at most six neighbours in four rounds, which a dense crowd pressing at one
    // point outruns: our pass pushes apart the rest.
    int steps = 0;
    while (crowd && crowdClock + 1e-6f >= CROWD_STEP && steps < MAX_CROWD_STEPS_PER_FRAME) {
        for (NavAgent* agent : agents)
            if (const CrowdView* view = ViewOf(*agent)) agent->stepFrom = view->position;
        crowd->update(CROWD_STEP, nullptr);
        // Whatever moves agents between slots goes here, before the views are read anew: a large
        // crowd's slots follow where its agents stand (see CrowdOrder), each agent its own.
        if (slotOrder.Step(*crowd, static_cast<int>(agents.size())))
            for (NavAgent* agent : agents)
                if (agent->crowdIndex >= 0) agent->crowdIndex = slotOrder.SlotAfter(agent->crowdIndex);
        MirrorCrowd();
        SeparateAgents();
        crowdClock -= CROWD_STEP;
        ++steps;
    }
    if (steps == MAX_CROWD_STEPS_PER_FRAME) crowdClock = 0.0f;
    // 3. Their objects follow, between where the last step took them from and to.
    const float along = std::clamp(crowdClock / CROWD_STEP, 0.0f, 1.0f);
    for (NavAgent* agent : agents)
        if (agent->crowdIndex >= 0) FollowCrowd(*agent, dt, along);
}

void NavigationWorld::SeparateAgents() {
    // 1. The walking agents and the box round them.
    spaced.clear();
    float maxRadius = 0.0f;
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
    for (NavAgent* agent : agents) {
        const CrowdView* view = ViewOf(*agent);
        if (!view || !view->walking) continue;
        const float x = view->position.x, z = view->position.z;
        if (spaced.empty()) minX = maxX = x, minZ = maxZ = z;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
        maxRadius = std::max(maxRadius, view->radius);
        spaced.push_back({agent, agent->crowdIndex, x, z, view->position.y, view->radius, 0, false, false, 0, -1});
    }
    if (spaced.size() < 2) {
        pressed = false;
        HoldInPress(spaced);
        return;
    }
    // 2. A grid of cells as wide as the largest spacing, the agents sorted by cell.
    float cellSize = 2.0f * maxRadius * SPACING;
    int columns = 0, rows = 0;
    for (;;) {
        columns = static_cast<int>((maxX - minX) / cellSize) + 1;
        rows = static_cast<int>((maxZ - minZ) / cellSize) + 1;
        if (static_cast<long>(columns) * rows <= MAX_GRID_CELLS) break;
        cellSize *= 2.0f;
    }
    const auto cellOf = [&](float x, float z) {
        const int cx = std::clamp(static_cast<int>((x - minX) / cellSize), 0, columns - 1);
        const int cz = std::clamp(static_cast<int>((z - minZ) / cellSize), 0, rows - 1);
        return cz * columns + cx;
    };
    cellStart.assign(static_cast<std::size_t>(columns * rows + 1), 0);
    for (Spaced& a : spaced) ++cellStart[static_cast<std::size_t>(a.cell = cellOf(a.x, a.z)) + 1];
    for (std::size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
    sorted.resize(spaced.size());
    {
        std::vector<int>& next = cellStart;  // filled from each cell's start, then restored below
        for (const Spaced& a : spaced) sorted[static_cast<std::size_t>(next[static_cast<std::size_t>(a.cell)]++)] = a;
        for (std::size_t c = cellStart.size() - 1; c > 0; --c) cellStart[c] = cellStart[c - 1];
        cellStart[0] = 0;
    }
    // 3. Push apart, then move along the mesh. An agent an edge stopped (a wall, a turret) stays
    // where the mesh let it be, and pushes once more move only its neighbours. The step before
    // tells whether this one starts in a press.
    const float leave = pressed ? PRESSED_SPACING : SPACING;
    pressed = false;
    if (PushApart(columns, rows, leave) && PlacePushed() && PushApart(columns, rows, leave)) PlacePushed();
    // 4. Who is held in the press now.
    HoldInPress(sorted);
}

void NavigationWorld::HoldInPress(std::vector<Spaced>& walking) {
    // Held in a press, an agent has little room to steer: the crowd samples a quarter of the
    // velocities round its neighbours (the dearest part of its step) until a step no longer pushes
    // it in a press. Its path, separation and the push apart go on as ever.
    for (Spaced& a : walking) {
        const bool held = pressed && a.moved;
        if (held == views[static_cast<std::size_t>(a.slot)].pressed) continue;
        const NavAgent& agent = *a.owner;
        const dtCrowdAgentParams params =
            AgentParams(agent.radius, agent.height, agent.crowdSpeed, agent.acceleration, held);
        crowd->updateAgentParameters(a.slot, &params);
        Mirror(a.slot);
    }
}

bool NavigationWorld::PushApart(int columns, int rows, float leave) {
    // Every pair closer than its spacing moves apart, half each, in place; the grid stays as
    // sorted at the start (a push is far smaller than a cell). Agents are sorted by cell, so the
    // pairs of an agent with those after it lie in its own cell and the four cells ahead of it.
    //
    // A pair that was apart at its last test and neither of whose agents moved since is apart
    // still: each push stamps its two agents and their cells with a count of pushes, and an
    // agent's turn is skipped when neither it nor any agent of those five cells was pushed since
    // its turn of the pass before. A settled part of the crowd costs a few reads a pass.
    const std::size_t cells = static_cast<std::size_t>(columns * rows);
    cellPushed.assign(cells, 0);
    for (Spaced& a : sorted) a.pushed = 0, a.turnStart = -1;
    int pushes = 0;  // pushes so far in this call
    const auto settled = [&](std::size_t cell, int since) { return cellPushed[cell] <= since; };
    bool any = false;
    float overlapBefore = 0.0f;  // what the pass before found
    for (int pass = 0; pass < SEPARATION_PASSES; ++pass) {
        const int before = pushes;
        float overlap = 0.0f;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            Spaced& a = sorted[i];
            const int since = a.turnStart;
            a.turnStart = pushes;
            const int cx = a.cell % columns, cz = a.cell / columns;
            const std::size_t cell = static_cast<std::size_t>(a.cell);
            const bool right = cx + 1 < columns, below = cz + 1 < rows, left = cx > 0;
            const std::size_t belowCell = cell + static_cast<std::size_t>(columns);
            if (a.pushed <= since && settled(cell, since) && (!right || settled(cell + 1, since)) &&
                (!below || ((!left || settled(belowCell - 1, since)) && settled(belowCell, since) &&
                            (!right || settled(belowCell + 1, since)))))
                continue;
            const auto meet = [&](Spaced& b) {
                if (a.pinned && b.pinned) return;
                const float reach = a.radius + b.radius;
                const float want = reach * SPACING, enough = reach * leave;
                const float dx = b.x - a.x, dz = b.z - a.z;
                const float d2 = dx * dx + dz * dz;
                if (d2 >= enough * enough || std::fabs(a.y - b.y) > SAME_FLOOR_HEIGHT) return;
                const float d = std::sqrt(d2);
                // Two on the same spot part along a fixed axis, the same every run.
                const float ux = d > 1e-6f ? dx / d : 1.0f, uz = d > 1e-6f ? dz / d : 0.0f;
                const float gap = want - d;
                overlap += gap;
                const float moveA = a.pinned ? 0.0f : b.pinned ? gap : 0.5f * gap;
                const float moveB = gap - moveA;
                a.x -= ux * moveA, a.z -= uz * moveA;
                b.x += ux * moveB, b.z += uz * moveB;
                a.pushed = b.pushed = ++pushes;
                cellPushed[static_cast<std::size_t>(a.cell)] = cellPushed[static_cast<std::size_t>(b.cell)] = pushes;
            };
            const auto meetCell = [&](std::size_t c) {
                for (int j = cellStart[c]; j < cellStart[c + 1]; ++j) meet(sorted[static_cast<std::size_t>(j)]);
            };
            // In the order of the cells: the rest of its own, the one to its right, the row below.
            for (int j = static_cast<int>(i) + 1; j < cellStart[cell + 1]; ++j) meet(sorted[static_cast<std::size_t>(j)]);
            if (right) meetCell(cell + 1);
            if (below) {
                if (left) meetCell(belowCell - 1);
                meetCell(belowCell);
                if (right) meetCell(belowCell + 1);
            }
        }
        if (pushes == before) break;
        any = true;
        if (pass > 0 && overlap > PRESS_OVERLAP && overlap > STALLED_PASS * overlapBefore) {
            pressed = true;
            break;
        }
        overlapBefore = overlap;
    }
    return any;
}

bool NavigationWorld::PlacePushed() {
    // Where the mesh ends short of the push, the agent stops at its edge and is pinned there.
    constexpr float STOPPED_SHORT = 1e-3f;
    bool stopped = false;
    for (Spaced& a : sorted) {
        const Vec3& at = views[static_cast<std::size_t>(a.slot)].position;
        if (a.x == at.x && a.z == at.z) continue;
        dtCrowdAgent* pushed = crowd->getEditableAgent(a.slot);
        if (!pushed) continue;
        dtCrowdAgent& ca = *pushed;
        const float target[3] = {a.x, ca.npos[1], a.z};
        const float fromX = ca.npos[0], fromZ = ca.npos[2];
        ca.corridor.movePosition(target, &mesh->Query(), &mesh->Filter());
        std::copy_n(ca.corridor.getPos(), 3, ca.npos);
        a.moved = true;
        // In a press the others stopped it: it loses its speed against the push, as a body
        // stopped by others would, so that the queue behind does not run into the crowd anew at
        // full speed every step. Its speed across and away from the push stays.
        const float px = ca.npos[0] - fromX, pz = ca.npos[2] - fromZ;
        const float against = ca.vel[0] * px + ca.vel[2] * pz, pushed2 = px * px + pz * pz;
        if (pressed && against < 0.0f && pushed2 > 0.0f) {
            ca.vel[0] -= against / pushed2 * px;
            ca.vel[2] -= against / pushed2 * pz;
        }
        Mirror(a.slot);
        a.y = ca.npos[1];
        if (std::fabs(ca.npos[0] - a.x) + std::fabs(ca.npos[2] - a.z) > STOPPED_SHORT) {
            a.pinned = stopped = true;
            a.x = ca.npos[0];
            a.z = ca.npos[2];
        }
    }
    return stopped;
}

void NavigationWorld::PrepareAgent(NavAgent& agent, bool stepping) {
    SceneObject& object = agent.Object();
    // An agent whose object is on its way out leaves at once; its OnDisable comes at the end of the frame.
    if (object.IsDestroying()) {
        Leave(agent);
        return;
    }
    if (agent.crowdIndex < 0) {
        Join(agent);
        return;
    }
    // Somebody moved the object (a spawner placing its enemy): the agent goes there.
    if (object.LocalPosition() != agent.placedLocal) {
        Leave(agent);
        if (!Join(agent)) return;
    }
    // The crowd reads an agent's top speed only when it steps: a frame without a step leaves the
    // braking to the next that has one, which hands the crowd the same speed.
    const CrowdView* view = ViewOf(agent);
    if (!view || !stepping) return;
    const float speed = BrakingSpeed(agent);
    if (speed != agent.crowdSpeed || agent.paramsDirty) {
        agent.crowdSpeed = speed;
        agent.paramsDirty = false;
        const dtCrowdAgentParams params = AgentParams(agent.radius, agent.height, speed, agent.acceleration, view->pressed);
        crowd->updateAgentParameters(agent.crowdIndex, &params);
        Mirror(agent.crowdIndex);
    }
}

float NavigationWorld::BrakingSpeed(const NavAgent& agent) const {
    // Without a stopping distance the crowd's own arrival slow-down does the braking.
    if (agent.speed <= 0.0f || agent.stoppingDistance <= 0.0f || !HasPath(agent)) return agent.speed;
    // Top speed from which the agent can still stop at its stopping distance: sqrt(2 a d).
    const float left = RemainingDistance(agent) - agent.stoppingDistance;
    if (left <= 0.0f) return 0.0f;
    return std::min(agent.speed, std::sqrt(2.0f * agent.acceleration * left));
}

void NavigationWorld::FollowCrowd(NavAgent& agent, float dt, float along) {
    const CrowdView* view = ViewOf(agent);
    if (!view || !view->walking) return;
    SceneObject& object = agent.Object();
    const Vec3 at = agent.stepFrom + (view->position - agent.stepFrom) * along;
    object.SetPosition(Vec3(at.x, at.y - mesh->HeightOffset(), at.z));
    agent.placedLocal = object.LocalPosition();
    // Turn toward the velocity about the vertical axis, at most the angular speed.
    const float vx = view->velocityX, vz = view->velocityZ;
    if (agent.angularSpeed <= 0.0f || dt <= 0.0f || vx * vx + vz * vz < TURN_MIN_SPEED_SQ) return;
    // The heading we wrote last stands unless someone turned the object since.
    const bool known = agent.headingKnown && object.LocalRotation() == agent.placedLocalRotation;
    const float current = known ? agent.heading : Math::Heading(object.Forward());
    const float turn = Math::DeltaAngle(current, Math::Heading(Vec3(vx, 0.0f, vz)));
    float heading = current;
    if (std::fabs(turn) >= TURN_MIN_DEGREES) {
        const float maxTurn = agent.angularSpeed * dt;
        heading = current + std::clamp(turn, -maxTurn, maxTurn);
        object.SetRotation(glm::angleAxis(heading * Math::DEG_TO_RAD, Math::UP));
    }
    agent.heading = heading;
    agent.placedLocalRotation = object.LocalRotation();
    agent.headingKnown = true;
}

}  // namespace Platform
