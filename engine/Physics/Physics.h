#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

class Collider;

// The trigger physics: once per frame, before the scene's Updates (Frame::Run), Step finds which
// colliders overlap, compares with the previous step, and tells both objects of every pair that
// began or ended.
//
// Contract of OnTriggerEnter(other) / OnTriggerExit(other):
// - Each is called on every enabled component of an active object whose collider entered or left
//   another collider (both objects are told, each naming the other's collider), on the main thread,
//   from Step, after every overlap of the step has been found. Exits of a step come before its entries.
// - A handler may destroy objects, deactivate them, disable colliders or bodies, move transforms and
//   create new colliders. None of that changes the pairs of this step: a moved collider is tested again
//   at the next step, a new one joins it. But an event whose collider (on either side) has been
//   disabled, deactivated or destroyed meanwhile is not delivered, to the remaining components either;
//   nor is an event for an object on its way out (Scene::Destroy, on it or an ancestor).
// - A pair whose collider is disabled, deactivated or destroyed ends without an exit call; if the
//   collider comes back and still overlaps, the pair is entered again.
// - A handler must not call Step (asserted) and must not rely on the order of different pairs.
//
// Broadphase: the maps are flat, so a uniform grid over the ground plane (x, z), rebuilt every step
// with a counting sort; heights are left to the bounds test. The grid is a dense array over the
// movers' cells when they crowd the map (the usual case), hashed into buckets when they are spread far
// apart. Only movers are put in the grid, each once, in the cell of its centre; the cell edge follows
// the movers (the widest one's bounds, at most twice their mean width), so a mover meets only those of
// its own and the eight neighbouring cells. A unit that has no parent and is not turned gets its
// sphere straight from its position, without a world matrix. Static colliders (no body: the map's
// houses, roads and borders) are not gathered at each step: they are kept, ordered by the near edge of
// their bounds, from the step after one is added, changed or moved (their transforms are watched) to
// the next such change; one disabled (a road that lights up) just drops out. Those in the rows the
// movers cover look up the movers in the cells around their bounds. A mover wider than a cell, or a static
// collider around more than kMaximumCellsPerCollider cells (a floor, a long border), is tested against every
// other collider instead. Each pair found is looked up among the last step's pairs of its higher slot,
// so only the pairs that began are sorted. The step's buffers grow with the colliders registered, not
// in the step: once a level's colliders exist, steps allocate nothing wherever its units walk (unless
// a crowd touches more than about two others per collider, which grows the pair buffers once).
class Physics {
  public:
    static constexpr int kMaximumCellsPerCollider = 64;

    static void Step();

    // Whether the two colliders overlap where their transforms are now (the step's own test).
    static bool Intersects(const Collider& a, const Collider& b);

    // The pairs found by the last step, each pair once.
    static std::size_t OverlapCount();
    static void GetOverlaps(std::vector<std::pair<Collider*, Collider*>>& out);

  private:
    friend class Collider;
    static void Register(Collider& collider);
    static void Unregister(Collider& collider);
    // A registered collider's volume or trigger flag changed (the static proxies are made again at the
    // next step).
    static void ColliderChanged(const Collider& collider);
    // A registered collider gained or lost its body: it joins the movers or the static colliders.
    static void BodyChanged(Collider& collider);
    static void AddStatic(Collider& collider);
    static void RemoveStatic(Collider& collider);

    static void RebuildStatics();
    static bool StaticsOutOfDate();
    static void GatherProxies();
    static void FindPairs();
    static void CollectEvents();
    // Tells the components of the collider in `selfSlot` of the one in `otherSlot`, while both are
    // still registered there and not on their way out.
    static void Deliver(int selfSlot, int otherSlot, bool enter);
};

}  // namespace Engine
