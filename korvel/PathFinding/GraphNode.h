#pragma once

#include <fmt/format.h>

#include <any>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "korvel/PathFinding/Edge.h"

namespace Korvel::PathFinding {

// One node of a small weighted graph: what it stands for, its connections and the state the last
// search left in it. Nodes are joined two ways by AddConnection and refer to each other by address,
// so a node is neither copied nor moved once it has connections; whoever builds the graph owns its
// nodes.
class GraphNode {
  public:
    explicit GraphNode(std::string name) : Name(std::move(name)) {}
    // A node standing for `target`, named by its text form (its ToString(), else its formatted value).
    template <class T>
    requires(!std::convertible_to<const T&, std::string_view>) explicit GraphNode(const T& target)
        : Target(target), Name(TextOf(target)) {}

    GraphNode(const GraphNode&) = delete;
    GraphNode& operator=(const GraphNode&) = delete;

    // Joins this node and `node` both ways with `cost`. A direction that is joined already keeps its
    // edge: calling it again, or with another cost, changes nothing.
    void AddConnection(GraphNode& node, int cost);
    // AddConnection for each pair, in order.
    void AddConnections(const std::vector<std::pair<GraphNode*, int>>& connections);
    bool HasConnectionTo(const GraphNode& node) const;
    // Blocks (true) or opens (false) the node for the search: every edge of this node, and every edge
    // of its neighbours that leads back to it.
    void UpdateAllConnectionsState(bool skip);
    // Blocks or opens this node's edges that lead to `toNode`.
    void UpdateConnectionsState(bool skip, const GraphNode& toNode);
    // Forgets the search state of this node and of every node it reaches, skipped edges included.
    void ClearPrevSearchFlags();

    // The node's text form: its name.
    const std::string& ToString() const { return Name; }

    // What the node stands for; empty for a node made from a name.
    std::any Target;
    std::string Name;
    std::vector<Edge> Connections;

    // Search state, overwritten by the next search.
    std::optional<int> MinCostToStart;    // empty: no known cost yet
    GraphNode* NearestToStart = nullptr;  // the predecessor on the best path found
    bool Visited = false;
    // Set only while a reset of the search state walks the graph.
    bool ClearingNow = false;

  private:
    template <class T>
    static std::string TextOf(const T& target) {
        if constexpr (requires {
                          { target.ToString() } -> std::convertible_to<std::string>;
                      }) {
            return target.ToString();
        } else {
            return fmt::format("{}", target);
        }
    }

    void ClearSearchState();
};

}  // namespace Korvel::PathFinding
