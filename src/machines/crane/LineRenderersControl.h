#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

#include <string>
#include <vector>

namespace platform {
class LineRenderer;
}

namespace Construction {

/// One straight line kept between two anchors.
struct MyLine {
    platform::Ref<platform::Transform> startAnchor;
    platform::Ref<platform::Transform> endAnchor;
    platform::Ref<platform::LineRenderer> renderer;
    static void Reflect(platform::TypeBuilder<MyLine>& t);
};

/// Keeps any number of straight lines (guy ropes, chains, hoses) between pairs of anchors,
/// every frame. The list comes from scene data or from ParseTransforms when the scene is set
/// up.
class LineRenderersControl : public platform::Behaviour {
    GW_OBJECT(LineRenderersControl, platform::Behaviour)
public:
    std::vector<MyLine> lineList;
    std::string NameToParse = "Plane"; ///< objects whose name contains this carry a line

    /// Fills the list from this object's subtree: every object whose name contains
    /// NameToParse gives a line from the first to the second object below it (in hierarchy
    /// order), drawn by its own line renderer. Objects with fewer than two below them are
    /// left out with a warning.
    void ParseTransforms();

    void Update() override;
};

} // namespace Construction
