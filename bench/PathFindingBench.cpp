#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "korvel/PathFinding/GraphNode.h"
#include "korvel/PathFinding/NavigationLogic.h"

namespace {

using Korvel::PathFinding::GraphNode;
using Korvel::PathFinding::NavigationLogic;

// A search from one corner of an N x N grid of nodes to the other, each node joined to its right and
// upper neighbour with costs 1 to 3: the library's cost on a graph the size of a level map (8) and
// well beyond it. The open list is sorted again for every node visited, so this grows faster than N².
void PathFindingGrid(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<GraphNode>> nodes;
    for (int i = 0; i < size * size; ++i) {
        nodes.push_back(std::make_unique<GraphNode>(std::to_string(i)));
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            GraphNode& node = *nodes[static_cast<std::size_t>(y * size + x)];
            if (x + 1 < size) {
                node.AddConnection(*nodes[static_cast<std::size_t>(y * size + x + 1)], 1 + (x * 7 + y) % 3);
            }
            if (y + 1 < size) {
                node.AddConnection(*nodes[static_cast<std::size_t>((y + 1) * size + x)], 1 + (y * 5 + x) % 3);
            }
        }
    }
    GraphNode& start = *nodes.front();
    GraphNode& end = *nodes.back();
    std::size_t length = 0;
    for (auto _ : state) {
        const auto path = NavigationLogic::GetPath(start, end);
        length = path.Nodes.size();
        benchmark::DoNotOptimize(path.Cost);
    }
    if (length < static_cast<std::size_t>(2 * size - 1)) {
        state.SkipWithError("the path must cross the grid");
    }
    state.counters["nodes"] = static_cast<double>(size * size);
}
BENCHMARK(PathFindingGrid)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
