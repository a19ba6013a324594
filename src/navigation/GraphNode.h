#pragma once

#include "navigation/GraphLink.h"

#include <vector>

namespace Construction {

class NavPoint;

/// One navigation point in the graph, with the state of the current search.
class GraphNode {
public:
    std::vector<GraphLink> links; ///< outgoing links, by ascending length
    NavPoint* refPoint = nullptr;
    float curDistance = 0; ///< shortest length known from the current search's source
    bool visited = false;  ///< settled in the current search
    GraphNode* lastNode = nullptr;
    int index = 0; ///< place in the point array: the search's tie-break order
};

} // namespace Construction
