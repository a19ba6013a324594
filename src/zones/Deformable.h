#pragma once

#include "ground/Deformer.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/physics/MeshCollider.h"
#include "zones/DeformPass.h"

#include <cstdint>
#include <vector>

namespace Construction {

/// A piece of ground that the current vehicle's tools (Deformer) push in. Every frame each
/// vertex near a tool fades towards fully displaced (its colour's alpha from 1 towards 0) and
/// is moved from its base position by (1 - alpha) along its normal, a fixed direction or away
/// from the tool; with restore on it rises again while a tool is at middle distance. The
/// mesh's two colliders are rebuilt from the moved mesh, so vehicles drive on the new surface
/// and deform zones see the box shrink. Pieces marked for digging move only while the first
/// tool's dig window is open.
class Deformable : public platform::Behaviour {
    GW_OBJECT(Deformable, platform::Behaviour)
public:
    /// The tools of the current vehicle, shared by every piece (the last piece to look wins,
    /// with the same list).
    static std::vector<platform::Ref<Deformer>>& _deformers();

    bool _restore = true;
    bool _updateCollider = true;
    bool _useDynamicNormal = false;
    platform::Vector3 _dynamicNormal; ///< world direction; zero: away from the nearest tool
    float _fixedNormalDir = -1;       ///< sign on the mesh normals (clamped to -1..1)
    float _deformMagnifier = 1;
    float _effectRange = 1;
    float _deformerMinDistance = 4;
    float fadeSpeed = 2;
    float viewDistance = 1;

    platform::Ref<platform::MeshFilter> _meshFilter;
    platform::Ref<platform::MeshCollider> _meshCollider;
    platform::Ref<platform::MeshCollider> _meshCollider0;
    platform::Ref<platform::Mesh> _mesh0;

    std::vector<platform::Vector3> _bVertices, _bNormals;
    std::vector<platform::Vector2> _bUVs;
    std::vector<platform::Color> _bColors;
    std::vector<int32_t> _bTriangles;

    std::vector<platform::Vector3> _localDeformerPosition;
    bool isToDig = false;
    platform::Ref<platform::Transform> _playerTransform; ///< filled at run time

    /// The current vehicle's root transform (taking it, and initialising, when the stored one
    /// is gone and a vehicle exists); null without a vehicle.
    platform::Transform* AcquirePlayer();
    /// One frame of deformation with frame time dt.
    void Deform(float dt);

    void Update() override;
    void OnDestroy() override;

private:
    void Initialise();
    void LocaliseDeformers();
    void RebuildColliders(platform::Mesh* mesh);

    deform::Grid grid_;
    uint64_t gridVersion_ = 0; ///< the mesh version the grid's boxes were taken from
    std::vector<deform::Tool> tools_;
    platform::Mesh* ownMesh_ = nullptr; ///< the duplicate made for a mesh without colours
    bool warnedMismatch_ = false;
};

} // namespace Construction
