#pragma once

#include "platform/core/Component.h"
#include "platform/mesh/Mesh.h"

#include <optional>

namespace platform {

/// Holds the mesh drawn by the object's renderer and read by its mesh colliders.
class MeshFilter : public Component {
    GW_OBJECT(MeshFilter, Component)
public:
    Ref<Mesh> mesh; ///< scene field "mesh": "primitive:cube" or a mesh file path

    Mesh* sharedMesh() const { return mesh.get(); }
    void SetSharedMesh(Mesh* value) { mesh = value; }
};

/// The world box around every mesh under root, from each mesh's own bounds; none when root
/// holds no mesh.
std::optional<Bounds> WorldMeshBounds(const GameObject& root);

} // namespace platform
