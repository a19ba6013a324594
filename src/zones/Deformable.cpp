/*
 * Pushes a ground mesh in around the current vehicle's tools and keeps its bounds and colliders in
 * step. Update calls Deform, which asks AcquirePlayer for the vehicle; when the stored transform
 * is empty, that also runs Initialise, which collects the tools, settles which mesh may be edited
 * and takes the base copy. Deform then brings the tools into local space, picks a displacement
 * direction and runs the grid pass. Progress lives in the vertex colours' alpha, and the tool list
 * is one static list shared between pieces.
 */
#include "zones/Deformable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "vehicles/CarController.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(Deformable) {
    t.Field("_restore", &Deformable::_restore);
    t.Field("_updateCollider", &Deformable::_updateCollider);
    t.Field("_useDynamicNormal", &Deformable::_useDynamicNormal);
    t.Field("_dynamicNormal", &Deformable::_dynamicNormal);
    t.Field("_fixedNormalDir", &Deformable::_fixedNormalDir);
    t.Field("_deformMagnifier", &Deformable::_deformMagnifier);
    t.Field("_effectRange", &Deformable::_effectRange);
    t.Field("_deformerMinDistance", &Deformable::_deformerMinDistance);
    t.Field("fadeSpeed", &Deformable::fadeSpeed);
    t.Field("viewDistance", &Deformable::viewDistance);
    t.Field("isToDig", &Deformable::isToDig);
}

using platform::Color;
using platform::Log;
using platform::Mesh;
using platform::Vector3;

std::vector<platform::Ref<Deformer>>& Deformable::_deformers() {
    static std::vector<platform::Ref<Deformer>> list;
    return list;
}

platform::Transform* Deformable::AcquirePlayer() {
    if (!_playerTransform) {
        CarController* cars = CarController::Find();
        Car* car = cars ? cars->CurrentCar() : nullptr;
        if (car) {
            _playerTransform = car->transform();
            Initialise();
        }
    }
    return _playerTransform.get();
}

void Deformable::Initialise() {
    // The tools of the new vehicle, on objects that are active now.
    auto& list = _deformers();
    list.clear();
    for (Deformer* deformer : _playerTransform->gameObject()->GetComponentsInChildren<Deformer>())
        list.emplace_back(deformer);

    _meshFilter = GetComponent<platform::MeshFilter>();
    const auto colliders = GetComponents<platform::MeshCollider>();
    _meshCollider = colliders.size() > 0 ? colliders[0] : nullptr;
    _meshCollider0 = colliders.size() > 1 ? colliders[1] : nullptr;
    Mesh* source = _meshFilter ? _meshFilter->sharedMesh() : nullptr;
    if (!source) {
        Log::Warning("Deformable " + GetName() + " has no mesh to deform");
        _mesh0 = nullptr;
        return;
    }
    const size_t count = source->vertices().size();
    // A mesh loaded from content (or a primitive) is shared by every object naming it:
    // pushing it in place would move them all, so a piece takes its own copy the first time.
    const bool sharedAsset = !source->path.empty() && _bVertices.empty();
    // Editing in place needs vertex colours, since alpha stores the fade. Once a piece has its
    // copy, a later call lands here, because the copy has colours and _bVertices is filled.
    if (!source->colors().empty() && !sharedAsset) {
        // Every vertex starts untouched again; positions stay where they are.
        source->SetColors(std::vector<Color>(count, Color(0, 0, 0, 1)));
        _mesh0 = source;
        // A mesh that came with colours has no base copy yet: take it from the mesh as it is,
        // once (after a vehicle change the base stays the original surface).
        if (_bVertices.size() != count) {
            _bVertices = source->vertices();
            _bNormals = source->normals();
            _bUVs = source->uv();
            _bColors.assign(count, Color(0, 0, 0, 1));
            _bTriangles = source->triangles();
        }
    } else {
        if (source->colors().empty())
            Log::Warning("Missing vertex colors, original mesh will be duplicated and reassigned "
                         "to the mesh filter.");
        Mesh* copy = Mesh::Create(source->name + " (deformed)");
        _bVertices = source->vertices();
        _bNormals = source->normals();
        _bUVs = source->uv();
        _bColors.assign(count, Color(0, 0, 0, 1));
        _bTriangles = source->triangles();
        copy->SetVertices(_bVertices);
        copy->SetNormals(_bNormals);
        copy->SetUV(_bUVs);
        copy->SetColors(_bColors);
        copy->SetTriangles(_bTriangles);
        copy->RecalculateBounds();
        _meshFilter->SetSharedMesh(copy);
        _mesh0 = copy;
        // The filter already points at the new copy here, so the earlier duplicate can go without
        // leaving the filter on a released mesh.
        if (ownMesh_) Mesh::Release(ownMesh_);
        ownMesh_ = copy;
    }
    if (source->normals().empty()) {
        _useDynamicNormal = true;
        Log::Warning("Missing vertex normals, dynamic normal will be used. Either assign a value "
                     "to the dynamic normal or runtime normals will apply.");
    }
    if (_updateCollider && _meshCollider) {
        _meshCollider->SetSharedMesh(nullptr);
        _meshCollider->SetSharedMesh(_mesh0.get());
        if (_meshCollider0) {
            _meshCollider0->SetSharedMesh(nullptr);
            _meshCollider0->SetSharedMesh(_mesh0.get());
        }
    }
    gridVersion_ = 0; // sort the vertices again at the next pass
    warnedMismatch_ = false;
}

void Deformable::LocaliseDeformers() {
    const auto& list = _deformers();
    platform::Transform* own = transform();
    // A changed tool count empties the array and the loop appends: with 3 tools and 2 old entries
    // it grows from 0 to 3. With an unchanged count, entries are overwritten in place.
    if (_localDeformerPosition.size() != list.size()) _localDeformerPosition.clear();
    tools_.resize(list.size());
    for (size_t j = 0; j < list.size(); ++j) {
        Deformer* deformer = list[j].get();
        // A tool that is gone keeps its slot as an inactive entry, so index j means the same tool
        // in the list, _localDeformerPosition and tools_.
        const Vector3 local =
            deformer ? own->InverseTransformPoint(deformer->transform()->position()) : Vector3();
        if (_localDeformerPosition.size() == list.size())
            _localDeformerPosition[j] = local;
        else
            _localDeformerPosition.push_back(local);
        tools_[j].position = local;
        tools_[j].spacing = deformer ? deformer->Spacing() : 0;
        tools_[j].active = deformer && deformer->ActiveForDeform();
    }
}

void Deformable::RebuildColliders(Mesh* mesh) {
    // The collider may already hold this very mesh, so it is emptied first to make the second call
    // a real change. Callers check _meshCollider beforehand.
    _meshCollider->SetSharedMesh(nullptr);
    _meshCollider->SetSharedMesh(mesh);
    if (_meshCollider0) {
        _meshCollider0->SetSharedMesh(nullptr);
        _meshCollider0->SetSharedMesh(mesh);
    }
}

void Deformable::Deform(float dt) {
    platform::Transform* player = AcquirePlayer();
    if (!player) return;
    if (Vector3::Distance(transform()->position(), player->position()) > 99999) return;
    const auto& list = _deformers();
    // For a dig piece a closed window stops the whole pass, so vertices neither sink nor rise
    // meanwhile.
    if (isToDig && (list.empty() || !list[0] || !list[0]->canDeform)) return;

    Mesh* mesh = _meshFilter ? _meshFilter->sharedMesh() : nullptr;
    _mesh0 = mesh;
    if (!mesh) return;
    const size_t count = mesh->vertices().size();
    // The pass uses one vertex index for base, positions and colours, so unequal lengths would
    // reach out of bounds. The warning is given once, until Initialise clears the flag.
    if (count != _bVertices.size() || count != mesh->colors().size()) {
        // Another mesh was put into the filter since the base copy was taken.
        if (!warnedMismatch_)
            Log::Warning("Deformable " + GetName() +
                         ": the mesh no longer matches its base copy; not deformed");
        warnedMismatch_ = true;
        return;
    }

    deform::Settings settings;
    settings.restore = _restore;
    settings.orient = std::clamp(_fixedNormalDir, -1.0f, 1.0f);
    settings.magnifier = _deformMagnifier;
    settings.effectRange = _effectRange;
    settings.minDistance = _deformerMinDistance;
    settings.fadeSpeed = fadeSpeed;
    settings.viewDistance = viewDistance;
    LocaliseDeformers();

    deform::Direction direction;
    // MeshNormals reads one normal per vertex, so a mesh without a full set falls back to the
    // dynamic direction. A zero _dynamicNormal gives no direction, and vertices then move away
    // from their nearest tool.
    if (_useDynamicNormal || mesh->normals().size() != count) {
        const Vector3 dynNormal = transform()->InverseTransformDirection(_dynamicNormal);
        direction.kind = _dynamicNormal == Vector3() ? deform::Direction::Kind::AwayFromTool
                                                     : deform::Direction::Kind::Fixed;
        direction.fixed = dynNormal;
    } else {
        direction.kind = deform::Direction::Kind::MeshNormals;
        direction.normals = mesh->normals();
    }

    // A version other than the one stored after the last pass means the mesh changed elsewhere or
    // was set up afresh, so the cell boxes no longer hold for skipping.
    if (gridVersion_ != mesh->version() || grid_.vertexCount() != count) {
        grid_.Build(mesh->vertices());
        gridVersion_ = mesh->version();
    }
    const deform::Arrays arrays{_bVertices, mesh->EditVertices(), mesh->EditColors()};
    // With default settings, alpha 1, distance 0 and dt 0.02, the step is (1 - 0) * 0.02 * 2 =
    // 0.04: alpha becomes 0.96 and the vertex lies 0.04 against its unit normal. With no vertex in
    // range, bounds and colliders stay as they are.
    if (!grid_.Pass(settings, tools_, direction, arrays, dt)) return;

    mesh->SetBounds(grid_.bounds());
    mesh->Changed();
    // Read after Changed, so this pass's own edit is not taken for a foreign one, which would sort
    // the whole grid again next frame.
    gridVersion_ = mesh->version();
    if (_updateCollider && _meshCollider && mesh->triangles().size() > 3) RebuildColliders(mesh);
}

void Deformable::Update() { Deform(platform::Time::deltaTime()); }

void Deformable::OnDestroy() {
    // The filter lets go of the duplicate before it is released, so it is not left holding a dead
    // mesh.
    if (_meshFilter && _meshFilter->sharedMesh() == ownMesh_) _meshFilter->SetSharedMesh(nullptr);
    if (ownMesh_) Mesh::Release(ownMesh_);
    ownMesh_ = nullptr;
}

} // namespace Construction
