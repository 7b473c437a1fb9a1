#include "platform/CrowdOrder.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Platform {

namespace {

// The crowd's corridors hold this many polygons (it sets them up so in its init); a corridor is
// handed over whole, and one full to the brim is left where it is.
constexpr int CORRIDOR_CAPACITY = 256;
// Cells of the curve the slots follow, metres: four radii of an enemy, the reach of its search for
// neighbours, so that the agents one agent looks at lie in its own cell and the next ones.
constexpr float CELL = 2.0f;
// Cells along each axis the curve covers, centred on the origin (131 km); beyond, agents share the
// edge cells.
constexpr int CELLS_PER_AXIS = 1 << 16;
// A new plan every this many crowd steps (half a second): in that time an agent walks about a cell,
// and enemies entering take slots anywhere.
constexpr int PLAN_PERIOD_STEPS = 15;
// Swaps made in one crowd step at most. A swap copies two agents and their corridors (about
// 1.5 KB); a whole crowd of 3000 out of order is put right in a dozen steps, no frame pays for it all.
constexpr std::size_t MAX_SWAPS_PER_STEP = 256;

// Spreads the low 16 bits of `v` to the even bits.
std::uint32_t Spread(std::uint32_t v) {
    v &= 0xFFFFu;
    v = (v | (v << 8)) & 0x00FF00FFu;
    v = (v | (v << 4)) & 0x0F0F0F0Fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
}

std::uint32_t CellIndex(float metres) {
    const float cell = std::floor(metres / CELL) + static_cast<float>(CELLS_PER_AXIS / 2);
    return static_cast<std::uint32_t>(std::clamp(cell, 0.0f, static_cast<float>(CELLS_PER_AXIS - 1)));
}

// The agent's cell along a Morton curve over the ground: cells near each other mostly have keys near
// each other.
std::uint32_t Key(const float* position) {
    return Spread(CellIndex(position[0])) | (Spread(CellIndex(position[2])) << 1);
}

void SwapCorridors(dtPathCorridor& x, dtPathCorridor& y) {
    // The corridor's copy is closed; its public reset and setCorridor rebuild it exactly: its
    // position, target and polygons.
    dtPolyRef path[CORRIDOR_CAPACITY];
    const int count = x.getPathCount();
    std::copy_n(x.getPath(), count, path);
    float position[3], target[3];
    std::copy_n(x.getPos(), 3, position);
    std::copy_n(x.getTarget(), 3, target);
    x.reset(y.getFirstPoly(), y.getPos());
    x.setCorridor(y.getTarget(), y.getPath(), y.getPathCount());
    y.reset(path[0], position);
    y.setCorridor(target, path, count);
}

// The local boundary holds plain numbers only (the walls near the agent, the polygons they were
// found on); its copy is closed but not its bytes, and they are all of it.
static_assert(std::is_standard_layout_v<dtLocalBoundary>);
void SwapBoundaries(dtLocalBoundary& x, dtLocalBoundary& y) {
    unsigned char bytes[sizeof(dtLocalBoundary)];
    std::memcpy(bytes, static_cast<void*>(&x), sizeof bytes);
    std::memcpy(static_cast<void*>(&x), static_cast<const void*>(&y), sizeof bytes);
    std::memcpy(static_cast<void*>(&y), bytes, sizeof bytes);
}

}  // namespace

bool CrowdOrder::Movable(const dtCrowdAgent& agent) {
    const int path = agent.corridor.getPathCount();
    return agent.active && agent.state == DT_CROWDAGENT_STATE_WALKING && path >= 1 && path < CORRIDOR_CAPACITY;
}

bool CrowdOrder::Swap(dtCrowd& crowd, int a, int b) {
    if (a < 0 || b < 0 || a >= crowd.getAgentCount() || b >= crowd.getAgentCount()) return false;
    dtCrowdAgent* x = crowd.getEditableAgent(a);
    dtCrowdAgent* y = crowd.getEditableAgent(b);
    if (!x || !y || !Movable(*x) || !Movable(*y)) return false;
    if (a == b) return true;
    // Every field the crowd keeps for an agent, so that it steps on as it would have. The
    // neighbours' indices are the crowd's own of its last step, found anew before they are read.
    SwapCorridors(x->corridor, y->corridor);
    SwapBoundaries(x->boundary, y->boundary);
    std::swap(x->active, y->active);
    std::swap(x->state, y->state);
    std::swap(x->partial, y->partial);
    std::swap(x->topologyOptTime, y->topologyOptTime);
    std::swap(x->neis, y->neis);
    std::swap(x->nneis, y->nneis);
    std::swap(x->desiredSpeed, y->desiredSpeed);
    std::swap(x->npos, y->npos);
    std::swap(x->disp, y->disp);
    std::swap(x->dvel, y->dvel);
    std::swap(x->nvel, y->nvel);
    std::swap(x->vel, y->vel);
    std::swap(x->params, y->params);
    std::swap(x->cornerVerts, y->cornerVerts);
    std::swap(x->cornerFlags, y->cornerFlags);
    std::swap(x->cornerPolys, y->cornerPolys);
    std::swap(x->ncorners, y->ncorners);
    std::swap(x->targetState, y->targetState);
    std::swap(x->targetRef, y->targetRef);
    std::swap(x->targetPos, y->targetPos);
    // A path request waiting in the crowd's queue is found by this reference, not by slot.
    std::swap(x->targetPathqRef, y->targetPathqRef);
    std::swap(x->targetReplan, y->targetReplan);
    std::swap(x->targetReplanTime, y->targetReplanTime);
    return true;
}

bool CrowdOrder::HasOffMeshLinks(const dtCrowd& crowd) {
    const dtNavMeshQuery* query = crowd.getNavMeshQuery();
    const dtNavMesh* mesh = query ? query->getAttachedNavMesh() : nullptr;
    if (!mesh) return true;  // nothing known: nothing moved
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header && tile->header->offMeshConCount > 0) return true;
    }
    return false;
}

bool CrowdOrder::Step(dtCrowd& crowd, int agentCount) {
    // 1. A new crowd (grown, or on a new mesh) starts afresh; last step's moves are told.
    if (&crowd != seen || crowd.getAgentCount() != capacity) {
        seen = &crowd;
        capacity = crowd.getAgentCount();
        pending.clear();
        nextSwap = 0;
        stepsSincePlan = 0;
        slotAfter.resize(static_cast<std::size_t>(capacity));
        origin.resize(static_cast<std::size_t>(capacity));
        for (int s = 0; s < capacity; ++s) slotAfter[static_cast<std::size_t>(s)] = origin[static_cast<std::size_t>(s)] = s;
        touched.clear();
    }
    for (const int s : touched) slotAfter[static_cast<std::size_t>(s)] = s;
    touched.clear();
    if (agentCount < MIN_AGENTS) {
        pending.clear();
        nextSwap = 0;
        return false;
    }
    // 2. Once the last plan is carried out, and the period is up, a new one.
    if (nextSwap >= pending.size() && ++stepsSincePlan >= PLAN_PERIOD_STEPS) {
        stepsSincePlan = 0;
        pending.clear();
        nextSwap = 0;
        if (!HasOffMeshLinks(crowd)) Plan(crowd);
    }
    // 3. The next swaps of the plan. One whose agents left, or can no longer be carried, is passed
    // over: the order is a little worse until the next plan, never wrong.
    const std::size_t end = std::min(pending.size(), nextSwap + MAX_SWAPS_PER_STEP);
    for (; nextSwap < end; ++nextSwap) {
        const auto [a, b] = pending[nextSwap];
        if (!Swap(crowd, a, b)) continue;
        std::swap(origin[static_cast<std::size_t>(a)], origin[static_cast<std::size_t>(b)]);
        touched.push_back(a);
        touched.push_back(b);
        ++swaps;
    }
    // 4. Where each moved agent went.
    for (const int s : touched) slotAfter[static_cast<std::size_t>(origin[static_cast<std::size_t>(s)])] = s;
    for (const int s : touched) origin[static_cast<std::size_t>(s)] = s;
    return !touched.empty();
}

void CrowdOrder::Plan(dtCrowd& crowd) {
    // 1. The movable agents and their keys, in slot order; the slots they hold are the ones the
    // sorted agents fill, lowest first.
    placed.clear();
    for (int s = 0; s < capacity; ++s) {
        const dtCrowdAgent* agent = crowd.getAgent(s);
        if (agent && Movable(*agent)) placed.push_back({Key(agent->npos), s});
    }
    slots.resize(placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) slots[i] = placed[i].slot;
    std::sort(placed.begin(), placed.end(),
              [](const Placed& l, const Placed& r) { return l.key != r.key ? l.key < r.key : l.slot < r.slot; });
    // 2. The swaps that bring the i-th agent along the curve to the i-th held slot, following where
    // each agent stands as the swaps before move it.
    where.assign(static_cast<std::size_t>(capacity), -1);
    held.assign(static_cast<std::size_t>(capacity), -1);
    for (const int s : slots) where[static_cast<std::size_t>(s)] = held[static_cast<std::size_t>(s)] = s;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const int agent = placed[i].slot, target = slots[i];
        const int from = where[static_cast<std::size_t>(agent)];
        if (from == target) continue;
        const int other = held[static_cast<std::size_t>(target)];
        pending.emplace_back(target, from);
        held[static_cast<std::size_t>(target)] = agent, where[static_cast<std::size_t>(agent)] = target;
        held[static_cast<std::size_t>(from)] = other, where[static_cast<std::size_t>(other)] = from;
    }
}

}  // namespace Platform
