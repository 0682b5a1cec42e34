#pragma once

#include <string>

namespace Korvel::PathFinding {

class GraphNode;

// One directed connection of a graph node. The node it leads to is not owned: the caller keeps
// every node of a graph alive as long as the graph is searched.
class Edge {
  public:
    Edge(GraphNode& connectedNode, int cost, int length)
        : Cost(cost), Length(length), ConnectedNode(&connectedNode) {}

    // "-> {name of the connected node}".
    std::string ToString() const;

    // The weight the search minimises.
    int Cost = 0;
    // A second measure, summed along the found path (0 for connections made by AddConnection).
    int Length = 0;
    GraphNode* ConnectedNode = nullptr;
    // A skipped edge is ignored by the search (the connection is blocked, not removed).
    bool Skip = false;
};

}  // namespace Korvel::PathFinding
