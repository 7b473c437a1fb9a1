#pragma once
// The slots of a large DetourCrowd kept in the order of where its agents stand.
//
// The crowd reads each agent's neighbours by slot, and hands out slots first-free: after the
// churn of a fight (an enemy killed at the soldier frees a slot that one entering at a portal
// takes) neighbours in space lie anywhere in the agent array, and most neighbour reads miss the
// first-level cache. Step, called between crowd steps, re-sorts the slots along a curve through
// cells a few agent radii wide, a bounded number of swaps at a time, so that agents near in space
// are near in memory and the crowd's neighbour reads find the lines it has just read. (Its passes
// over every agent read the whole array whatever the order.) A crowd stepped after a swap moves as
// the unswapped one would, up to the order in which the library finds neighbours and serves path
// requests and path optimisations (slot order): crowds of fewer than MIN_AGENTS are never touched.
//
// The owner of the agents follows them: after Step, the agent that was in slot s is in SlotAfter(s).
#include <cstdint>
#include <utility>
#include <vector>

class dtCrowd;
struct dtCrowdAgent;

namespace Platform {

class CrowdOrder {
public:
    /// Crowds of fewer agents are left in join order. In the fight of 1000 and of 3000 the order
    /// halves the crowd's first-level cache misses; below this the lines its neighbour reads take
    /// (two of each agent's ten, 64 KB at 512) come near to fitting that cache, and the order no
    /// longer clearly pays for its swaps. The game's own crowds of a few dozen move exactly as ever.
    static constexpr int MIN_AGENTS = 512;

    /// Swaps everything the crowd keeps for the agents in slots `a` and `b`. False, and nothing
    /// changes, when either slot is out of range or free, or holds an agent that cannot be carried
    /// exactly (see Movable).
    static bool Swap(dtCrowd& crowd, int a, int b);
    /// True for an agent Swap can carry: walking on the mesh (the crowd keeps the animation of one
    /// on an off-mesh link per slot, out of reach) with a corridor the crowd's own can take.
    static bool Movable(const dtCrowdAgent& agent);

    /// Between crowd steps of `agentCount` agents: brings the slots a bounded step nearer to
    /// spatial order (nothing below MIN_AGENTS, or on a mesh with off-mesh links). True when it
    /// moved any agent.
    bool Step(dtCrowd& crowd, int agentCount);
    /// The slot the agent that was in `slot` before the last Step is in now.
    int SlotAfter(int slot) const {
        return slot >= 0 && slot < static_cast<int>(slotAfter.size()) ? slotAfter[static_cast<std::size_t>(slot)] : slot;
    }
    /// Swaps made since this order began, for the benchmarks.
    long long Swaps() const { return swaps; }

private:
    struct Placed {
        std::uint32_t key;  // the agent's cell along the curve
        int slot;
    };
    void Plan(dtCrowd& crowd);
    static bool HasOffMeshLinks(const dtCrowd& crowd);

    const dtCrowd* seen = nullptr;  // the crowd the tables below are for
    int capacity = 0;
    int stepsSincePlan = 0;
    std::vector<std::pair<int, int>> pending;  // swaps still to make, in order
    std::size_t nextSwap = 0;
    std::vector<int> slotAfter;  // by slot before the last Step
    std::vector<int> origin;     // by slot: where its agent stood before this Step
    std::vector<int> touched;    // slots swapped in the last Step
    // Scratch of Plan, kept to spare allocations.
    std::vector<Placed> placed;
    std::vector<int> slots;  // the slots the movable agents hold, ascending
    std::vector<int> held;   // by slot: the agent (its slot before the plan) standing there as the plan goes
    std::vector<int> where;  // by agent: the slot it stands in as the plan goes
    long long swaps = 0;
};

}  // namespace Platform
