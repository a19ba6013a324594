#pragma once

#include "platform/core/Asset.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A triangle mesh: vertex positions with optional normals, texture coordinates and colours,
/// and a triangle list of vertex indices (three per triangle).
///
/// Change tracking: every change of the vertex data or triangles increments `version()`.
/// Consumers (drawing, mesh colliders) keep the version they last built from and rebuild when
/// it differs; nothing has to be reset after reading.
///
/// Ownership: primitive meshes ("primitive:cube" ...) and meshes loaded from content live for
/// the whole process. Meshes made in code with `Mesh::Create` live until `Mesh::Release`
/// (or the end of the process); `Ref<Mesh>` holders read null once a mesh is released.
class Mesh : public Asset {
    GW_OBJECT(Mesh, Asset)
public:
    /// A new empty mesh owned by the mesh store.
    static Mesh* Create(std::string name = "Mesh");
    /// Frees a mesh made with Create (does nothing for shared primitive or content meshes).
    static void Release(Mesh* mesh);
    /// "primitive:cube|cylinder|sphere|capsule|plane|cone|wedge" or a content path to a mesh
    /// JSON file ({"vertices": [[x,y,z]...], "triangles": [...], "normals", "uv", "colors"}).
    /// Null with error for unknown names and bad files.
    static Mesh* Load(std::string_view pathOrPrimitive, std::string* error = nullptr);

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<int32_t>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    /// Replaces the positions. Non-finite positions are refused (warning). Triangles that
    /// point past the new vertex count are dropped with a warning.
    bool SetVertices(std::vector<Vector3> vertices);
    /// Normals, uv and colours must be empty or have one entry per vertex; else refused.
    bool SetNormals(std::vector<Vector3> normals);
    bool SetUV(std::vector<Vector2> uv);
    bool SetColors(std::vector<Color> colors);
    /// A list whose length is not a multiple of 3 or with indices outside 0..vertexCount-1
    /// is refused with a warning naming the mesh; the previous triangles stay.
    bool SetTriangles(std::vector<int32_t> triangles);
    /// Empties every array.
    void Clear();

    /// Smooth vertex normals from the area-weighted face normals (clockwise front faces).
    void RecalculateNormals();
    /// Recomputes the local bounding box from the vertices (empty box at 0 for none).
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }

    /// Incremented by every change of vertices, normals, uv, colours or triangles.
    uint64_t version() const { return version_; }

    /// In-place access for code that rewrites vertex data every frame (ground being pushed
    /// in) without new arrays: the sizes stay, the caller writes only finite values and calls
    /// Changed() once it is done, and sets or recalculates the bounds itself.
    std::span<Vector3> EditVertices() { return vertices_; }
    std::span<Color> EditColors() { return colors_; }
    /// Marks the data as changed (a new version) after in-place edits.
    void Changed() { ++version_; }

    std::string GetName() const override { return path.empty() ? name : path; }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<int32_t> triangles_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

template <class V> struct FieldTraits;
class LoadContext;

/// A mesh field in scene data is a primitive name ("primitive:cube") or a mesh file path.
template <> struct FieldTraits<Ref<Mesh>> {
    static std::string TypeName() { return "Ref<Mesh>"; }
    static std::optional<std::string> Read(Ref<Mesh>& out, const Json& value, LoadContext& ctx);
    static void Write(const Ref<Mesh>& ref, Json& out);
    static void Remap(Ref<Mesh>&, const RemapTable&) {}
};

} // namespace platform
