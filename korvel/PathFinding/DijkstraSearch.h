#pragma once

#include "korvel/PathFinding/GraphPath.h"

namespace Korvel::PathFinding {

class GraphNode;

// The shortest path between two nodes by Dijkstra's algorithm, on a sorted open list. Meant for
// small graphs: the open list is sorted again for every node visited. The search state lives in the
// nodes and here, so one search runs at a time, on the main thread.
//
// Ties are settled by order: of two nodes with the same cost the one that joined the open list first
// is visited first, the edges of a node are tried cheapest first and, at equal cost, in their
// order, and an equal cost never replaces the predecessor found first.
class DijkstraSearch {
  public:
    // The path from `start` to `end` with its cost; empty with cost 0 when `end` cannot be reached or
    // is `start`.
    static GraphPath GetPath(GraphNode& start, GraphNode& end);

    // What the last search did: nodes taken off the open list, and the summed Length of the path's
    // edges.
    static int NodeVisits() { return _nodeVisits; }
    static int ShortestPathLength() { return _shortestPathLength; }

  private:
    static void Search();
    static GraphPath BuildShortestPath();

    static inline GraphNode* _start = nullptr;
    static inline GraphNode* _end = nullptr;
    static inline int _nodeVisits = 0;
    static inline int _shortestPathLength = 0;
    static inline int _shortestPathCost = 0;
};

}  // namespace Korvel::PathFinding
