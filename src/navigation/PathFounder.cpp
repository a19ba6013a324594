/*
 * Finds shortest routes between navigation points with Dijkstra's algorithm. RefreshGraph has to
 * run first: it builds the GraphNode objects and a flat copy of their links, both addressed by the
 * same index. FoundPath searches the flat copy with a heap, and PublishSearch writes the outcome
 * back so that RebuildRoute can walk it; FoundPathByScan works on the GraphNode objects directly
 * and shares that walk. Search state stays in place until the next search, so touched_ and
 * resetAll_ record what has to be cleared first.
 */
#include "navigation/PathFounder.h"

#include "navigation/NavPoint.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>

namespace Construction {

namespace {
// Stands for a node the current search has not reached. Comparisons rely on real route lengths
// being smaller.
constexpr float kUnreached = std::numeric_limits<float>::max();
}

// The points must not be null, as each is dereferenced. Nodes sit behind unique_ptr, so the raw
// pointers kept in nodesFounder and in the links stay valid until the next refresh.
void PathFounder::RefreshGraph(const std::vector<NavPoint*>& points) {
    nodes.clear();
    nodesFounder.clear();
    nodes.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        auto node = std::make_unique<GraphNode>();
        node->refPoint = points[i];
        node->index = static_cast<int>(i);
        // The first of equal points wins, as a search of the array would find it.
        nodesFounder.try_emplace(points[i]->GetInstanceID(), node.get());
        nodes.push_back(std::move(node));
    }
    // Linking needs a second pass, because a link may lead to a point later in the array, whose
    // node did not exist yet during the first.
    for (auto& node : nodes) {
        NavPoint* point = node->refPoint;
        platform::Vector3 from = point->transform()->position();
        for (const auto& entry : point->navLinks) {
            GraphNode* target = FindNode(entry.get());
            if (!target) {
                platform::Log::Warning(
                    "Linked node not found in navigation points! Check links for node " +
                    point->GetName());
                continue;
            }
            node->links.push_back({target, platform::Vector3::Distance(
                                               from, target->refPoint->transform()->position())});
        }
        std::stable_sort(
            node->links.begin(), node->links.end(),
            [](const GraphLink& a, const GraphLink& b) { return a.distance < b.distance; });
    }
    // All links go into one array, where each node owns the range from firstLink up to but not
    // including endLink. With two links on node 0 and three on node 1, the ranges are 0 to 2 and 2
    // to 5.
    searchNodes_.clear();
    searchLinks_.clear();
    searchNodes_.reserve(nodes.size());
    for (auto& node : nodes) {
        int first = static_cast<int>(searchLinks_.size());
        for (const GraphLink& link : node->links)
            searchLinks_.push_back({link.linkedNode->index, link.distance});
        searchNodes_.push_back(
            {kUnreached, -1, first, static_cast<int>(searchLinks_.size()), false});
    }
    // Indices from the old graph may not fit the new arrays, so they are dropped. New GraphNode
    // objects start with curDistance 0 instead of kUnreached, so the next search has to clear them
    // all.
    touched_.clear();
    resetAll_ = true;
}

GraphNode* PathFounder::FindNode(NavPoint* point) const {
    if (!point) return nullptr;
    auto found = nodesFounder.find(point->GetInstanceID());
    // A point destroyed since the build may share nothing with its node but the id.
    return found == nodesFounder.end() || found->second->refPoint != point ? nullptr
                                                                           : found->second;
}

void PathFounder::ClearGraph() {
    for (auto& node : nodes) {
        node->curDistance = kUnreached;
        node->visited = false;
        node->lastNode = nullptr;
    }
}

GraphNode* PathFounder::FoundNextNode() {
    GraphNode* next = nullptr;
    // With this start value and a strict comparison, unreached nodes are never returned: the
    // result is null once all reachable nodes are settled. Among equal lengths the lowest index
    // wins.
    float smallest = kUnreached;
    for (auto& node : nodes) {
        if (!node->visited && node->curDistance < smallest) {
            smallest = node->curDistance;
            next = node.get();
        }
    }
    return next;
}

// Offers each unsettled neighbour a route through this node. From a node at 4, a link of length 3
// offers 7: a neighbour at 9 takes it, one already at 7 or less keeps what it has.
template <class Improved> void PathFounder::UpdateNode(GraphNode* node, Improved improved) {
    for (const GraphLink& link : node->links) {
        GraphNode* target = link.linkedNode;
        if (target->visited) continue;
        float candidate = node->curDistance + link.distance;
        // An equal length keeps the predecessor that offered it first.
        if (target->curDistance > candidate) {
            target->curDistance = candidate;
            target->lastNode = node;
            improved(target);
        }
    }
    node->visited = true;
}

// Fails for a null point and for one that was not in the last RefreshGraph. The callers clear
// foundPath beforehand, so a failure leaves it without a value.
bool PathFounder::PrepareSearch(NavPoint* sourcePoint, NavPoint* destinationPoint,
                                GraphNode*& source, GraphNode*& destination) {
    source = FindNode(sourcePoint);
    destination = FindNode(destinationPoint);
    if (!source || !destination) {
        platform::Log::Warning("Navigation graph not refreshed. Do it for found paths");
        return false;
    }
    return true;
}

void PathFounder::FoundPath(NavPoint* sourcePoint, NavPoint* destinationPoint,
                            std::optional<std::vector<NavPoint*>>& foundPath) {
    foundPath.reset();
    GraphNode *source, *destination;
    if (PrepareSearch(sourcePoint, destinationPoint, source, destination))
        FoundByDejkstra(source, destination, foundPath, true);
}

// Does the same job as FoundPath without the heap: it looks through all nodes for each one it
// settles and goes on until everything reachable is settled.
void PathFounder::FoundPathByScan(NavPoint* sourcePoint, NavPoint* destinationPoint,
                                  std::optional<std::vector<NavPoint*>>& foundPath) {
    foundPath.reset();
    GraphNode *source, *destination;
    if (PrepareSearch(sourcePoint, destinationPoint, source, destination))
        FoundByDejkstra(source, destination, foundPath, false);
}

// Clears only the nodes the last heap search reached, so the cost follows the size of that search
// and not of the graph.
void PathFounder::ResetLastSearch() {
    for (int index : touched_) {
        SearchNode& node = searchNodes_[static_cast<size_t>(index)];
        node.distance = kUnreached;
        node.previous = -1;
        node.settled = false;
    }
    // After a refresh or a scan, touched_ does not list every GraphNode that needs clearing, so
    // all of them are reset.
    if (resetAll_) {
        ClearGraph();
    } else {
        for (int index : touched_) {
            GraphNode& node = *nodes[static_cast<size_t>(index)];
            node.curDistance = kUnreached;
            node.visited = false;
            node.lastNode = nullptr;
        }
    }
    touched_.clear();
    resetAll_ = false;
}

// Nodes outside touched_ still hold their reset values and need no copying. A touched node may be
// published unsettled, because the search can stop before reaching its turn.
void PathFounder::PublishSearch() {
    for (int index : touched_) {
        const SearchNode& from = searchNodes_[static_cast<size_t>(index)];
        GraphNode& node = *nodes[static_cast<size_t>(index)];
        node.curDistance = from.distance;
        node.visited = from.settled;
        node.lastNode =
            from.previous < 0 ? nullptr : nodes[static_cast<size_t>(from.previous)].get();
    }
}

namespace {
/// A heap key ordered as (distance, index). Lengths are never negative, and the bits of
/// non-negative floats order as the floats do.
uint64_t SearchKey(float distance, int index) {
    // Distance 1.0 has the bits 0x3F800000, so with index 5 the key is 0x3F80000000000005. The
    // same distance with index 3 gives a smaller key and pops first.
    return uint64_t{std::bit_cast<uint32_t>(distance)} << 32 | static_cast<uint32_t>(index);
}
} // namespace

void PathFounder::FoundByDejkstra(GraphNode* source, GraphNode* destination,
                                  std::optional<std::vector<NavPoint*>>& foundPath, bool useHeap) {
    if (!useHeap) {
        ClearGraph();
        // The scan writes to GraphNode objects without noting them in touched_, so the next heap
        // search must clear them all.
        resetAll_ = true;
        source->curDistance = 0;
        while (GraphNode* next = FoundNextNode())
            UpdateNode(next, [](GraphNode*) {});
        RebuildRoute(source, destination, foundPath);
        return;
    }
    // The heap pops keys in (distance, index) order, which is exactly the order in which the
    // scan settles nodes, and relaxes links as UpdateNode does; keys made stale by a later
    // improvement are skipped. A settled node never changes again, so the search ends as
    // soon as the destination is settled.
    ResetLastSearch();
    searchNodes_[static_cast<size_t>(source->index)].distance = 0;
    touched_.push_back(source->index);
    auto later = std::greater<uint64_t>();
    heap_.clear();
    // A single key is already a valid heap, so push_heap is not needed here.
    heap_.push_back(SearchKey(0, source->index));
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        uint64_t top = heap_.back();
        heap_.pop_back();
        int index = static_cast<int>(top & 0xffffffffu);
        SearchNode& node = searchNodes_[static_cast<size_t>(index)];
        // Keys are not updated in place. A node offered 9 and later 7 has two keys; the one for 7
        // pops first and settles it, and the one for 9 is dropped here.
        if (node.settled || SearchKey(node.distance, index) != top) continue;
        node.settled = true;
        if (index == destination->index) break;
        for (int l = node.firstLink; l < node.endLink; ++l) {
            const SearchLink& link = searchLinks_[static_cast<size_t>(l)];
            SearchNode& target = searchNodes_[static_cast<size_t>(link.target)];
            if (target.settled) continue;
            float candidate = node.distance + link.distance;
            // An equal length keeps the predecessor that offered it first.
            if (target.distance > candidate) {
                // A node that still reads unreached is new to this search.
                if (target.distance == kUnreached) touched_.push_back(link.target);
                target.distance = candidate;
                target.previous = index;
                heap_.push_back(SearchKey(candidate, link.target));
                std::push_heap(heap_.begin(), heap_.end(), later);
            }
        }
    }
    // Has to come before RebuildRoute, which reads lastNode and curDistance from the GraphNode
    // objects.
    PublishSearch();
    RebuildRoute(source, destination, foundPath);
}

// Walks back from the destination. For a route A, B, C it collects C and B, stops at the source,
// adds A and reverses the list. If source and destination are the same node, nothing is collected
// and foundPath stays without a value.
void PathFounder::RebuildRoute(GraphNode* source, GraphNode* destination,
                               std::optional<std::vector<NavPoint*>>& foundPath) {
    std::vector<NavPoint*> route;
    GraphNode* node = destination;
    for (; node && node != source; node = node->lastNode)
        route.push_back(node->refPoint);
    // A destination the search never reached has no predecessor: its walk ends at none rather
    // than at the source, and that is no route either.
    if (route.empty() || node != source) {
        platform::Log::Warning("Path not found! Check links for nodes.");
        return;
    }
    route.push_back(source->refPoint);
    std::reverse(route.begin(), route.end());
    platform::Log::Info("Path is found! Distance: " +
                        platform::FloatToString(destination->curDistance));
    foundPath = std::move(route);
}

} // namespace Construction
