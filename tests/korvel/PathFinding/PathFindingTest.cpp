/*
 * Checks the path search over graphs of named nodes, from joining nodes to writing a route as
 * text. A small graph helper makes nodes on first use and hands each query to NavigationLogic,
 * whose result holds the nodes of the path and its total cost. No path is an empty node list with
 * cost 0. Nodes keep search state between queries, so several tests search the same graph more
 * than once to show that old state does not leak into a new answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Core/Log.h"
#include "korvel/PathFinding/DijkstraSearch.h"
#include "korvel/PathFinding/GraphNode.h"
#include "korvel/PathFinding/NavigationLogic.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Korvel::PathFinding::DijkstraSearch;
using Korvel::PathFinding::GraphNode;
using Korvel::PathFinding::GraphPath;
using Korvel::PathFinding::NavigationLogic;

// Nodes by name, owned by the test.
class Graph {
  public:
    // Finds a node by name or makes it, so even a query such as HasConnectionTo can add an
    // unconnected node. Edges and callers refer to nodes directly; each node has its own
    // allocation, so those references stay valid when the vector grows.
    GraphNode& operator[](const std::string& name) {
        for (const auto& node : _nodes) {
            if (node->Name == name) {
                return *node;
            }
        }
        return *_nodes.emplace_back(std::make_unique<GraphNode>(name));
    }
    void Join(const std::string& a, const std::string& b, int cost) {
        (*this)[a].AddConnection((*this)[b], cost);
    }
    GraphPath Path(const std::string& from, const std::string& to) {
        return NavigationLogic::GetPath((*this)[from], (*this)[to]);
    }
    // The path as text such as "A>B>C", or an empty string when there is no path.
    std::string Route(const std::string& from, const std::string& to) {
        return NavigationLogic::ToStr(Path(from, to).Nodes);
    }

  private:
    std::vector<std::unique_ptr<GraphNode>> _nodes;
};

// A target type with its own ToString, which the node uses for its name.
struct Named {
    int Id = 0;
    std::string ToString() const { return "house " + std::to_string(Id); }
};

TEST(GraphNodeTest, IsNamedByItsTargetsTextOrByTheGivenName) {
    const GraphNode fromName("junction");
    EXPECT_EQ(fromName.Name, "junction");
    EXPECT_FALSE(fromName.Target.has_value());

    const GraphNode fromTarget(Named{7});
    EXPECT_EQ(fromTarget.ToString(), "house 7");
    // The target itself is kept, not just its text. any_cast throws if the stored type is a
    // different one.
    EXPECT_EQ(std::any_cast<Named>(fromTarget.Target).Id, 7);

    const GraphNode fromNumber(42);
    EXPECT_EQ(fromNumber.Name, "42");
}

TEST(GraphNodeTest, JoinsBothWaysOnceAndKeepsTheFirstCost) {
    Graph graph;
    graph.Join("A", "B", 1);
    graph.Join("A", "B", 3);
    // Joining from the other end counts as the same connection, so neither cost 3 nor cost 5
    // replaces the 1.
    graph["B"].AddConnection(graph["A"], 5);
    ASSERT_EQ(graph["A"].Connections.size(), 1u);
    ASSERT_EQ(graph["B"].Connections.size(), 1u);
    EXPECT_EQ(graph["A"].Connections[0].Cost, 1);
    EXPECT_EQ(graph["B"].Connections[0].Cost, 1);
    // AddConnection is given no length here, so it stays 0; tests that need lengths build the
    // edges by hand.
    EXPECT_EQ(graph["A"].Connections[0].Length, 0);
    EXPECT_EQ(graph["A"].Connections[0].ToString(), "-> B");
    EXPECT_TRUE(graph["A"].HasConnectionTo(graph["B"]));
    EXPECT_TRUE(graph["B"].HasConnectionTo(graph["A"]));
    EXPECT_FALSE(graph["A"].HasConnectionTo(graph["C"]));

    graph["C"].AddConnections({{&graph["A"], 2}, {&graph["B"], 4}});
    EXPECT_EQ(graph["C"].Connections.size(), 2u);
    EXPECT_EQ(graph["C"].Connections[1].ToString(), "-> B");
    EXPECT_TRUE(graph["B"].HasConnectionTo(graph["C"]));
}

TEST(DijkstraSearchTest, FindsTheCheapestRouteRatherThanTheShortest) {
    Graph graph;
    graph.Join("A", "B", 1);
    graph.Join("B", "C", 1);
    // The direct edge costs 5, the detour over B 1 + 1 = 2, so the route with more edges wins.
    graph.Join("A", "C", 5);
    const GraphPath path = graph.Path("A", "C");
    EXPECT_EQ(NavigationLogic::ToStr(path.Nodes), "A>B>C");
    EXPECT_EQ(path.Cost, 2);
    EXPECT_EQ(graph.Route("C", "A"), "C>B>A");
}

TEST(DijkstraSearchTest, SettlesTiesByCheaperEdgesFirstThenByOrder) {
    struct Case {
        const char* Name;
        std::vector<std::tuple<const char*, const char*, int>> Edges;
        const char* Expected;
        int Cost;
    };
    const std::vector<Case> cases = {
        // Both routes cost 4: A's cheaper edge, to X, is tried first.
        {"cheaper first edge", {{"A", "Y", 3}, {"A", "X", 1}, {"X", "E", 3}, {"Y", "E", 1}}, "A>X>E", 4},
        // Equal edges: the one joined first leads, and the later equal cost does not replace it.
        {"joined first", {{"A", "X", 1}, {"A", "Y", 1}, {"X", "E", 1}, {"Y", "E", 1}}, "A>X>E", 2},
        {"joined first, other order",
         {{"A", "Y", 1}, {"A", "X", 1}, {"X", "E", 1}, {"Y", "E", 1}},
         "A>Y>E",
         2},
    };
    for (const Case& test : cases) {
        // A new graph for each case, because the order in which edges are joined is what decides a
        // tie.
        Graph graph;
        for (const auto& [from, to, cost] : test.Edges) {
            graph.Join(from, to, cost);
        }
        const GraphPath path = graph.Path("A", "E");
        EXPECT_EQ(NavigationLogic::ToStr(path.Nodes), test.Expected) << test.Name;
        EXPECT_EQ(path.Cost, test.Cost) << test.Name;
    }
}

TEST(DijkstraSearchTest, NoPathToItselfNorToANodeOutOfReach) {
    Graph graph;
    graph.Join("A", "B", 1);
    graph.Join("C", "D", 1);
    // Start and end are the same node. The result is an empty path, not a path of one node.
    GraphPath path = graph.Path("A", "A");
    EXPECT_TRUE(path.Nodes.empty());
    EXPECT_EQ(path.Cost, 0);

    path = graph.Path("A", "D");
    EXPECT_TRUE(path.Nodes.empty());
    EXPECT_EQ(path.Cost, 0);
    EXPECT_EQ(NavigationLogic::ToStr(path.Nodes), "");
}

TEST(DijkstraSearchTest, AnEndCutOffSinceTheLastSearchDoesNotBringBackTheOldRoute) {
    Graph graph;
    graph.Join("A", "B", 1);
    graph.Join("B", "C", 1);
    ASSERT_EQ(graph.Route("A", "C"), "A>B>C");
    // C still remembers B as its way back to A, and S cannot reach it.
    graph.Join("S", "T", 1);
    // The search has to tell that C was not reached this time. Following C's remembered way back
    // would give the route from A instead.
    const GraphPath path = graph.Path("S", "C");
    EXPECT_TRUE(path.Nodes.empty()) << NavigationLogic::ToStr(path.Nodes);
    EXPECT_EQ(path.Cost, 0);
}

TEST(DijkstraSearchTest, ABlockedNodeIsGoneAroundUntilItIsOpenedAgain) {
    Graph graph;
    graph.Join("A", "B", 1);
    graph.Join("B", "C", 1);
    graph.Join("A", "D", 2);
    graph.Join("D", "C", 2);
    ASSERT_EQ(graph.Route("A", "C"), "A>B>C");

    // Closes the connections of B in both directions, so the search must go over D at 2 + 2 = 4
    // instead of 2. The edges stay in the graph, which is why passing false is enough to restore
    // the cheaper route.
    graph["B"].UpdateAllConnectionsState(true);
    EXPECT_EQ(graph.Route("A", "C"), "A>D>C");
    EXPECT_EQ(graph.Path("A", "C").Cost, 4);
    EXPECT_TRUE(graph.Path("A", "B").Nodes.empty()) << "no way into a blocked node";

    graph["B"].UpdateAllConnectionsState(false);
    EXPECT_EQ(graph.Route("A", "C"), "A>B>C");
}

TEST(DijkstraSearchTest, ABlockedDirectionStillLetsTheSearchGoTheOtherWay) {
    Graph graph;
    graph.Join("A", "B", 1);
    // Closes only the direction from A to B. The edge that B holds to A stays open.
    graph["A"].UpdateConnectionsState(true, graph["B"]);
    EXPECT_TRUE(graph.Path("A", "B").Nodes.empty());
    EXPECT_EQ(graph.Route("B", "A"), "B>A");
}

TEST(DijkstraSearchTest, SumsTheLengthsOfThePathsEdgesBesideItsCost) {
    Graph graph;
    // Built by hand to give each edge a length, so both directions have to be added; a path over
    // an edge without its twin is reported as an error.
    graph["A"].Connections.emplace_back(graph["B"], 2, 10);
    graph["B"].Connections.emplace_back(graph["A"], 2, 10);
    graph["B"].Connections.emplace_back(graph["C"], 3, 7);
    graph["C"].Connections.emplace_back(graph["B"], 3, 7);
    const GraphPath path = graph.Path("A", "C");
    EXPECT_EQ(NavigationLogic::ToStr(path.Nodes), "A>B>C");
    EXPECT_EQ(path.Cost, 5);
    // Lengths add up apart from costs: 10 + 7 = 17, against a cost of 2 + 3 = 5. Length and visit
    // count are static, so they must be read before another search runs.
    EXPECT_EQ(DijkstraSearch::ShortestPathLength(), 17);
    EXPECT_EQ(DijkstraSearch::NodeVisits(), 3);
}

TEST(DijkstraSearchTest, AOneWayEdgeOnThePathIsReportedAndGivesNoPath) {
    Graph graph;
    graph.Join("A", "B", 1);
    // The search can go from B to C, but tracing the path back from C needs an edge to B. Without
    // one the whole path is given up and an error logged.
    graph["B"].Connections.emplace_back(graph["C"], 1, 0);  // no edge back from C
    LogCapture log;
    const GraphPath path = graph.Path("A", "C");
    EXPECT_TRUE(path.Nodes.empty());
    EXPECT_EQ(path.Cost, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "'C' has 0 edges back to 'B'"), 1);
}

TEST(DijkstraSearchTest, ClearingTheSearchStateVisitsAWellConnectedGraphQuickly) {
    // Forty nodes all joined to each other: resetting route by route would never finish.
    Graph graph;
    constexpr int kNodes = 40;
    for (int a = 0; a < kNodes; ++a) {
        for (int b = a + 1; b < kNodes; ++b) {
            // Every edge costs 1 except the direct one from 0 to 39, which costs 100. The best
            // path therefore goes through one other node: three nodes, cost 1 + 1 = 2.
            graph.Join(std::to_string(a), std::to_string(b), a == 0 && b == kNodes - 1 ? 100 : 1);
        }
    }
    const GraphPath path = graph.Path("0", std::to_string(kNodes - 1));
    ASSERT_EQ(path.Nodes.size(), 3u);
    EXPECT_EQ(path.Cost, 2);
    for (int i = 0; i < kNodes; ++i) {
        // The flag marks nodes while the state is being cleared. It must be down on all of them
        // afterwards, or the next clearing could pass them by.
        EXPECT_FALSE(graph[std::to_string(i)].ClearingNow);
    }
}

TEST(NavigationLogicTest, WritesAPathAsItsNamesJoinedByTheSeparator) {
    Graph graph;
    const std::vector<GraphNode*> path = {&graph["A"], &graph["B"], &graph["C"]};
    EXPECT_EQ(NavigationLogic::ToStr(path), "A>B>C");
    EXPECT_EQ(NavigationLogic::ToStr({&graph["A"]}), "A");
    EXPECT_EQ(NavigationLogic::ToStr({}), "");
}

}  // namespace
