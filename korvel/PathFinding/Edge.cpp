/*
 * Builds an edge's text form here, where GraphNode's full definition is available for its name.
 */
#include "korvel/PathFinding/Edge.h"

#include <fmt/format.h>

#include "korvel/PathFinding/GraphNode.h"

namespace Korvel::PathFinding {

std::string Edge::ToString() const {
    return fmt::format("-> {}", ConnectedNode->Name);
}

}  // namespace Korvel::PathFinding
