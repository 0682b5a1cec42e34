#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "korvel/PathFinding/GraphPath.h"

namespace Korvel::PathFinding {

class GraphNode;

// The front of the path finding: a search between two nodes and a path's text form.
class NavigationLogic {
  public:
    // Separates the node names in a path's text.
    static constexpr std::string_view PATH_CHAR = ">";

    // DijkstraSearch::GetPath.
    static GraphPath GetPath(GraphNode& start, GraphNode& end);
    // The names of the path's nodes joined by ">": "A>B>C"; "" for an empty path.
    static std::string ToStr(const std::vector<GraphNode*>& path);
};

}  // namespace Korvel::PathFinding
