/*
 * Checks the graph that is built from linked points, the shortest-route search over it, and how a
 * point reports the player. RefreshGraph() takes a snapshot of the points and their links, and
 * FoundPath() then writes a route, or none, into the caller's optional. Search state such as
 * distance, visited flag and predecessor stays in the nodes, so several tests run one search after
 * another on the same graph. FoundPathByScan() serves as the reference that the heap search must
 * match, down to the choice between equally long routes. The last test calls the trigger handlers
 * of a point directly.
 */
#include "navigation/NavPoint.h"
#include "navigation/PathFounder.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <tuple>

using namespace Construction;
using platform::LogLevel;
using testing_support::TestWorld;

namespace {

// Builds points and keeps them in order of creation. That order is what RefreshGraph() receives,
// and it decides between points at equal distance, so the order of Add() calls can change an
// expected route.
struct Network {
    std::vector<NavPoint*> points;

    NavPoint* Add(const std::string& name, float x, float z) {
        auto* object = platform::GameObject::Create(name);
        object->transform()->SetPosition({x, 0, z});
        points.push_back(object->AddComponent<NavPoint>());
        return points.back();
    }
    // Adds the link to the start point alone; the way back needs a link of its own, which Both()
    // adds.
    static void Link(NavPoint* from, NavPoint* to) { from->navLinks.emplace_back(to); }
    static void Both(NavPoint* a, NavPoint* b) {
        Link(a, b);
        Link(b, a);
    }
};

// A missing route also gives an empty list, so tests that expect no route look at the optional
// itself.
std::vector<std::string> Names(const std::optional<std::vector<NavPoint*>>& route) {
    std::vector<std::string> names;
    if (route)
        for (NavPoint* point : *route)
            names.push_back(point->GetName());
    return names;
}

using Names_t = std::vector<std::string>;

platform::GameObject* MakeTagged(const std::string& name, const std::string& tag) {
    auto* object = platform::GameObject::Create(name);
    object->tag = tag;
    return object;
}

} // namespace

TEST(PathFounder, FindsTheShortestRouteInDrivingOrder) {
    TestWorld test;
    Network net;
    NavPoint* a = net.Add("A", 0, 0);
    NavPoint* b = net.Add("B", 10, 0);
    NavPoint* c = net.Add("C", 10, 10);
    NavPoint* d = net.Add("D", 0, 30);
    Network::Both(a, b);
    Network::Both(b, c);
    Network::Both(c, d);
    Network::Both(a, d); // 30 direct against 10 + 10 + 22.36 round the corner
    PathFounder founder;
    founder.RefreshGraph(net.points);
    std::optional<std::vector<NavPoint*>> route;
    // Round by B the length is 10 + 10 = 20; over D it would be 30 + 22.36 = 52.36.
    founder.FoundPath(a, c, route);
    EXPECT_EQ(Names(route), (Names_t{"A", "B", "C"}));
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Path is found! Distance: 20"));
    founder.FoundPath(a, d, route);
    EXPECT_EQ(Names(route), (Names_t{"A", "D"}));
    // Links are sorted by length when the graph is built.
    ASSERT_EQ(founder.nodes[0]->links.size(), 2u);
    EXPECT_EQ(founder.nodes[0]->links[0].linkedNode->refPoint, b);
}

TEST(PathFounder, LinksAreOneWay) {
    TestWorld test;
    Network net;
    NavPoint* a = net.Add("A", 0, 0);
    NavPoint* b = net.Add("B", 5, 0);
    Network::Link(a, b);
    PathFounder founder;
    founder.RefreshGraph(net.points);
    std::optional<std::vector<NavPoint*>> route;
    founder.FoundPath(a, b, route);
    EXPECT_EQ(Names(route), (Names_t{"A", "B"}));
    // The optional still holds A-B from the first search, so this also shows that a failed search
    // empties it.
    founder.FoundPath(b, a, route);
    EXPECT_FALSE(route);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning, "Path not found! Check links for nodes."));
}

TEST(PathFounder, SameSourceAndDestinationIsNoRoute) {
    TestWorld test;
    Network net;
    NavPoint* a = net.Add("A", 0, 0);
    Network::Link(a, a); // a zero-length link to itself changes nothing
    PathFounder founder;
    founder.RefreshGraph(net.points);
    std::optional<std::vector<NavPoint*>> route;
    founder.FoundPath(a, a, route);
    // The answer is no route at all, not a route of one point. The controller's tests count on
    // this: a leg from a point to itself fails the request.
    EXPECT_FALSE(route);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning, "Path not found! Check links for nodes."));
}

TEST(PathFounder, LinkOutsideTheGraphIsLeftOutWithOneWarning) {
    TestWorld test;
    Network net;
    NavPoint* a = net.Add("A", 0, 0);
    NavPoint* b = net.Add("B", 5, 0);
    // A second network creates a point that exists in the scene but is absent from the array given
    // to RefreshGraph().
    Network stray;
    NavPoint* outside = stray.Add("Outside", 9, 9);
    Network::Link(a, outside);
    Network::Link(a, b);
    PathFounder founder;
    founder.RefreshGraph(net.points);
    // The bad link is skipped by itself; the link to B, added after it, must still make it into
    // the graph.
    EXPECT_EQ(founder.nodes[0]->links.size(), 1u);
    EXPECT_EQ(platform::Log::CountCaptured(LogLevel::Warning), 1);
    EXPECT_TRUE(TestWorld::Logged(
        LogLevel::Warning, "Linked node not found in navigation points! Check links for node A"));
}

TEST(PathFounder, QueryOutsideTheGraphWarnsAndGivesNone) {
    TestWorld test;
    Network net;
    NavPoint* a = net.Add("A", 0, 0);
    PathFounder founder;
    std::optional<std::vector<NavPoint*>> route;
    founder.FoundPath(a, a, route); // before any build
    EXPECT_FALSE(route);
    founder.RefreshGraph(net.points);
    // Created after the build, so it is in net.points but not in the graph, which does not follow
    // later additions.
    NavPoint* late = net.Add("Late", 1, 1);
    founder.FoundPath(a, late, route);
    EXPECT_FALSE(route);
    // One warning for the search before the build and one for the unknown destination; the build
    // itself adds none.
    EXPECT_EQ(platform::Log::CountCaptured(LogLevel::Warning), 2);
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Warning,
                                  "Navigation graph not refreshed. Do it for found paths"));
}

TEST(PathFounder, EqualRoutesKeepThePredecessorSettledFirst) {
    TestWorld test;
    Network net;
    // Two routes S-L-T and S-R-T of exactly equal length; L comes later in the array than R,
    // but both lie at the same distance, so R (earlier in the array) is settled first.
    NavPoint* s = net.Add("S", 0, 0);
    NavPoint* r = net.Add("R", 3, 4);
    NavPoint* l = net.Add("L", -3, 4);
    NavPoint* t = net.Add("T", 0, 8);
    // Each of the four links is 5 long, so both routes measure 10. L is linked before R, so
    // choosing R shows that the order of the array decides and not the order of the links.
    Network::Link(s, l);
    Network::Link(s, r);
    Network::Link(l, t);
    Network::Link(r, t);
    PathFounder founder;
    founder.RefreshGraph(net.points);
    std::optional<std::vector<NavPoint*>> route;
    founder.FoundPath(s, t, route);
    EXPECT_EQ(Names(route), (Names_t{"S", "R", "T"}));
    founder.FoundPathByScan(s, t, route);
    EXPECT_EQ(Names(route), (Names_t{"S", "R", "T"}));
}

TEST(PathFounder, SecondSearchFromADeadEndGivesNoneWhateverTheFirstFound) {
    TestWorld test;
    Network net;
    NavPoint* a = net.Add("A", 0, 0);
    NavPoint* b = net.Add("B", 5, 0);
    NavPoint* island = net.Add("Island", 50, 50);
    Network::Link(a, b);
    PathFounder founder;
    founder.RefreshGraph(net.points);
    std::optional<std::vector<NavPoint*>> route;
    founder.FoundPath(a, b, route);
    ASSERT_TRUE(route);
    // The optional and the nodes still carry the successful first search, and neither may leak
    // into this one. Island has no links, so the search cannot leave its start.
    founder.FoundPath(island, b, route);
    EXPECT_FALSE(route);
}

// Once the destination is settled nothing can change its route, so the search ends there;
// the next search on the graph must see nothing of what an earlier one (heap or scan) left.
TEST(PathFounder, SearchEndsAtTheDestinationAndLeavesNothingForTheNext) {
    TestWorld test;
    Network net;
    NavPoint* a = net.Add("A", 0, 0);
    NavPoint* b = net.Add("B", 10, 0);
    NavPoint* c = net.Add("C", 20, 0);
    NavPoint* d = net.Add("D", 30, 0);
    NavPoint* e = net.Add("E", 0, 50);
    Network::Both(a, b);
    Network::Both(b, c);
    Network::Both(c, d);
    Network::Link(a, e);
    PathFounder founder;
    founder.RefreshGraph(net.points);
    // The distance of a node that the latest search has not reached.
    constexpr float unreached = std::numeric_limits<float>::max();
    // Reads what the latest search left in a point's node: its length, whether it was settled, and
    // the name of its predecessor, empty when there is none.
    auto state = [&](NavPoint* point) {
        const GraphNode& node = *founder.nodesFounder.at(point->GetInstanceID());
        return std::tuple(node.curDistance, node.visited,
                          std::string(node.lastNode ? node.lastNode->refPoint->GetName() : ""));
    };
    using State = std::tuple<float, bool, std::string>;
    std::optional<std::vector<NavPoint*>> route;
    // Fills the nodes with values that the next search would show if it did not reset them, for
    // example 30 for D.
    founder.FoundPathByScan(a, d, route); // settles every node
    founder.FoundPath(a, b, route);
    EXPECT_EQ(Names(route), (Names_t{"A", "B"}));
    EXPECT_EQ(state(b), State(10, true, "A"));
    EXPECT_EQ(state(e), State(50, false, "A")) << "reached, never settled";
    // B is the destination, so its own links are not followed once it is settled, and C is not
    // even reached.
    EXPECT_EQ(state(c), State(unreached, false, ""));
    EXPECT_EQ(state(d), State(unreached, false, ""));
    founder.FoundPath(c, d, route);
    EXPECT_EQ(Names(route), (Names_t{"C", "D"}));
    EXPECT_EQ(state(c), State(0, true, ""));
    EXPECT_EQ(state(b), State(10, true, "C")) << "as near as D and earlier in the array";
    // B was settled before D and passed its distance on: 10 + 10 = 20. The search ended at D
    // before A's turn came, so E stays unreached.
    EXPECT_EQ(state(a), State(20, false, "B"));
    EXPECT_EQ(state(e), State(unreached, false, ""));
    founder.FoundPath(d, a, route);
    EXPECT_EQ(Names(route), (Names_t{"D", "C", "B", "A"}));
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Path is found! Distance: 30"));
}

// The heap search must give exactly the scan's routes and destination lengths on any graph,
// and every node it settled must hold the scan's distance and predecessor (the earliest among
// equal lengths); integer grids make many ties on purpose. Nodes it left unsettled hold no
// shorter a length than the scan found.
TEST(PathFounder, HeapSearchMatchesTheScanOnRandomGraphs) {
    TestWorld test;
    // A fixed seed gives the same graphs on each run, so a failing round and query can be
    // repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        Network net;
        // Gives 5 to 64 points on a grid of 6 by 6 positions. Above 36 points some must share a
        // position, which brings in links of zero length.
        int count = 5 + static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i)
            net.Add("P" + std::to_string(i), static_cast<float>(random() % 6),
                    static_cast<float>(random() % 6));
        for (NavPoint* point : net.points) {
            // Up to three links, whose targets may repeat or be the point itself; with none the
            // point is a dead end.
            int links = static_cast<int>(random() % 4);
            for (int j = 0; j < links; ++j)
                Network::Link(point, net.points[random() % net.points.size()]);
        }
        // Two separate graphs over the same points: in a shared one the second search would
        // overwrite the node state that is compared below.
        PathFounder heap, scan;
        heap.RefreshGraph(net.points);
        scan.RefreshGraph(net.points);
        for (int query = 0; query < 10; ++query) {
            NavPoint* from = net.points[random() % net.points.size()];
            // May be the same point as the start, in which case both searches must agree on no
            // route.
            NavPoint* to = net.points[random() % net.points.size()];
            std::optional<std::vector<NavPoint*>> fast, slow;
            heap.FoundPath(from, to, fast);
            scan.FoundPathByScan(from, to, slow);
            // Equal means that both found none, or that both list the same points in the same
            // order.
            ASSERT_EQ(fast, slow) << "round " << round << " query " << query;
            ASSERT_EQ(heap.nodesFounder.at(to->GetInstanceID())->curDistance,
                      scan.nodesFounder.at(to->GetInstanceID())->curDistance);
            // Both graphs were built from the same array, so equal indices mean the same point.
            for (size_t i = 0; i < heap.nodes.size(); ++i) {
                const GraphNode& found = *heap.nodes[i];
                const GraphNode& reference = *scan.nodes[i];
                // The heap search may stop before this node is settled. Its length is then
                // provisional or still the unreached maximum, so it may exceed the scan's but not
                // fall below it.
                if (!found.visited) {
                    ASSERT_GE(found.curDistance, reference.curDistance);
                    continue;
                }
                ASSERT_TRUE(reference.visited);
                ASSERT_EQ(found.curDistance, reference.curDistance);
                // Predecessors are nodes of two different graphs, so their indices are compared
                // and not their addresses; -1 stands for no predecessor.
                ASSERT_EQ(found.lastNode ? found.lastNode->index : -1,
                          reference.lastNode ? reference.lastNode->index : -1);
            }
        }
        // Otherwise the points of 300 rounds would pile up in the one world. Both graphs still
        // refer to them but are not searched again before they go out of scope.
        for (NavPoint* point : net.points)
            platform::DestroyImmediate(point->gameObject());
    }
}

namespace {
/// A stand-in collider: NavPoint only reads the collider's object and name.
class ProbeCollider : public platform::Collider {
    GW_OBJECT(ProbeCollider, platform::Collider)
public:
    platform::Bounds ComputeWorldBounds() const override { return {}; }
};
GW_REFLECT(ProbeCollider) {}
} // namespace

TEST(NavPoint, ReportsThePlayerOncePerEntry) {
    TestWorld test;
    Network net;
    NavPoint* point = net.Add("Crossing", 0, 0);
    int reports = 0;
    // Counts a report only when the point passes itself, so a wrong argument would show up as a
    // missing report.
    point->SetPlayerReachedFunction([&](NavPoint* reached) { reports += reached == point; },
                                    "Player");
    auto* truck = MakeTagged("Truck", "Player");
    // Both colliders sit on one object, as the parts of a vehicle would.
    auto* cab = truck->AddComponent<ProbeCollider>();
    auto* bed = truck->AddComponent<ProbeCollider>();
    auto* stranger = MakeTagged("Stranger", "Untagged")->AddComponent<ProbeCollider>();

    point->OnTriggerEnter(*stranger);
    point->OnTriggerEnter(*cab);
    point->OnTriggerEnter(*bed);
    EXPECT_EQ(reports, 1) << "several colliders of one vehicle report once";
    EXPECT_TRUE(TestWorld::Logged(LogLevel::Info, "Crossing : Truck"));
    // A stranger leaving must not count as the player leaving, or the cab's next entry would be
    // reported again.
    point->OnTriggerExit(*stranger);
    point->OnTriggerEnter(*cab);
    EXPECT_EQ(reports, 1);
    // One collider of the player leaving is enough to arm the point again: the bed entered earlier
    // and has not left, yet its next entry reports.
    point->OnTriggerExit(*cab);
    point->OnTriggerEnter(*bed);
    EXPECT_EQ(reports, 2) << "after leaving, a new entry reports again";

    point->ClearReachedFunction();
    // Leaving and entering again would normally report, so an unchanged count shows that the
    // function is gone.
    point->OnTriggerExit(*bed);
    point->OnTriggerEnter(*bed);
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(point->playerTag, "Player") << "the tag stays";
}
