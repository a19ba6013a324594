#pragma once

#include "platform/mesh/Mesh.h"
#include "platform/physics/Collider.h"

#include <cstdint>

namespace platform {

/// A collider made from a mesh: a static triangle mesh, or its convex hull when `convex` is
/// set or the collider belongs to a non-kinematic body (triangle meshes cannot move). The
/// shape is rebuilt when a mesh is set again (SetSharedMesh, even with the same mesh) or when
/// the mesh's version changes.
class MeshCollider : public Collider {
    GW_OBJECT(MeshCollider, Collider)
public:
    Ref<Mesh> mesh; ///< scene field "sharedMesh"; empty: the object's MeshFilter mesh
    bool convex = false;

    Mesh* sharedMesh() const { return mesh.get(); }
    /// Sets the mesh and rebuilds the shape at the next physics step (null: no shape).
    void SetSharedMesh(Mesh* value);

    Bounds ComputeWorldBounds() const override;
    /// The mesh in use: the own one, else the MeshFilter's of this object.
    Mesh* MeshInUse() const;

protected:
    void OnAttached() override;
};

} // namespace platform
