/*
 * Finds the cheapest route over state shared by the nodes and the static fields: GetPath wipes
 * what the last search left, Search spreads costs outward from the start, and BuildShortestPath
 * follows the predecessors back from the end. The wipe has to come first, since a leftover cost or
 * visited mark could make Search pass over a node. The nodes keep their marks afterwards, until a
 * later search clears them.
 */
#include "korvel/PathFinding/DijkstraSearch.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "korvel/PathFinding/GraphNode.h"

namespace Korvel::PathFinding {

GraphPath DijkstraSearch::GetPath(GraphNode& start, GraphNode& end) {
    _start = &start;
    _end = &end;
    _shortestPathCost = 0;
    _shortestPathLength = 0;
    _nodeVisits = 0;
    start.ClearPrevSearchFlags();
    // An end the start cannot reach is not touched by the reset; without this it would still carry
    // the predecessor of an earlier search, and that stale route would come back as this one's path.
    end.NearestToStart = nullptr;
    end.MinCostToStart.reset();
    end.Visited = false;
    Search();
    GraphPath path = BuildShortestPath();
    _start = nullptr;
    _end = nullptr;
    return path;
}

void DijkstraSearch::Search() {
    _start->MinCostToStart = 0;
    std::vector<GraphNode*> open{_start};
    std::vector<const Edge*> edges;
    while (!open.empty()) {
        ++_nodeVisits;
        // A node gets its cost before it joins the list, so the dereference is valid for each one
        // here.
        std::stable_sort(open.begin(), open.end(), [](const GraphNode* a, const GraphNode* b) {
            return *a->MinCostToStart < *b->MinCostToStart;
        });
        GraphNode* current = open.front();
        open.erase(open.begin());

        edges.clear();
        for (const Edge& edge : current->Connections) {
            edges.push_back(&edge);
        }
        std::stable_sort(edges.begin(), edges.end(),
                         [](const Edge* a, const Edge* b) { return a->Cost < b->Cost; });
        for (const Edge* edge : edges) {
            GraphNode* next = edge->ConnectedNode;
            if (edge->Skip || next->Visited) {
                continue;
            }
            const int cost = *current->MinCostToStart + edge->Cost;
            if (!next->MinCostToStart.has_value() || cost < *next->MinCostToStart) {
                next->MinCostToStart = cost;
                next->NearestToStart = current;
                if (std::find(open.begin(), open.end(), next) == open.end()) {
                    open.push_back(next);
                }
            }
        }
        current->Visited = true;
        // The end counts as found when it is taken off the list, not when first seen: with
        // start-end 10, start-B 2 and B-end 3 it is listed at 10, lowered to 5 through B, then
        // taken. Visited nodes are not lowered again, which relies on costs not being negative.
        if (current == _end) {
            return;
        }
    }
}

GraphPath DijkstraSearch::BuildShortestPath() {
    GraphPath path;
    path.Nodes.push_back(_end);
    for (GraphNode* node = _end; node->NearestToStart != nullptr; node = node->NearestToStart) {
        GraphNode* previous = node->NearestToStart;
        const Edge* back = nullptr;
        int backEdges = 0;
        // Cost and length are summed from the edges leading back, so they match the searched
        // direction only if both directions carry equal values.
        for (const Edge& edge : node->Connections) {
            if (edge.ConnectedNode == previous) {
                back = &edge;
                ++backEdges;
            }
        }
        if (backEdges != 1) {
            Engine::Log::Error(
                "No path from '{}' to '{}': '{}' has {} edges back to '{}' where exactly one is needed "
                "(join nodes with AddConnection)",
                _start->Name, _end->Name, node->Name, backEdges, previous->Name);
            _shortestPathCost = 0;
            _shortestPathLength = 0;
            return {};
        }
        _shortestPathLength += back->Length;
        _shortestPathCost += back->Cost;
        path.Nodes.push_back(previous);
    }
    // The end alone has no predecessor: it was not reached, or it is the start.
    if (path.Nodes.size() == 1) {
        return {};
    }
    std::reverse(path.Nodes.begin(), path.Nodes.end());
    path.Cost = _shortestPathCost;
    return path;
}

}  // namespace Korvel::PathFinding
