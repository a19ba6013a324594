#pragma once

#include "navigation/GraphNode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Construction {

class NavPoint;

/// Shortest routes over the road network: a directed graph built from navigation points,
/// searched with Dijkstra's algorithm.
///
/// The search settles nodes by (distance, place in the point array) and keeps the earliest
/// predecessor among equal lengths. FoundPath does this with a binary heap in
/// O((V + E) log V); FoundPathByScan is the plain version that scans every node for the next
/// one, kept as the reference the heap version must match on every graph.
class PathFounder {
public:
    std::vector<std::unique_ptr<GraphNode>> nodes;         ///< one per point, in point-array order
    std::unordered_map<uint64_t, GraphNode*> nodesFounder; ///< by the point's instance id

    /// Discards the previous graph and builds one from these (distinct) points.
    void RefreshGraph(const std::vector<NavPoint*>& points);

    /// The route from source to destination in driving order (both included), or none when
    /// there is no route or a point is not in the graph.
    void FoundPath(NavPoint* sourcePoint, NavPoint* destinationPoint,
                   std::optional<std::vector<NavPoint*>>& foundPath);
    /// The same search by scanning every node for the next one (the reference).
    void FoundPathByScan(NavPoint* sourcePoint, NavPoint* destinationPoint,
                         std::optional<std::vector<NavPoint*>>& foundPath);

    /// Per-search reset of every node.
    void ClearGraph();
    /// The unvisited node with the smallest distance (earliest in the array on ties), or null.
    GraphNode* FoundNextNode();
    /// Relaxes the node's links and settles it. Calls `improved` for every target whose
    /// distance went down.
    template <class Improved> void UpdateNode(GraphNode* node, Improved improved);

private:
    GraphNode* FindNode(NavPoint* point) const;
    bool PrepareSearch(NavPoint* sourcePoint, NavPoint* destinationPoint, GraphNode*& source,
                       GraphNode*& destination);
    void FoundByDejkstra(GraphNode* source, GraphNode* destination,
                         std::optional<std::vector<NavPoint*>>& foundPath, bool useHeap);
    void RebuildRoute(GraphNode* source, GraphNode* destination,
                      std::optional<std::vector<NavPoint*>>& foundPath);

    struct Entry {
        float distance;
        int index;
    };
    std::vector<Entry> heap_; ///< reused between searches
};

} // namespace Construction
