/*
 * Adopts the rendered mesh on attach when none is set, and encloses the mesh's local bounds in a
 * world axis-aligned box. Setting a mesh also marks the shape for rebuilding.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/mesh/MeshFilter.h"

#include <cmath>

namespace platform {

GW_REFLECT(MeshCollider) {
    t.Field("sharedMesh", &MeshCollider::mesh);
    t.Field("convex", &MeshCollider::convex);
}

void MeshCollider::OnAttached() {
    // Like a freshly added mesh collider, take the object's rendered mesh when none is set.
    if (!mesh)
        if (auto* filter = GetComponent<MeshFilter>()) mesh = filter->sharedMesh();
}

void MeshCollider::SetSharedMesh(Mesh* value) {
    mesh = value;
    MarkShapeChanged();
}

Mesh* MeshCollider::MeshInUse() const { return mesh.get(); }

Bounds MeshCollider::ComputeWorldBounds() const {
    Mesh* used = MeshInUse();
    // With no vertices there is nothing to enclose, so the box shrinks to a point at the object's
    // position.
    if (!used || used->vertexCount() == 0) return Bounds(transform()->position(), Vector3());
    Matrix4x4 m = transform()->localToWorldMatrix();
    const Bounds& local = used->bounds();
    Vector3 extents;
    for (int row = 0; row < 3; ++row) {
        // Absolute matrix entries keep the extents from turning negative under mirroring: a local
        // x extent of 1 at x scale -2 gives 2.
        float e = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                  std::fabs(m(row, 2)) * local.extents.z;
        (row == 0 ? extents.x : row == 1 ? extents.y : extents.z) = e;
    }
    Bounds b;
    b.center = m.MultiplyPoint3x4(local.center);
    b.extents = extents;
    return b;
}

} // namespace platform
