/*
 * Creates, loads, checks and saves references to triangle meshes. One process-wide store owns both
 * the meshes made in code, which live until Release, and those read from JSON files, which stay
 * cached by path. Load sends primitive names elsewhere, then tries the cache, then parses the file
 * through the same setters that other callers use. A setter checks its input before replacing
 * anything, so a refusal leaves the old data in place. Vertices must be set first, because the
 * other lists are checked against their count.
 */
#include "platform/mesh/Mesh.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/mesh/PrimitiveMesh.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

GW_REFLECT(Mesh) {}

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Holds each mesh through a unique_ptr, so the raw pointers handed out stay valid while the maps
// grow.
struct MeshStore {
    // Keyed by the mesh's own address, which is all that Release is given.
    std::map<const Mesh*, std::unique_ptr<Mesh>> created;
    // Keyed by the path as written, so two spellings of one path load two meshes. std::less<> lets
    // find take a string_view without building a string.
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> loaded;
};

// Never destroyed: meshes are engine objects, and the object registry they leave on
// destruction may already be gone when the process ends.
MeshStore& Store() {
    static MeshStore* store = new MeshStore();
    return *store;
}

// Returns null on failure and stores nothing, so the next Load of that path comes here again. Text
// goes to error only when the caller passed one.
Mesh* LoadMeshFile(std::string_view path, std::string* error) {
    std::string file(path);
    auto fail = [&](const std::string& why) -> Mesh* {
        if (error) *error = file + ": " + why;
        return nullptr;
    };
    std::string readError;
    const Json* json = Resources::LoadJson(path, &readError);
    if (!json) return fail(readError);
    if (!json->is_object() || !json->contains("vertices") || !json->contains("triangles"))
        return fail("a mesh file is an object with \"vertices\" and \"triangles\"");
    // Owned locally until the end, so every early return destroys the half-built mesh.
    auto mesh = std::make_unique<Mesh>();
    mesh->path = file;
    mesh->name = file;
    // at() and get() throw on a missing element or a wrong type; the catch below turns that into
    // an ordinary load failure.
    try {
        std::vector<Vector3> vertices;
        for (const auto& v : json->at("vertices"))
            vertices.emplace_back(v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>());
        std::vector<int32_t> triangles = json->at("triangles").get<std::vector<int32_t>>();
        if (!mesh->SetVertices(std::move(vertices))) return fail("bad vertices");
        if (!mesh->SetTriangles(std::move(triangles))) return fail("bad triangles");
        if (json->contains("normals")) {
            std::vector<Vector3> normals;
            for (const auto& v : json->at("normals"))
                normals.emplace_back(v.at(0).get<float>(), v.at(1).get<float>(),
                                     v.at(2).get<float>());
            if (!mesh->SetNormals(std::move(normals))) return fail("bad normals");
        }
        if (json->contains("uv")) {
            std::vector<Vector2> uv;
            for (const auto& v : json->at("uv"))
                uv.emplace_back(v.at(0).get<float>(), v.at(1).get<float>());
            if (!mesh->SetUV(std::move(uv))) return fail("bad uv");
        }
        if (json->contains("colors")) {
            std::vector<Color> colors;
            // A colour with only three numbers gets 1 as its fourth component.
            for (const auto& v : json->at("colors"))
                colors.emplace_back(v.at(0).get<float>(), v.at(1).get<float>(),
                                    v.at(2).get<float>(), v.size() > 3 ? v.at(3).get<float>() : 1);
            if (!mesh->SetColors(std::move(colors))) return fail("bad colors");
        }
    } catch (const std::exception& e) {
        return fail(std::string("bad mesh data: ") + e.what());
    }
    mesh->RecalculateBounds();
    Mesh* result = mesh.get();
    // Load has already found this key absent. Were it present, emplace would keep the old entry
    // and result would point to a destroyed mesh.
    Store().loaded.emplace(file, std::move(mesh));
    return result;
}

} // namespace

// The store keeps ownership; the caller hands the pointer back through Release and must not delete
// it.
Mesh* Mesh::Create(std::string name) {
    auto mesh = std::make_unique<Mesh>();
    mesh->name = std::move(name);
    Mesh* result = mesh.get();
    Store().created.emplace(result, std::move(mesh));
    return result;
}

// Destroys the mesh, so no pointer to it may be used afterwards. Null and meshes that did not come
// from Create are not in this map and are left alone.
void Mesh::Release(Mesh* mesh) { Store().created.erase(mesh); }

Mesh* Mesh::Load(std::string_view pathOrPrimitive, std::string* error) {
    constexpr std::string_view prefix = "primitive:";
    // substr shortens its range for a path of fewer than ten characters, so the comparison fails
    // without throwing. For "primitive:cube" the lookup receives "cube".
    if (pathOrPrimitive.substr(0, prefix.size()) == prefix) {
        Mesh* mesh = PrimitiveMesh::Get(pathOrPrimitive.substr(prefix.size()));
        if (!mesh && error)
            *error = "unknown primitive mesh \"" + std::string(pathOrPrimitive) + "\"";
        return mesh;
    }
    auto found = Store().loaded.find(pathOrPrimitive);
    if (found != Store().loaded.end()) return found->second.get();
    return LoadMeshFile(pathOrPrimitive, error);
}

bool Mesh::SetVertices(std::vector<Vector3> vertices) {
    for (const Vector3& v : vertices)
        if (!Finite(v)) {
            Log::Warning("Mesh " + GetName() + ": non-finite vertex position refused");
            return false;
        }
    vertices_ = std::move(vertices);
    int count = vertexCount();
    // Only the upper bound needs testing, as SetTriangles refuses negative indices. Going from 4
    // vertices to 3 with triangles 0, 1, 2, 0, 2, 3 finds index 3 and drops the whole list, not
    // just the second triangle.
    for (int32_t index : triangles_)
        if (index >= count) {
            Log::Warning("Mesh " + GetName() +
                         ": triangles point past the new vertex count and were dropped");
            triangles_.clear();
            break;
        }
    Changed();
    return true;
}

template <class V>
static bool PerVertex(const Mesh& mesh, const std::vector<V>& values, const char* what) {
    // An empty list is accepted whatever the vertex count, which is how a caller removes normals,
    // uv or colours.
    if (values.empty() || static_cast<int>(values.size()) == mesh.vertexCount()) return true;
    Log::Warning("Mesh " + mesh.GetName() + ": " + what + " count " +
                 std::to_string(values.size()) + " differs from the vertex count " +
                 std::to_string(mesh.vertexCount()) + "; refused");
    return false;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!PerVertex(*this, normals, "normal")) return false;
    normals_ = std::move(normals);
    Changed();
    return true;
}

bool Mesh::SetUV(std::vector<Vector2> uv) {
    if (!PerVertex(*this, uv, "uv")) return false;
    uv_ = std::move(uv);
    Changed();
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!PerVertex(*this, colors, "colour")) return false;
    colors_ = std::move(colors);
    Changed();
    return true;
}

bool Mesh::SetTriangles(std::vector<int32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Warning("Mesh " + GetName() + ": triangle list length " +
                     std::to_string(triangles.size()) + " is not a multiple of 3; refused");
        return false;
    }
    // With no vertices the count is 0, so only an empty triangle list passes.
    int count = vertexCount();
    for (int32_t index : triangles)
        if (index < 0 || index >= count) {
            Log::Warning("Mesh " + GetName() + ": triangle index " + std::to_string(index) +
                         " outside 0.." + std::to_string(count - 1) + "; refused");
            return false;
        }
    triangles_ = std::move(triangles);
    Changed();
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(vertices_.size());
    // Writing i + 2 on the left avoids subtracting from an unsigned size, which would wrap round
    // for an empty list.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        // The order of the corners decides the side: (0, 0, 0), (0, 0, 1), (1, 0, 0) gives a face
        // normal of (0, 1, 0).
        int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // The cross product's length is twice the area: larger faces weigh more.
        Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    // A vertex that no triangle uses still has a zero sum, which has no direction, so it gets up
    // instead.
    for (Vector3& n : normals)
        n = n.sqrMagnitude() > 0 ? n.normalized() : Vector3(0, 1, 0);
    normals_ = std::move(normals);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 low = vertices_[0], high = vertices_[0];
    for (const Vector3& v : vertices_) {
        low = Vector3::Min(low, v);
        high = Vector3::Max(high, v);
    }
    bounds_.SetMinMax(low, high);
}

std::optional<std::string> FieldTraits<Ref<Mesh>>::Read(Ref<Mesh>& out, const Json& value,
                                                        LoadContext&) {
    // Null is a valid value meaning no mesh. Returning nullopt reports success and a string
    // reports the error; on an error out keeps its earlier value.
    if (value.is_null()) {
        out.Reset();
        return std::nullopt;
    }
    if (!value.is_string()) return "expected a mesh name or path, got " + value.dump();
    std::string error;
    Mesh* mesh = Mesh::Load(value.get<std::string>(), &error);
    if (!mesh) return error;
    out = mesh;
    return std::nullopt;
}

void FieldTraits<Ref<Mesh>>::Write(const Ref<Mesh>& ref, Json& out) {
    // An empty reference becomes null, which Read accepts. The path is preferred over the name
    // because Load looks files up by path.
    Mesh* mesh = ref.get();
    if (!mesh)
        out = nullptr;
    else
        out = mesh->path.empty() ? mesh->name : mesh->path;
}

} // namespace platform
