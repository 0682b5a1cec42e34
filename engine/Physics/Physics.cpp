#include "engine/Physics/Physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Core/Log.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/GameObject.h"

namespace Engine {
namespace {

// Cell coordinates are clamped to this range, so a collider thrown far away cannot overflow them.
constexpr int kCellLimit = 1 << 20;
// A dense grid may always have this many cells (besides eight a mover).
constexpr std::int64_t kDenseCellsAtLeast = 4096;

struct Slot {
    Collider* Owner = nullptr;  // nullptr once unregistered
    bool Dead = false;          // unregistered since the last step: its pairs end without exits
};

// One valid collider of the step. Its shape is the collider's own, kept for the step (handlers, which
// could change it, run after every pair has been found).
struct Proxy {
    const ColliderShape* Shape = nullptr;
    glm::ivec2 Low{0};   // first ground cell covered (x, z)
    glm::ivec2 High{0};  // last ground cell covered
    const GameObject* Object = nullptr;
    int Slot = 0;
    bool Trigger = false;
    bool Body = false;
    bool Oversized = false;  // covers too many cells for the grid
};

// One mover in the grid: the ground cell of its centre and its bounds, so that neighbours are sifted
// without visiting the proxies.
struct CellEntry {
    glm::ivec2 Cell{0};
    std::uint32_t Bucket = 0;
    int Index = 0;  // of the proxy
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
    bool Trigger = false;
};

struct PendingEvent {
    Ref<Collider> First;
    Ref<Collider> Second;
    int FirstSlot = 0;
    int SecondSlot = 0;
    bool Enter = false;
};

struct World {
    std::vector<Slot> Slots;
    std::vector<int> FreeSlots;
    std::vector<int> DeadSlots;

    std::vector<Proxy> Proxies;
    std::vector<CellEntry> Entries;
    std::vector<CellEntry> Sorted;
    std::vector<std::uint32_t> BucketStart;  // counting sort: bucket b holds Sorted[start[b], start[b+1])
    std::vector<int> Statics;                // proxies without a body
    std::vector<int> Oversized;              // proxies too big for the grid

    std::vector<std::uint64_t> Previous;  // sorted pair keys of the last step
    std::vector<std::uint64_t> Current;
    std::vector<PendingEvent> Events;
    bool Stepping = false;
};

World& TheWorld() {
    static World world;
    return world;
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
    return minA.x <= maxB.x && minB.x <= maxA.x && minA.z <= maxB.z && minB.z <= maxA.z && minA.y <= maxB.y &&
           minB.y <= maxA.y;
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

// Sorts the entries into `bucketCount` buckets by their Bucket (a counting sort): bucket b holds
// Sorted[BucketStart[b], BucketStart[b + 1]).
void SortIntoBuckets(World& world, std::size_t bucketCount) {
    world.BucketStart.assign(bucketCount + 1, 0);
    for (const CellEntry& entry : world.Entries) {
        ++world.BucketStart[entry.Bucket + 1];
    }
    for (std::size_t b = 0; b < bucketCount; ++b) {
        world.BucketStart[b + 1] += world.BucketStart[b];
    }
    world.Sorted.resize(world.Entries.size());
    for (const CellEntry& entry : world.Entries) {
        world.Sorted[world.BucketStart[entry.Bucket]++] = entry;
    }
    // The scatter moved each start to the next bucket's; shift them back.
    for (std::size_t b = bucketCount; b > 0; --b) {
        world.BucketStart[b] = world.BucketStart[b - 1];
    }
    world.BucketStart[0] = 0;
}

template <class Test>
void FindPairsInDenseGrid(glm::ivec2 lowCell, glm::ivec2 extent, Test&& test) {
    World& world = TheWorld();
    const auto cellIndex = [lowCell, extent](glm::ivec2 cell) {
        return static_cast<std::uint32_t>((cell.x - lowCell.x) + (cell.y - lowCell.y) * extent.x);
    };
    for (CellEntry& entry : world.Entries) {
        entry.Bucket = cellIndex(entry.Cell);
    }
    SortIntoBuckets(world, static_cast<std::size_t>(extent.x) * static_cast<std::size_t>(extent.y));
    const std::vector<std::uint32_t>& start = world.BucketStart;
    // Movers of cells `first` to `last` of one row (by index), each against `against`.
    const auto forMoversInRun = [&world, &start](std::uint32_t first, std::uint32_t last, auto&& visit) {
        for (std::uint32_t k = start[first]; k < start[last + 1]; ++k) {
            visit(world.Sorted[k]);
        }
    };
    // Mover against mover: the later movers of its own cell and of the next one in its row, and the
    // three cells above it in the next row.
    for (std::uint32_t i = 0; i < world.Sorted.size(); ++i) {
        const CellEntry& first = world.Sorted[i];
        const glm::ivec2 at = first.Cell - lowCell;
        const auto against = [&first, &test](const CellEntry& second) {
            if ((first.Trigger || second.Trigger) &&
                BoundsOverlap(first.Min, first.Max, second.Min, second.Max)) {
                test(first.Index, second.Index);
            }
        };
        const std::uint32_t runEnd = start[first.Bucket + (at.x + 1 < extent.x ? 2 : 1)];
        for (std::uint32_t k = i + 1; k < runEnd; ++k) {
            against(world.Sorted[k]);
        }
        if (at.y + 1 < extent.y) {
            const std::uint32_t row =
                first.Bucket + static_cast<std::uint32_t>(extent.x) - static_cast<std::uint32_t>(at.x);
            forMoversInRun(row + static_cast<std::uint32_t>(std::max(at.x - 1, 0)),
                           row + static_cast<std::uint32_t>(std::min(at.x + 1, extent.x - 1)), against);
        }
    }
    // Static colliders against the movers in the cells around them, row by row.
    const glm::ivec2 highCell = lowCell + extent - glm::ivec2(1);
    for (const int index : world.Statics) {
        const Proxy& still = world.Proxies[static_cast<size_t>(index)];
        const glm::ivec2 low = glm::max(still.Low, lowCell);
        const glm::ivec2 high = glm::min(still.High, highCell);
        if (low.x > high.x) {
            continue;
        }
        for (int z = low.y; z <= high.y; ++z) {
            forMoversInRun(cellIndex({low.x, z}), cellIndex({high.x, z}),
                           [&still, &test, index](const CellEntry& entry) {
                               if ((still.Trigger || entry.Trigger) &&
                                   BoundsOverlap(still.Shape->Min, still.Shape->Max, entry.Min, entry.Max)) {
                                   test(index, entry.Index);
                               }
                           });
        }
    }
}

template <class Test>
void FindPairsInHashedGrid(Test&& test) {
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
        auto against = [&world, &first, &test](std::uint32_t k) {
            const CellEntry& second = world.Sorted[k];
            if ((first.Trigger || second.Trigger) &&
                BoundsOverlap(first.Min, first.Max, second.Min, second.Max)) {
                test(first.Index, second.Index);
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
                forMoversIn({x, z}, [&world, &still, &test, index](std::uint32_t k) {
                    const CellEntry& entry = world.Sorted[k];
                    if ((still.Trigger || entry.Trigger) &&
                        BoundsOverlap(still.Shape->Min, still.Shape->Max, entry.Min, entry.Max)) {
                        test(index, entry.Index);
                    }
                });
            }
        }
    }
}

}  // namespace

bool Physics::IsLive(const Collider& collider, int slot) {
    return collider._slot == slot && !BeingDestroyed(collider.GetGameObject());
}

void Physics::Register(Collider& collider) {
    World& world = TheWorld();
    assert(collider._slot < 0);
    if (world.FreeSlots.empty()) {
        collider._slot = static_cast<int>(world.Slots.size());
        world.Slots.push_back({&collider, false});
        // A slot is at most once in the dead or free list, and a step has about one event per
        // collider: kept as large as the slots, these never grow when units come and go in play.
        const std::size_t room = world.Slots.capacity();
        world.DeadSlots.reserve(room);
        world.FreeSlots.reserve(room);
        world.Events.reserve(room);
    } else {
        collider._slot = world.FreeSlots.back();
        world.FreeSlots.pop_back();
        world.Slots[static_cast<size_t>(collider._slot)] = {&collider, false};
    }
}

void Physics::Unregister(Collider& collider) {
    World& world = TheWorld();
    assert(collider._slot >= 0);
    Slot& slot = world.Slots[static_cast<size_t>(collider._slot)];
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

void Physics::GatherProxies() {
    World& world = TheWorld();
    world.Proxies.clear();
    for (size_t i = 0; i < world.Slots.size(); ++i) {
        Collider* collider = world.Slots[i].Owner;
        if (collider == nullptr) {
            continue;
        }
        Proxy proxy;
        proxy.Shape = &collider->StepShape();
        if (!collider->_stepShapeFinite) {
            if (!collider->_reportedBadShape) {
                collider->_reportedBadShape = true;
                Log::Write(LogLevel::Error,
                           "A collider is placed at a position that is not a finite number; it touches "
                           "nothing until it is placed again",
                           &collider->GetGameObject());
            }
            continue;
        }
        collider->_reportedBadShape = false;
        proxy.Object = &collider->GetGameObject();
        proxy.Slot = static_cast<int>(i);
        proxy.Trigger = collider->_isTrigger;
        proxy.Body = collider->_hasBody;
        world.Proxies.push_back(proxy);
    }
}

void Physics::FindPairs() {
    World& world = TheWorld();
    world.Current.clear();
    std::vector<Proxy>& proxies = world.Proxies;

    // The cell edge: the ground width of the widest mover's bounds, so that every mover fits a cell,
    // but at most twice their mean width, so that one large mover does not crowd the cells of all the
    // others (it is tested against everything instead). Without movers nothing can pair.
    double moverWidth = 0.0;
    float widest = 0.0f;
    int movers = 0;
    for (const Proxy& proxy : proxies) {
        if (proxy.Body) {
            const glm::vec3 size = proxy.Shape->Max - proxy.Shape->Min;
            const float width = std::max(size.x, size.z);
            moverWidth += width;
            widest = std::max(widest, width);
            ++movers;
        }
    }
    if (movers == 0) {
        return;
    }
    const float cellSize = std::max(std::min(widest, 2.0f * static_cast<float>(moverWidth / movers)), 1e-3f);
    const float inverseCell = 1.0f / cellSize;
    const float halfCell = 0.5f * cellSize;

    // Movers go into the grid by their centre: none is wider than a cell, so two that touch sit in the
    // same or neighbouring cells. Static colliders (no body) look the movers up, since a pair needs a
    // body on one side at least: a mover touching one has its centre within half a cell of its bounds.
    world.Entries.clear();
    world.Statics.clear();
    world.Oversized.clear();
    for (size_t i = 0; i < proxies.size(); ++i) {
        Proxy& proxy = proxies[i];
        const ColliderShape& shape = *proxy.Shape;
        if (proxy.Body) {
            const glm::vec3 size = shape.Max - shape.Min;
            proxy.Oversized = std::max(size.x, size.z) > cellSize;
            if (!proxy.Oversized) {
                const glm::vec3 centre = 0.5f * (shape.Min + shape.Max);
                world.Entries.push_back({{CellOf(centre.x, inverseCell), CellOf(centre.z, inverseCell)},
                                         0,
                                         static_cast<int>(i),
                                         shape.Min,
                                         shape.Max,
                                         proxy.Trigger});
            }
        } else {
            proxy.Low = {CellOf(shape.Min.x - halfCell, inverseCell),
                         CellOf(shape.Min.z - halfCell, inverseCell)};
            proxy.High = {CellOf(shape.Max.x + halfCell, inverseCell),
                          CellOf(shape.Max.z + halfCell, inverseCell)};
            const glm::ivec2 span = proxy.High - proxy.Low + glm::ivec2(1);
            proxy.Oversized = static_cast<std::int64_t>(span.x) * span.y > kMaximumCellsPerCollider;
            if (!proxy.Oversized) {
                world.Statics.push_back(static_cast<int>(i));
            }
        }
        if (proxy.Oversized) {
            world.Oversized.push_back(static_cast<int>(i));
        }
    }

    auto test = [&world, &proxies](int i, int j) {
        const Proxy& a = proxies[static_cast<size_t>(i)];
        const Proxy& b = proxies[static_cast<size_t>(j)];
        if (a.Object != b.Object && a.Shape->IntersectsWithinBounds(*b.Shape)) {
            world.Current.push_back(PairKey(a.Slot, b.Slot));
        }
    };
    // The movers usually crowd a map of some thousand cells: then the grid is a dense array over
    // their cells, row by row, so neighbouring cells of a row are one run of the sorted movers.
    // Movers spread far apart (a unit thrown off the map) make the cells hashed into buckets instead.
    glm::ivec2 lowCell(kCellLimit);
    glm::ivec2 highCell(-kCellLimit);
    for (const CellEntry& entry : world.Entries) {
        lowCell = glm::min(lowCell, entry.Cell);
        highCell = glm::max(highCell, entry.Cell);
    }
    const glm::i64vec2 extent = glm::i64vec2(highCell) - glm::i64vec2(lowCell) + glm::i64vec2(1);
    const std::int64_t denseLimit = 8 * static_cast<std::int64_t>(world.Entries.size()) + kDenseCellsAtLeast;
    if (!world.Entries.empty() && extent.x * extent.y <= denseLimit) {
        // Room for the largest dense grid of this many movers, so that the cells the crowd covers as
        // it walks never make the step allocate.
        world.BucketStart.reserve(static_cast<std::size_t>(denseLimit) + 1);
        FindPairsInDenseGrid(lowCell, glm::ivec2(extent), test);
    } else {
        FindPairsInHashedGrid(test);
    }
    // Oversized colliders against everything else; among themselves, each pair once.
    for (size_t k = 0; k < world.Oversized.size(); ++k) {
        const int big = world.Oversized[k];
        for (size_t i = 0; i < proxies.size(); ++i) {
            const auto other = static_cast<int>(i);
            if (other == big || !MayPair(proxies[static_cast<size_t>(big)], proxies[i])) {
                continue;
            }
            if (proxies[i].Oversized && other < big) {
                continue;
            }
            if (proxies[static_cast<size_t>(big)].Shape->BoundsOverlap(*proxies[i].Shape)) {
                test(big, other);
            }
        }
    }
    std::sort(world.Current.begin(), world.Current.end());
}

void Physics::CollectEvents() {
    World& world = TheWorld();
    world.Events.clear();
    auto push = [&world](std::uint64_t key, bool enter) {
        const int low = LowSlot(key);
        const int high = HighSlot(key);
        world.Events.push_back({world.Slots[static_cast<size_t>(low)].Owner,
                                world.Slots[static_cast<size_t>(high)].Owner, low, high, enter});
    };
    // Pairs that ended: exits, unless a side was disabled, deactivated or destroyed.
    auto current = world.Current.begin();
    for (std::uint64_t key : world.Previous) {
        while (current != world.Current.end() && *current < key) {
            ++current;
        }
        if (current != world.Current.end() && *current == key) {
            continue;
        }
        if (!world.Slots[static_cast<size_t>(LowSlot(key))].Dead &&
            !world.Slots[static_cast<size_t>(HighSlot(key))].Dead) {
            push(key, false);
        }
    }
    // Pairs that began.
    auto previous = world.Previous.begin();
    for (std::uint64_t key : world.Current) {
        while (previous != world.Previous.end() && *previous < key) {
            ++previous;
        }
        if (previous == world.Previous.end() || *previous != key) {
            push(key, true);
        }
    }
    std::swap(world.Previous, world.Current);
    for (int slot : world.DeadSlots) {
        world.Slots[static_cast<size_t>(slot)].Dead = false;
        world.FreeSlots.push_back(slot);
    }
    world.DeadSlots.clear();
}

void Physics::Deliver(const Ref<Collider>& self, int selfSlot, const Ref<Collider>& other, int otherSlot,
                      bool enter) {
    const auto live = [](const Ref<Collider>& ref, int slot) {
        const Collider* collider = ref.Get();
        return collider != nullptr && IsLive(*collider, slot);
    };
    if (!live(self, selfSlot) || !live(other, otherSlot)) {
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
        if (!live(self, selfSlot) || !live(other, otherSlot)) {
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
        Deliver(event.First, event.FirstSlot, event.Second, event.SecondSlot, event.Enter);
        Deliver(event.Second, event.SecondSlot, event.First, event.FirstSlot, event.Enter);
    }
    world.Events.clear();
    world.Stepping = false;
}

}  // namespace Engine
