#pragma once

namespace Construction {

class GraphNode;

/// A one-way link of the navigation graph.
class GraphLink {
public:
    GraphNode* linkedNode = nullptr;
    float distance = 0; ///< straight-line length in world units, taken when the graph is built
};

} // namespace Construction
