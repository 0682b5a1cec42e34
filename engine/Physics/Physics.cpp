#include "engine/Physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <limits>

#include "engine/Core/Log.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Transform.h"

namespace Engine {
namespace {

// Cell coordinates are clamped to this range, so a collider thrown far away cannot overflow them.
constexpr int kCellLimit = 1 << 20;
// A dense grid may always have this many cells (besides eight a mover).
constexpr std::int64_t kDenseCellsAtLeast = 4096;
// A static collider deeper (along z) than this many times the median depth is deep: looked at on
// every step, where the shallow ones are found by their near edge around the movers' rows.
constexpr float kDeepStatic = 4.0f;

// The most cells a dense grid of this many movers may have; beyond, the cells are hashed.
std::int64_t DenseCellLimit(std::size_t movers) {
    return 8 * static_cast<std::int64_t>(movers) + kDenseCellsAtLeast;
}

struct Slot {
    Collider* Owner = nullptr;      // nullptr once unregistered
    bool Dead = false;              // unregistered since the last step: its pairs end without exits
    int MoverAt = -1;               // place among the movers, for a collider with a body
    int StaticProxy = -1;           // place among the static proxies, once they are made with it
    bool ReportedBadShape = false;  // a NaN or infinite placement of the collider was logged
};

// One valid collider of the step. Its shape is the collider's own, kept for the step (handlers, which
// could change it, run after every pair has been found).
struct Proxy {
    const ColliderShape* Shape = nullptr;
    glm::ivec2 Low{0};   // static colliders: first ground cell covered (x, z)
    glm::ivec2 High{0};  // last ground cell covered
    const GameObject* Object = nullptr;
    int Slot = 0;
    bool Trigger = false;
    bool Body = false;
    bool Oversized = false;  // covers too many cells for the grid
    bool Gone = false;       // a static collider unregistered since the static proxies were made
};

// One mover in the grid: the ground cell of its centre, its bounds and, for a sphere (a unit), the
// sphere itself, so that neighbours are sifted and units tested against units and map pieces without
// visiting the proxies.
struct CellEntry {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
    glm::vec3 Center{0.0f};  // spheres
    float Radius = 0.0f;
    glm::ivec2 Cell{0};
    std::uint32_t Bucket = 0;
    int Index = 0;  // of the proxy
    int Slot = 0;
    bool Trigger = false;
    bool Sphere = false;
};

// An event names its colliders by slot: a slot keeps its collider (Slot::Owner) until that is
// unregistered, which every way out (disabling, deactivating, destroying) does, and a slot is not
// given to another collider before the next step. So the slot tells, without touching the collider,
// whether it is still there when the event is delivered.
struct PendingEvent {
    int FirstSlot = 0;
    int SecondSlot = 0;
    bool Enter = false;
};

struct World {
    std::vector<Slot> Slots;
    std::vector<int> FreeSlots;
    std::vector<int> DeadSlots;

    std::vector<int> Movers;  // slots of the colliders with a body
    // The static colliders first, kept from step to step while none is added, changed or moved: the
    // shallow ones (ground depth at most kDeepStatic times the usual) by the near edge of their
    // bounds, then the deep ones. Then the movers of the step.
    std::vector<Proxy> Proxies;
    std::size_t ShallowStaticCount = 0;
    std::size_t StaticProxyCount = 0;
    float ShallowStaticDepth = 0.0f;         // the deepest of the shallow ones
    std::vector<float> ShallowNearEdges;     // their bounds' Min.z, in order
    std::vector<int> NewStatics;             // slots registered without a body since the last step
    bool StaticsStale = true;                // a static collider was changed
    std::uint64_t StaticMovesSeen = 0;       // Transform::WatchedMoves when the static proxies were made
    std::vector<int> Statics;                // this step's static proxies near the movers, in the grid
    std::vector<ColliderShape> MoverShapes;  // the movers' volumes of the step, in gathering order
    std::vector<CellEntry> Entries;          // the movers that fit a cell
    std::vector<CellEntry> Sorted;           // the same by cell
    std::vector<std::uint32_t> BucketStart;  // counting sort: bucket b holds Sorted[start[b], start[b+1])
    std::vector<int> Oversized;              // proxies too big for the grid
    double MoverWidthSum = 0.0;              // ground widths of the movers' bounds
    float MoversNear = 0.0f;                 // the least Min.z of the movers' bounds
    float MoversFar = 0.0f;                  // the greatest Max.z
    float WidestMover = 0.0f;

    // The pairs of the last step, by higher slot (ByHigherSlot); those whose higher slot is s are
    // Previous[PreviousRun[s], PreviousRun[s + 1]), so a pair found again is looked up where it was.
    std::vector<std::uint64_t> Previous;
    std::vector<std::uint32_t> PreviousRun = {0};
    std::vector<char> StillTouching;     // by index in Previous: found again this step
    std::vector<std::uint64_t> Current;  // the pairs found this step, in no order
    std::vector<std::uint64_t> Entered;  // those not in Previous
    std::vector<std::uint64_t> Told;     // the pairs that ended, then those that began, in key order
    std::vector<PendingEvent> Events;
    bool Stepping = false;
};

World& TheWorld() {
    static World world;
    return world;
}

void AddMover(World& world, int slot) {
    world.Slots[static_cast<size_t>(slot)].MoverAt = static_cast<int>(world.Movers.size());
    world.Movers.push_back(slot);
}

// The last mover takes the place of the one that leaves.
void RemoveMover(World& world, int slot) {
    const int at = world.Slots[static_cast<size_t>(slot)].MoverAt;
    const int last = world.Movers.back();
    world.Movers[static_cast<size_t>(at)] = last;
    world.Slots[static_cast<size_t>(last)].MoverAt = at;
    world.Movers.pop_back();
    world.Slots[static_cast<size_t>(slot)].MoverAt = -1;
}

std::uint64_t PairKey(int slotA, int slotB) {
    const auto low = static_cast<std::uint64_t>(std::min(slotA, slotB));
    const auto high = static_cast<std::uint64_t>(std::max(slotA, slotB));
    return (low << 32) | high;
}
int LowSlot(std::uint64_t key) {
    return static_cast<int>(key >> 32);
}
int HighSlot(std::uint64_t key) {
    return static_cast<int>(key & 0xffffffffu);
}
// The order pairs are kept in: by their higher slot, then their lower one (the key with its halves
// swapped), so that a unit's pairs are a short run of their own.
bool ByHigherSlot(std::uint64_t a, std::uint64_t b) {
    return std::rotl(a, 32) < std::rotl(b, 32);
}

int CellOf(float coordinate, float inverseCell) {
    // Clamped first, so the conversion cannot overflow; rounded down by hand, as std::floor is a call
    // without SSE4.1.
    const float cell =
        std::clamp(coordinate * inverseCell, -static_cast<float>(kCellLimit), static_cast<float>(kCellLimit));
    const int truncated = static_cast<int>(cell);
    return static_cast<float>(truncated) > cell ? truncated - 1 : truncated;
}

std::uint32_t HashCell(glm::ivec2 cell) {
    return (static_cast<std::uint32_t>(cell.x) * 73856093u) ^
           (static_cast<std::uint32_t>(cell.y) * 83492791u);
}

bool MayPair(const Proxy& a, const Proxy& b) {
    return (a.Trigger || b.Trigger) && (a.Body || b.Body) && a.Object != b.Object;
}

bool BoundsOverlap(const glm::vec3& minA, const glm::vec3& maxA, const glm::vec3& minB,
                   const glm::vec3& maxB) {
    // All six comparisons, joined without branches: neighbours in a crowd touch and miss about as
    // often, which no branch predictor guesses.
    return (minA.x <= maxB.x) & (minB.x <= maxA.x) & (minA.z <= maxB.z) & (minB.z <= maxA.z) &
           (minA.y <= maxB.y) & (minB.y <= maxA.y);
}

// A mover's own cell pairs with these neighbours; the other four see it from their side, so each
// pair of neighbouring cells is looked at once.
constexpr glm::ivec2 kForwardNeighbours[] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};

bool BeingDestroyed(const GameObject& object) {
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        if (at->GetGameObject().IsDestroying()) {
            return true;
        }
    }
    return false;
}

// Whether the collider's volume for the step is finite. One that is not touches nothing, and is logged
// once until it is placed at a finite position again. Kept in the slot, which the step reads anyway.
bool HasFiniteShape(Slot& slot, const ColliderShape& shape) {
    if (shape.IsFinite()) [[likely]] {
        slot.ReportedBadShape = false;
        return true;
    }
    if (!slot.ReportedBadShape) {
        slot.ReportedBadShape = true;
        Log::Write(LogLevel::Error,
                   "A collider is placed at a position that is not a finite number; it touches "
                   "nothing until it is placed again",
                   &slot.Owner->GetGameObject());
    }
    return false;
}

// Previous[PreviousRun[s], PreviousRun[s + 1]) become the pairs of the last step whose higher slot
// is s.
void IndexPreviousBySlot(World& world) {
    // Counted by higher slot, then summed up: the pairs are in that order, so each slot's run follows
    // the one before. Only up to the last pair's slot: slots stay after a crowded level, and a pair
    // found at a slot beyond has no run to be looked up in.
    std::vector<std::uint32_t>& run = world.PreviousRun;
    run.assign(world.Previous.empty() ? 1 : static_cast<std::size_t>(HighSlot(world.Previous.back())) + 2, 0);
    for (const std::uint64_t key : world.Previous) {
        ++run[static_cast<std::size_t>(HighSlot(key)) + 1];
    }
    for (std::size_t slot = 1; slot < run.size(); ++slot) {
        run[slot] += run[slot - 1];
    }
}

// Whether a static collider and a mover around it may pair: a trigger on one side and overlapping
// bounds (the mover has the body).
inline bool Candidates(const CellEntry& mover, bool otherTrigger, const glm::vec3& otherMin,
                       const glm::vec3& otherMax) {
    return (mover.Trigger || otherTrigger) && BoundsOverlap(mover.Min, mover.Max, otherMin, otherMax);
}

// Sorts the entries into `bucketCount` buckets by their Bucket (a counting sort): bucket b holds
// Sorted[BucketStart[b], BucketStart[b + 1]).
void SortIntoBuckets(World& world, std::size_t bucketCount) {
    std::vector<std::uint32_t>& start = world.BucketStart;
    start.assign(bucketCount + 1, 0);
    for (const CellEntry& entry : world.Entries) {
        ++start[entry.Bucket];
    }
    for (std::size_t b = 1; b < bucketCount; ++b) {
        start[b] += start[b - 1];
    }
    // Each start now marks its bucket's end: filled from the back, it ends at the bucket's beginning
    // (and the movers of a cell stay in the order they came).
    start[bucketCount] = static_cast<std::uint32_t>(world.Entries.size());
    world.Sorted.resize(world.Entries.size());
    for (auto entry = world.Entries.rbegin(); entry != world.Entries.rend(); ++entry) {
        world.Sorted[--start[entry->Bucket]] = *entry;
    }
}

// Calls moverPair(a, b) for every two movers of neighbouring cells with a trigger between them, and
// staticPair(proxy, mover) for every static collider and mover around it whose bounds overlap, one
// of them a trigger.
template <class MoverPair, class StaticPair>
void FindPairsInDenseGrid(glm::ivec2 lowCell, glm::ivec2 extent, MoverPair&& moverPair,
                          StaticPair&& staticPair) {
    World& world = TheWorld();
    const auto cellIndex = [lowCell, extent](glm::ivec2 cell) {
        return static_cast<std::uint32_t>((cell.x - lowCell.x) + (cell.y - lowCell.y) * extent.x);
    };
    for (CellEntry& entry : world.Entries) {
        entry.Bucket = cellIndex(entry.Cell);
    }
    SortIntoBuckets(world, static_cast<std::size_t>(extent.x) * static_cast<std::size_t>(extent.y));
    const std::vector<std::uint32_t>& start = world.BucketStart;
    const std::vector<CellEntry>& sorted = world.Sorted;
    // Mover against mover: the later movers of its own cell and of the next one in its row, and the
    // three cells above it in the next row.
    for (std::uint32_t i = 0; i < sorted.size(); ++i) {
        const CellEntry& first = sorted[i];
        const glm::ivec2 at = first.Cell - lowCell;
        const auto against = [&first, &sorted, &moverPair](std::uint32_t from, std::uint32_t to) {
            for (std::uint32_t k = from; k < to; ++k) {
                const CellEntry& second = sorted[k];
                if (first.Trigger || second.Trigger) {
                    moverPair(first, second);
                }
            }
        };
        against(i + 1, start[first.Bucket + (at.x + 1 < extent.x ? 2 : 1)]);
        if (at.y + 1 < extent.y) {
            const std::uint32_t row =
                first.Bucket + static_cast<std::uint32_t>(extent.x) - static_cast<std::uint32_t>(at.x);
            const std::uint32_t left = row + static_cast<std::uint32_t>(std::max(at.x - 1, 0));
            const std::uint32_t right = row + static_cast<std::uint32_t>(std::min(at.x + 1, extent.x - 1));
            against(start[left], start[right + 1]);
        }
    }
    // Static colliders against the movers in the cells around them, row by row: the cells of a row
    // are one run of the sorted movers.
    const glm::ivec2 highCell = lowCell + extent - glm::ivec2(1);
    for (const int index : world.Statics) {
        const Proxy& still = world.Proxies[static_cast<size_t>(index)];
        const glm::ivec2 low = glm::max(still.Low, lowCell);
        const glm::ivec2 high = glm::min(still.High, highCell);
        if (low.x > high.x) {
            continue;
        }
        for (int z = low.y; z <= high.y; ++z) {
            const std::uint32_t end = start[cellIndex({high.x, z}) + 1];
            for (std::uint32_t k = start[cellIndex({low.x, z})]; k < end; ++k) {
                if (Candidates(sorted[k], still.Trigger, still.Shape->Min, still.Shape->Max)) {
                    staticPair(still, sorted[k]);
                }
            }
        }
    }
}

// FindPairsInDenseGrid for movers spread too far apart for a dense array: the cells are hashed into
// buckets.
template <class MoverPair, class StaticPair>
void FindPairsInHashedGrid(MoverPair&& moverPair, StaticPair&& staticPair) {
    World& world = TheWorld();
    // Counting sort of the movers into hash buckets (at least twice as many as movers).
    std::size_t bucketCount = 64;
    while (bucketCount < 2 * world.Entries.size()) {
        bucketCount *= 2;
    }
    const std::uint32_t mask = static_cast<std::uint32_t>(bucketCount - 1);
    for (CellEntry& entry : world.Entries) {
        entry.Bucket = HashCell(entry.Cell) & mask;
    }
    SortIntoBuckets(world, bucketCount);

    // Calls visit(entry index) for every mover whose centre is in the cell.
    auto forMoversIn = [&world, mask](glm::ivec2 cell, auto&& visit) {
        const std::uint32_t bucket = HashCell(cell) & mask;
        for (std::uint32_t k = world.BucketStart[bucket]; k < world.BucketStart[bucket + 1]; ++k) {
            if (world.Sorted[k].Cell == cell) {
                visit(k);
            }
        }
    };
    // Mover against mover: the later movers of its own cell, and those of the forward neighbours.
    for (std::uint32_t i = 0; i < world.Sorted.size(); ++i) {
        const CellEntry& first = world.Sorted[i];
        auto against = [&world, &first, &moverPair](std::uint32_t k) {
            const CellEntry& second = world.Sorted[k];
            if (first.Trigger || second.Trigger) {
                moverPair(first, second);
            }
        };
        forMoversIn(first.Cell, [i, &against](std::uint32_t k) {
            if (k > i) {
                against(k);
            }
        });
        for (const glm::ivec2 offset : kForwardNeighbours) {
            forMoversIn(first.Cell + offset, against);
        }
    }
    // Static colliders against the movers around them.
    for (const int index : world.Statics) {
        const Proxy& still = world.Proxies[static_cast<size_t>(index)];
        for (int x = still.Low.x; x <= still.High.x; ++x) {
            for (int z = still.Low.y; z <= still.High.y; ++z) {
                forMoversIn({x, z}, [&world, &still, &staticPair](std::uint32_t k) {
                    if (Candidates(world.Sorted[k], still.Trigger, still.Shape->Min, still.Shape->Max)) {
                        staticPair(still, world.Sorted[k]);
                    }
                });
            }
        }
    }
}

}  // namespace

void Physics::Register(Collider& collider) {
    World& world = TheWorld();
    assert(collider._slot < 0);
    if (world.FreeSlots.empty()) {
        collider._slot = static_cast<int>(world.Slots.size());
        world.Slots.push_back({.Owner = &collider});
        // The step's buffers are kept as large as the slots, so that they never grow when units come
        // and go, or walk anywhere, in play: a slot is at most once in the dead or free list or among
        // the movers, a collider at most once among the step's movers and once among the static
        // proxies (which keep those gone until the static proxies are made again), a grid of every
        // collider as a mover still fits the cells reserved, and a step has about one event and one
        // or two pairs per collider (a denser crowd grows the pair buffers, by doubling).
        const std::size_t room = world.Slots.capacity();
        for (std::vector<std::uint64_t>* pairs :
             {&world.Previous, &world.Current, &world.Entered, &world.Told}) {
            pairs->reserve(2 * room);
        }
        world.StillTouching.reserve(2 * room);
        world.DeadSlots.reserve(room);
        world.FreeSlots.reserve(room);
        world.Events.reserve(room);
        world.Movers.reserve(room);
        world.NewStatics.reserve(room);
        world.ShallowNearEdges.reserve(room);
        world.Statics.reserve(room);
        world.Proxies.reserve(2 * room);
        world.MoverShapes.reserve(room);
        world.Entries.reserve(room);
        world.Sorted.reserve(room);
        world.Oversized.reserve(2 * room);
        world.PreviousRun.reserve(room + 1);
        world.BucketStart.reserve(static_cast<std::size_t>(DenseCellLimit(room)) + 1);
    } else {
        collider._slot = world.FreeSlots.back();
        world.FreeSlots.pop_back();
        world.Slots[static_cast<size_t>(collider._slot)] = {.Owner = &collider};
    }
    if (collider._hasBody) {
        AddMover(world, collider._slot);
    } else {
        AddStatic(collider);
    }
}

void Physics::AddStatic(Collider& collider) {
    // Made one of the static proxies at the next step, and watched, so that a move makes it again.
    World& world = TheWorld();
    world.NewStatics.push_back(collider._slot);
    collider._watchesMoves = true;
    collider._transform->WatchMoves(true);
}

void Physics::RemoveStatic(Collider& collider) {
    World& world = TheWorld();
    Slot& slot = world.Slots[static_cast<size_t>(collider._slot)];
    if (slot.StaticProxy >= 0) {
        world.Proxies[static_cast<size_t>(slot.StaticProxy)].Gone = true;
        slot.StaticProxy = -1;
    }
    if (collider._watchesMoves) {
        collider._watchesMoves = false;
        collider._transform->WatchMoves(false);
    }
}

void Physics::ColliderChanged(const Collider& collider) {
    if (collider._slot >= 0 && !collider._hasBody) {
        TheWorld().StaticsStale = true;
    }
}

void Physics::BodyChanged(Collider& collider) {
    World& world = TheWorld();
    if (collider._slot < 0) {
        return;
    }
    if (collider._hasBody) {
        RemoveStatic(collider);
        AddMover(world, collider._slot);
        return;
    }
    RemoveMover(world, collider._slot);
    AddStatic(collider);
}

void Physics::Unregister(Collider& collider) {
    World& world = TheWorld();
    assert(collider._slot >= 0);
    Slot& slot = world.Slots[static_cast<size_t>(collider._slot)];
    if (slot.MoverAt >= 0) {
        RemoveMover(world, collider._slot);
    } else {
        RemoveStatic(collider);
    }
    slot.Owner = nullptr;
    slot.Dead = true;
    // The slot is reused only after the next step has dropped its pairs.
    world.DeadSlots.push_back(collider._slot);
    collider._slot = -1;
}

bool Physics::Intersects(const Collider& a, const Collider& b) {
    return a.WorldShape().Intersects(b.WorldShape());
}

std::size_t Physics::OverlapCount() {
    const World& world = TheWorld();
    return static_cast<std::size_t>(
        std::count_if(world.Previous.begin(), world.Previous.end(), [&world](std::uint64_t key) {
            return world.Slots[static_cast<size_t>(LowSlot(key))].Owner != nullptr &&
                   world.Slots[static_cast<size_t>(HighSlot(key))].Owner != nullptr;
        }));
}

void Physics::GetOverlaps(std::vector<std::pair<Collider*, Collider*>>& out) {
    const World& world = TheWorld();
    out.clear();
    for (std::uint64_t key : world.Previous) {
        Collider* low = world.Slots[static_cast<size_t>(LowSlot(key))].Owner;
        Collider* high = world.Slots[static_cast<size_t>(HighSlot(key))].Owner;
        if (low != nullptr && high != nullptr) {
            out.emplace_back(low, high);
        }
    }
}

void Physics::RebuildStatics() {
    World& world = TheWorld();
    world.StaticsStale = false;
    world.StaticMovesSeen = Transform::WatchedMoves();
    world.Proxies.clear();
    for (size_t i = 0; i < world.Slots.size(); ++i) {
        Slot& slot = world.Slots[i];
        slot.StaticProxy = -1;
        Collider* collider = slot.Owner;
        if (collider == nullptr || slot.MoverAt >= 0 || !HasFiniteShape(slot, collider->StepShape())) {
            continue;
        }
        world.Proxies.push_back({.Shape = &collider->_stepShape,
                                 .Object = &collider->GetGameObject(),
                                 .Slot = static_cast<int>(i),
                                 .Trigger = collider->_isTrigger});
    }
    std::vector<Proxy>& proxies = world.Proxies;
    const auto depth = [](const Proxy& proxy) { return proxy.Shape->Max.z - proxy.Shape->Min.z; };
    float deep = 0.0f;
    if (!proxies.empty()) {
        const auto middle = proxies.begin() + static_cast<std::ptrdiff_t>(proxies.size() / 2);
        std::nth_element(proxies.begin(), middle, proxies.end(),
                         [&depth](const Proxy& a, const Proxy& b) { return depth(a) < depth(b); });
        deep = kDeepStatic * std::max(depth(*middle), 1e-3f);
    }
    const auto shallowEnd = std::partition(
        proxies.begin(), proxies.end(), [&depth, deep](const Proxy& proxy) { return depth(proxy) <= deep; });
    std::sort(proxies.begin(), shallowEnd,
              [](const Proxy& a, const Proxy& b) { return a.Shape->Min.z < b.Shape->Min.z; });
    world.ShallowStaticCount = static_cast<std::size_t>(shallowEnd - proxies.begin());
    world.StaticProxyCount = proxies.size();
    world.ShallowNearEdges.clear();
    world.ShallowStaticDepth = 0.0f;
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        const Proxy& proxy = proxies[i];
        world.Slots[static_cast<size_t>(proxy.Slot)].StaticProxy = static_cast<int>(i);
        if (i < world.ShallowStaticCount) {
            world.ShallowNearEdges.push_back(proxy.Shape->Min.z);
            world.ShallowStaticDepth = std::max(world.ShallowStaticDepth, depth(proxy));
        }
    }
}

bool Physics::StaticsOutOfDate() {
    const World& world = TheWorld();
    if (world.StaticsStale || world.StaticMovesSeen != Transform::WatchedMoves()) {
        return true;
    }
    // A collider enabled without a body may have been given one since (its object's body is enabled
    // after it): it counts only if it is still without.
    for (const int slot : world.NewStatics) {
        const Slot& at = world.Slots[static_cast<size_t>(slot)];
        if (at.Owner != nullptr && at.MoverAt < 0 && at.StaticProxy < 0) {
            return true;
        }
    }
    return false;
}

void Physics::GatherProxies() {
    World& world = TheWorld();
    if (StaticsOutOfDate()) {
        RebuildStatics();
    }
    world.NewStatics.clear();
    // The static proxies stay; the movers are gathered again, written in place (room for every mover
    // is made first, and what is left of it cut off after).
    // The movers' volumes are made into the step's own buffer, which they are read from in order,
    // rather than into their colliders, spread over the heap.
    world.Proxies.resize(world.StaticProxyCount + world.Movers.size());
    world.MoverShapes.resize(world.Movers.size());
    world.Entries.resize(world.Movers.size());
    std::size_t gathered = 0;
    double widthSum = 0.0;
    float widest = 0.0f;
    float near = std::numeric_limits<float>::infinity();
    float far = -std::numeric_limits<float>::infinity();
    for (const int slot : world.Movers) {
        Slot& at = world.Slots[static_cast<size_t>(slot)];
        Collider* collider = at.Owner;
        ColliderShape& shape = world.MoverShapes[gathered];
        collider->MoverShape(shape);
        if (!HasFiniteShape(at, shape)) {
            continue;
        }
        const auto index = static_cast<int>(world.StaticProxyCount + gathered);
        // The records are written field by field: one built aside and copied in whole is read back
        // across the smaller writes that made it, which stalls the copy on every mover.
        const bool trigger = collider->_isTrigger;
        Proxy& proxy = world.Proxies[static_cast<size_t>(index)];
        proxy.Shape = &shape;
        proxy.Object = &collider->GetGameObject();
        proxy.Slot = slot;
        proxy.Trigger = trigger;
        proxy.Body = true;
        proxy.Oversized = false;
        proxy.Gone = false;
        // Movers go into the grid; their cell is known once the cell edge is, from all their widths.
        const glm::vec3 size = shape.Max - shape.Min;
        const float width = std::max(size.x, size.z);
        widthSum += width;
        widest = std::max(widest, width);
        near = std::min(near, shape.Min.z);
        far = std::max(far, shape.Max.z);
        CellEntry& entry = world.Entries[gathered++];
        entry.Min = shape.Min;
        entry.Max = shape.Max;
        entry.Center = shape.Center;
        entry.Radius = shape.Radius;
        entry.Index = index;
        entry.Slot = slot;
        entry.Trigger = trigger;
        entry.Sphere = shape.ShapeKind == ColliderShape::Kind::Sphere;
    }
    world.Proxies.resize(world.StaticProxyCount + gathered);
    world.MoverShapes.resize(gathered);
    world.Entries.resize(gathered);
    world.MoversNear = near;
    world.MoversFar = far;
    world.MoverWidthSum = widthSum;
    world.WidestMover = widest;
}

void Physics::FindPairs() {
    World& world = TheWorld();
    world.Current.clear();
    world.Oversized.clear();
    std::vector<Proxy>& proxies = world.Proxies;
    // Without movers nothing can pair.
    if (world.Entries.empty()) {
        return;
    }
    // The cell edge: the ground width of the widest mover's bounds, so that every mover fits a cell,
    // but at most twice their mean width, so that one large mover does not crowd the cells of all the
    // others (it is tested against everything instead).
    const float meanWidth =
        static_cast<float>(world.MoverWidthSum / static_cast<double>(world.Entries.size()));
    const float cellSize = std::max(std::min(world.WidestMover, 2.0f * meanWidth), 1e-3f);
    const float inverseCell = 1.0f / cellSize;
    const float halfCell = 0.5f * cellSize;

    // Movers go into the grid by their centre: none is wider than a cell, so two that touch sit in the
    // same or neighbouring cells.
    glm::ivec2 lowCell(kCellLimit);
    glm::ivec2 highCell(-kCellLimit);
    for (CellEntry& entry : world.Entries) {
        const glm::vec3 size = entry.Max - entry.Min;
        if (std::max(size.x, size.z) > cellSize) {
            proxies[static_cast<size_t>(entry.Index)].Oversized = true;
            world.Oversized.push_back(entry.Index);
            continue;
        }
        const glm::vec3 centre = 0.5f * (entry.Min + entry.Max);
        entry.Cell = {CellOf(centre.x, inverseCell), CellOf(centre.z, inverseCell)};
        lowCell = glm::min(lowCell, entry.Cell);
        highCell = glm::max(highCell, entry.Cell);
    }
    if (!world.Oversized.empty()) {
        std::erase_if(world.Entries, [&proxies](const CellEntry& entry) {
            return proxies[static_cast<size_t>(entry.Index)].Oversized;
        });
    }
    // Static colliders (no body) look the movers up, since a pair needs a body on one side at least: a
    // mover touching one has its centre within half a cell of its bounds. Only the shallow ones whose
    // rows reach the movers' (oversized ones included) are looked at; the deep ones always are. Those
    // left out touch no mover, so their marks from earlier steps mislead no one.
    const auto firstShallow = std::lower_bound(world.ShallowNearEdges.begin(), world.ShallowNearEdges.end(),
                                               world.MoversNear - world.ShallowStaticDepth);
    const auto endShallow = std::upper_bound(firstShallow, world.ShallowNearEdges.end(), world.MoversFar);
    const auto classify = [&world, &proxies, halfCell, inverseCell](std::size_t index) {
        Proxy& proxy = proxies[index];
        if (proxy.Gone) {
            return;
        }
        const ColliderShape& shape = *proxy.Shape;
        proxy.Low = {CellOf(shape.Min.x - halfCell, inverseCell),
                     CellOf(shape.Min.z - halfCell, inverseCell)};
        proxy.High = {CellOf(shape.Max.x + halfCell, inverseCell),
                      CellOf(shape.Max.z + halfCell, inverseCell)};
        const glm::ivec2 span = proxy.High - proxy.Low + glm::ivec2(1);
        proxy.Oversized = static_cast<std::int64_t>(span.x) * span.y > kMaximumCellsPerCollider;
        (proxy.Oversized ? world.Oversized : world.Statics).push_back(static_cast<int>(index));
    };
    world.Statics.clear();
    for (auto edge = firstShallow; edge != endShallow; ++edge) {
        classify(static_cast<std::size_t>(edge - world.ShallowNearEdges.begin()));
    }
    for (std::size_t index = world.ShallowStaticCount; index < world.StaticProxyCount; ++index) {
        classify(index);
    }
    const auto found = [&world](int slotA, int slotB) { world.Current.push_back(PairKey(slotA, slotB)); };
    // Units (spheres) are tested from the grid's records; the proxies are visited for other shapes
    // and, rarely, for a touching pair's objects.
    const auto proxyOf = [&proxies](const CellEntry& entry) -> const Proxy& {
        return proxies[static_cast<size_t>(entry.Index)];
    };
    // A unit's sphere is tested together with the bounds, joined without a branch: which neighbours
    // touch is anyone's guess, and a branch between the two tests is mispredicted half the time.
    const auto moverPair = [&proxyOf, &found](const CellEntry& a, const CellEntry& b) {
        const bool bounds = BoundsOverlap(a.Min, a.Max, b.Min, b.Max);
        const bool touch = a.Sphere && b.Sphere
                               ? bounds & ColliderShape::SpheresTouch(a.Center, a.Radius, b.Center, b.Radius)
                               : bounds && proxyOf(a).Shape->IntersectsWithinBounds(*proxyOf(b).Shape);
        if (touch && proxyOf(a).Object != proxyOf(b).Object) {
            found(a.Slot, b.Slot);
        }
    };
    const auto staticPair = [&proxyOf, &found](const Proxy& still, const CellEntry& mover) {
        const bool touch = mover.Sphere
                               ? still.Shape->IntersectsSphereWithinBounds(mover.Center, mover.Radius)
                               : still.Shape->IntersectsWithinBounds(*proxyOf(mover).Shape);
        if (touch && still.Object != proxyOf(mover).Object) {
            found(still.Slot, mover.Slot);
        }
    };
    // The movers usually crowd a map of some thousand cells: then the grid is a dense array over
    // their cells, row by row, so neighbouring cells of a row are one run of the sorted movers.
    // Movers spread far apart (a unit thrown off the map) make the cells hashed into buckets instead.
    const glm::i64vec2 extent = glm::i64vec2(highCell) - glm::i64vec2(lowCell) + glm::i64vec2(1);
    if (!world.Entries.empty() && extent.x * extent.y <= DenseCellLimit(world.Entries.size())) {
        FindPairsInDenseGrid(lowCell, glm::ivec2(extent), moverPair, staticPair);
    } else {
        FindPairsInHashedGrid(moverPair, staticPair);
    }
    // Oversized colliders against everything else; among themselves, each pair once.
    for (const int big : world.Oversized) {
        const Proxy& large = proxies[static_cast<size_t>(big)];
        for (size_t i = 0; i < proxies.size(); ++i) {
            const Proxy& other = proxies[i];
            const auto index = static_cast<int>(i);
            if (index == big || other.Gone || !MayPair(large, other) || (other.Oversized && index < big)) {
                continue;
            }
            if (large.Shape->Intersects(*other.Shape)) {
                found(large.Slot, other.Slot);
            }
        }
    }
}

void Physics::CollectEvents() {
    World& world = TheWorld();
    world.Events.clear();
    // Events are told in key order, exits first, however the pairs are kept.
    auto tell = [&world](std::vector<std::uint64_t>& keys, bool enter) {
        std::sort(keys.begin(), keys.end());
        for (const std::uint64_t key : keys) {
            const int low = LowSlot(key);
            const int high = HighSlot(key);
            if (!world.Slots[static_cast<size_t>(low)].Dead && !world.Slots[static_cast<size_t>(high)].Dead) {
                world.Events.push_back({low, high, enter});
            }
        }
    };
    // Each pair found is looked up among the last step's pairs of its higher slot (a unit's few with
    // the map and the units before it): marked if it was there, new otherwise. Nearly all pairs last
    // from step to step, so only the new and the ended ones are sorted.
    const std::vector<std::uint64_t>& previous = world.Previous;
    // As large as the pair buffers, which grow by doubling: assign alone would grow it to every new
    // largest count of pairs, one allocation each.
    world.StillTouching.reserve(previous.capacity());
    world.StillTouching.assign(previous.size(), 0);
    world.Entered.clear();
    const std::size_t runs = world.PreviousRun.size() - 1;
    for (const std::uint64_t key : world.Current) {
        const auto high = static_cast<std::size_t>(HighSlot(key));
        std::uint32_t k = high < runs ? world.PreviousRun[high] : 0;
        const std::uint32_t end = high < runs ? world.PreviousRun[high + 1] : 0;
        while (k < end && previous[k] != key) {
            ++k;
        }
        if (k < end) {
            world.StillTouching[k] = 1;
        } else {
            world.Entered.push_back(key);
        }
    }
    // Pairs that ended: exits, unless a side was disabled, deactivated or destroyed. Then the pairs
    // that began.
    world.Told.clear();
    for (std::size_t k = 0; k < previous.size(); ++k) {
        if (!world.StillTouching[k]) {
            world.Told.push_back(previous[k]);
        }
    }
    tell(world.Told, false);
    world.Told.assign(world.Entered.begin(), world.Entered.end());
    tell(world.Told, true);
    // This step's pairs by higher slot, for the next: the lasting ones merged with the new ones (the
    // buffer of the found pairs is free again).
    std::sort(world.Entered.begin(), world.Entered.end(), ByHigherSlot);
    std::vector<std::uint64_t>& next = world.Current;
    next.clear();
    auto entered = world.Entered.begin();
    for (std::size_t k = 0; k < previous.size(); ++k) {
        if (!world.StillTouching[k]) {
            continue;
        }
        for (; entered != world.Entered.end() && ByHigherSlot(*entered, previous[k]); ++entered) {
            next.push_back(*entered);
        }
        next.push_back(previous[k]);
    }
    next.insert(next.end(), entered, world.Entered.end());
    std::swap(world.Previous, world.Current);
    IndexPreviousBySlot(world);

    for (int slot : world.DeadSlots) {
        world.Slots[static_cast<size_t>(slot)].Dead = false;
        world.FreeSlots.push_back(slot);
    }
    world.DeadSlots.clear();
}

void Physics::Deliver(int selfSlot, int otherSlot, bool enter) {
    const auto live = [](int slot) -> Collider* {
        Collider* collider = TheWorld().Slots[static_cast<size_t>(slot)].Owner;
        return collider != nullptr && !BeingDestroyed(collider->GetGameObject()) ? collider : nullptr;
    };
    Collider* self = live(selfSlot);
    Collider* other = live(otherSlot);
    if (self == nullptr || other == nullptr) {
        return;
    }
    const auto& components = self->GetGameObject().Components();
    // Components added by a handler are not told of this event; removed ones shorten the walk.
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && i < components.size(); ++i) {
        Component* component = components[i].get();
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        if (enter) {
            component->OnTriggerEnter(*other);
        } else {
            component->OnTriggerExit(*other);
        }
        if (live(selfSlot) == nullptr || live(otherSlot) == nullptr) {
            return;
        }
    }
}

void Physics::Step() {
    World& world = TheWorld();
    assert(!world.Stepping && "Physics::Step was called from a trigger handler");
    world.Stepping = true;
    GatherProxies();
    FindPairs();
    CollectEvents();
    // Delivered by index: the list is not touched by handlers, which cannot step.
    for (std::size_t i = 0; i < world.Events.size(); ++i) {
        const PendingEvent& event = world.Events[i];
        Deliver(event.FirstSlot, event.SecondSlot, event.Enter);
        Deliver(event.SecondSlot, event.FirstSlot, event.Enter);
    }
    world.Events.clear();
    world.Stepping = false;
}

}  // namespace Engine
