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
/// predecessor among equal lengths. FoundPath does this with a binary heap and stops once the
/// destination is settled, so it costs O((V + E) log V) at worst and only the part of the
/// graph nearer than the destination in the usual case; FoundPathByScan is the plain version
/// that scans every node for the next one and settles every reachable node, kept as the
/// reference whose routes the heap version must match on every graph.
///
/// After FoundPath the nodes it settled hold their final distance and predecessor, the nodes
/// it reached but did not settle a length that is no shorter than the final one, and the
/// others read as unreached.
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

    void ResetLastSearch();
    void PublishSearch();

    /// The graph as the heap search reads it: nodes and links packed into two arrays, with
    /// indices in place of pointers, built with the graph.
    struct SearchNode {
        float distance;
        int previous; ///< index of the predecessor, or -1
        int firstLink;
        int endLink;
        bool settled;
    };
    struct SearchLink {
        int target;
        float distance;
    };
    std::vector<SearchNode> searchNodes_;
    std::vector<SearchLink> searchLinks_;
    /// Nodes the last heap search changed (its own state and the node's fields): the next
    /// search resets only these.
    std::vector<int> touched_;
    /// Set when every node may hold state that touched_ does not list (after a build or a
    /// scanning search): the next heap search resets every node.
    bool resetAll_ = true;
    std::vector<uint64_t> heap_; ///< (distance bits, index) keys, reused between searches
};

} // namespace Construction
