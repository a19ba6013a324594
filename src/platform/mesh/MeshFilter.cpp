/*
 * Reflects the `mesh` scene field and computes one world box around the meshes under an object, by
 * moving each mesh's local bounds into the world.
 */
#include "platform/mesh/MeshFilter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace platform {

GW_REFLECT(MeshFilter) { t.Field("mesh", &MeshFilter::mesh); }

std::optional<Bounds> WorldMeshBounds(const GameObject& root) {
    std::optional<Bounds> total;
    for (MeshFilter* filter : root.GetComponentsInChildren<MeshFilter>()) {
        Mesh* mesh = filter->sharedMesh();
        if (!mesh) continue;
        const Bounds& local = mesh->bounds();
        Matrix4x4 toWorld = filter->transform()->localToWorldMatrix();
        // Bits 0, 1 and 2 of `corner` choose max or min on x, y and z, so corner 5 is (max x, min
        // y, max z). All eight are needed, because under rotation any of them can end up
        // outermost.
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 point(corner & 1 ? local.max().x : local.min().x,
                          corner & 2 ? local.max().y : local.min().y,
                          corner & 4 ? local.max().z : local.min().z);
            point = toWorld.MultiplyPoint3x4(point);
            // The first point starts a box of zero size, so the world origin is not drawn in by
            // mistake.
            if (!total)
                total = Bounds(point, Vector3(0, 0, 0));
            else
                total->Encapsulate(point);
        }
    }
    return total;
}

} // namespace platform
