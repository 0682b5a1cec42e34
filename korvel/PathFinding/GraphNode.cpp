#include "korvel/PathFinding/GraphNode.h"

#include <algorithm>
#include <cassert>

namespace Korvel::PathFinding {

void GraphNode::AddConnection(GraphNode& node, int cost) {
    if (!HasConnectionTo(node)) {
        Connections.emplace_back(node, cost, 0);
    }
    if (!node.HasConnectionTo(*this)) {
        node.Connections.emplace_back(*this, cost, 0);
    }
}

void GraphNode::AddConnections(const std::vector<std::pair<GraphNode*, int>>& connections) {
    for (const auto& [node, cost] : connections) {
        assert(node != nullptr && "a connection leads to a node");
        if (node != nullptr) {
            AddConnection(*node, cost);
        }
    }
}

bool GraphNode::HasConnectionTo(const GraphNode& node) const {
    return std::any_of(Connections.begin(), Connections.end(),
                       [&node](const Edge& edge) { return edge.ConnectedNode == &node; });
}

void GraphNode::UpdateAllConnectionsState(bool skip) {
    for (Edge& edge : Connections) {
        edge.Skip = skip;
        edge.ConnectedNode->UpdateConnectionsState(skip, *this);
    }
}

void GraphNode::UpdateConnectionsState(bool skip, const GraphNode& toNode) {
    for (Edge& edge : Connections) {
        if (edge.ConnectedNode == &toNode) {
            edge.Skip = skip;
        }
    }
}

void GraphNode::ClearSearchState() {
    NearestToStart = nullptr;
    MinCostToStart.reset();
    Visited = false;
}

void GraphNode::ClearPrevSearchFlags() {
    // Each reachable node once, walked with a list of its own: following every route instead (as a
    // plain recursion guarded only against the nodes on its current route does) takes time that
    // grows with the number of routes, which explodes on any well-connected graph.
    std::vector<GraphNode*> reached{this};
    ClearingNow = true;
    for (std::size_t i = 0; i < reached.size(); ++i) {
        GraphNode& node = *reached[i];
        node.ClearSearchState();
        for (const Edge& edge : node.Connections) {
            if (!edge.ConnectedNode->ClearingNow) {
                edge.ConnectedNode->ClearingNow = true;
                reached.push_back(edge.ConnectedNode);
            }
        }
    }
    for (GraphNode* node : reached) {
        node->ClearingNow = false;
    }
}

}  // namespace Korvel::PathFinding
