/*
 * Hands path requests to the Dijkstra search and renders a node list as text; it keeps no state.
 */
#include "korvel/PathFinding/NavigationLogic.h"

#include "korvel/PathFinding/DijkstraSearch.h"
#include "korvel/PathFinding/GraphNode.h"

namespace Korvel::PathFinding {

GraphPath NavigationLogic::GetPath(GraphNode& start, GraphNode& end) {
    return DijkstraSearch::GetPath(start, end);
}

std::string NavigationLogic::ToStr(const std::vector<GraphNode*>& path) {
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Written before every name but the first, so a single node yields its bare name.
        if (i > 0) {
            text += PATH_CHAR;
        }
        text += path[i]->Name;
    }
    return text;
}

}  // namespace Korvel::PathFinding
