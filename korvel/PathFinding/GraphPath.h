#pragma once

#include <vector>

namespace Korvel::PathFinding {

class GraphNode;

// A path found by the search: its nodes from start to end (empty when there is none) and the summed
// cost of its edges.
struct GraphPath {
    std::vector<GraphNode*> Nodes;
    int Cost = 0;
};

}  // namespace Korvel::PathFinding
