/*
 * Turns a binary glTF file into a cached Model of nodes and mesh parts, and builds game objects
 * from it. Load looks the full path up in a process-wide cache; on a miss it parses the file and
 * walks the scene's nodes depth first, reading pose, geometry and material. Build calls Load and
 * recreates the node list as objects under a given root, handing them the cached mesh pointers.
 * Everything is mirrored in x on the way in, so positions, normals, rotations and triangle winding
 * have to change together. Errors travel up as optional strings, where an empty optional means
 * success.
 */
#include "platform/model/ModelLoader.h"

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/model/internal/GltfFile.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace platform {

namespace {

/// A loaded file and the size and time it had, so a rewritten file is read again.
struct CachedModel {
    // Load hands out the raw pointer. It outlives a rewrite of the file, because the model is then
    // moved to the replaced list and not destroyed; only ClearCache ends it.
    std::unique_ptr<Model> model;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
};

// Owns each model Load has finished, current or replaced, until ClearCache.
struct ModelCache {
    /// Keyed by the file's full path, so a test that moves the content root loads afresh.
    std::map<std::string, CachedModel> models;
    /// Models replaced by a newer file: objects built from them keep their meshes.
    std::vector<std::unique_ptr<Model>> replaced;
};

// Created on first use and never deleted, so no destructor runs at program exit, when other
// statics may already be gone.
ModelCache& TheCache() {
    static ModelCache* cache = new ModelCache();
    return *cache;
}

/// Reads one accessor as floats, `width` per element (normalised integers become 0..1).
std::optional<std::string> ReadFloats(const gltf::Model& file, int index, int width,
                                      std::vector<float>& out) {
    if (index < 0 || index >= static_cast<int>(file.accessors.size()))
        return "accessor " + std::to_string(index) + " does not exist";
    const gltf::Accessor& accessor = file.accessors[index];
    int components = gltf::GetNumComponentsInType(accessor.type);
    // A wider accessor is accepted and its extra components are skipped: width 3 on a
    // four-component accessor takes the first three of each element. The upper limit of 4 keeps
    // out 3×3 and 4×4 matrices, which count as 9 and 16.
    if (components < width || components > 4)
        return "accessor " + std::to_string(index) + " has " + std::to_string(components) +
               " components, " + std::to_string(width) + " expected";
    // Values are read straight from one buffer view, so sparse accessors, which patch values from
    // elsewhere, are refused.
    if (accessor.bufferView < 0 || accessor.sparse.isSparse)
        return "accessor " + std::to_string(index) + " has no plain buffer view";
    const gltf::BufferView& view = file.bufferViews[accessor.bufferView];
    const gltf::Buffer& buffer = file.buffers[view.buffer];
    int componentSize = gltf::GetComponentSizeInBytes(accessor.componentType);
    if (componentSize <= 0) return "accessor " + std::to_string(index) + " has a bad type";
    // A stride of 0 means the elements are packed: three floats give 4 × 3 = 12 bytes. Interleaved
    // data names its own stride, such as 24 for position plus normal.
    size_t stride = view.byteStride ? view.byteStride : size_t(componentSize) * components;
    size_t start = view.byteOffset + accessor.byteOffset;
    // One past the final byte read. The final element needs its own size and not a whole stride:
    // start 12, stride 24 and ten elements of 12 bytes end at 12 + 24 × 9 + 12 = 240. A count of 0
    // is split off because count - 1 would wrap round.
    size_t last = accessor.count
                      ? start + stride * (accessor.count - 1) + size_t(componentSize) * components
                      : start;
    // The first test keeps reads inside the loaded bytes, the second keeps the accessor from
    // running into a neighbouring view's data.
    if (last > buffer.data.size() || last > view.byteOffset + view.byteLength)
        return "accessor " + std::to_string(index) + " runs past its buffer";
    out.resize(accessor.count * width);
    for (size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* element = buffer.data.data() + start + stride * i;
        for (int c = 0; c < width; ++c) {
            const unsigned char* at = element + size_t(c) * componentSize;
            float value = 0;
            switch (accessor.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copied bytewise, since the file's bytes need not be aligned for a float.
                std::memcpy(&value, at, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                // With normalized set, 255 becomes 1 and 51 becomes 0.2; without it the raw number
                // is kept.
                value = *at / (accessor.normalized ? 255.0f : 1.0f);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, at, 2);
                value = v / (accessor.normalized ? 65535.0f : 1.0f);
                break;
            }
            // Signed and 32-bit integer components end here, as do doubles.
            default:
                return "accessor " + std::to_string(index) + " has an unsupported type";
            }
            out[i * width + c] = value;
        }
    }
    return std::nullopt;
}

// Fills out with triangle corners, each checked to be below vertexCount. On an error out may be
// partly filled and must not be used.
std::optional<std::string> ReadIndices(const gltf::Model& file, int index, size_t vertexCount,
                                       std::vector<int32_t>& out) {
    if (index < 0) {
        // Unindexed: every three vertices are a triangle.
        out.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i)
            out[i] = static_cast<int32_t>(i);
        return std::nullopt;
    }
    if (index >= static_cast<int>(file.accessors.size()))
        return "index accessor " + std::to_string(index) + " does not exist";
    const gltf::Accessor& accessor = file.accessors[index];
    if (accessor.bufferView < 0) return "index accessor has no buffer view";
    const gltf::BufferView& view = file.bufferViews[accessor.bufferView];
    const gltf::Buffer& buffer = file.buffers[view.buffer];
    int size = gltf::GetComponentSizeInBytes(accessor.componentType);
    size_t stride = view.byteStride ? view.byteStride : size_t(size);
    size_t start = view.byteOffset + accessor.byteOffset;
    // An empty accessor skips the sum, because count - 1 on an unsigned zero would wrap round.
    if (accessor.count && start + stride * (accessor.count - 1) + size > buffer.data.size())
        return "index accessor runs past its buffer";
    out.resize(accessor.count);
    for (size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* at = buffer.data.data() + start + stride * i;
        uint32_t value = 0;
        if (size == 1) {
            value = *at;
        } else if (size == 2) {
            uint16_t v;
            std::memcpy(&v, at, 2);
            value = v;
        } else if (size == 4) {
            std::memcpy(&value, at, 4);
        } else {
            return "index accessor has an unsupported type";
        }
        // With 4 vertices the values 0 to 3 pass and 4 is refused. Testing before the cast also
        // keeps large unsigned values from turning negative.
        if (value >= vertexCount) return "an index points past the vertices";
        out[i] = static_cast<int32_t>(value);
    }
    return std::nullopt;
}

// Missing entries count as 1, so an empty factor gives white. The alpha argument matters only for
// factors of fewer than four entries: {0.5, 0.2, 0.1} yields those three plus alpha.
Color FactorColor(const std::vector<double>& factor, float alpha = 1) {
    auto at = [&](size_t i, double fallback) {
        return static_cast<float>(i < factor.size() ? factor[i] : fallback);
    };
    return Color(at(0, 1), at(1, 1), at(2, 1), factor.size() > 3 ? at(3, 1) : alpha);
}

Material ReadMaterial(const gltf::Model& file, int index) {
    Material material;
    // A primitive without a material carries index -1 and gets the default Material.
    if (index < 0 || index >= static_cast<int>(file.materials.size())) return material;
    const gltf::Material& source = file.materials[index];
    const auto& pbr = source.pbrMetallicRoughness;
    material.color = FactorColor(pbr.baseColorFactor);
    material.metallic = static_cast<float>(pbr.metallicFactor);
    material.roughness = static_cast<float>(pbr.roughnessFactor);
    // Only BLEND counts as transparent; the cut-out mode MASK is treated as opaque.
    material.transparent = source.alphaMode == "BLEND";
    // An opaque material may still carry an alpha below 1 in its factor, which is dropped here.
    if (!material.transparent) material.color.a = 1;
    Color emission = FactorColor(source.emissiveFactor, 1);
    // FactorColor turns missing entries into 1, so without this line a material with no emissive
    // factor would glow white.
    if (source.emissiveFactor.size() < 3) emission = Color::black();
    // KHR_materials_emissive_strength scales the emissive colour past 1.
    if (auto it = source.extensions.find("KHR_materials_emissive_strength");
        it != source.extensions.end() && it->second.Has("emissiveStrength")) {
        // A factor of (1, 0.5, 0) with strength 4 becomes (4, 2, 0).
        float strength = static_cast<float>(it->second.Get("emissiveStrength").GetNumberAsDouble());
        emission = Color(emission.r * strength, emission.g * strength, emission.b * strength, 1);
    }
    material.emission = emission;
    // A glowing surface loses its base colour and is drawn unlit in its emissive colour. Each
    // channel is capped at 1, so (4, 2, 0) shows as (1, 1, 0), while material.emission keeps the
    // uncapped values and the alpha stays.
    if (emission.r + emission.g + emission.b > 0.01f) {
        material.lit = false;
        material.color = Color(std::min(emission.r, 1.0f), std::min(emission.g, 1.0f),
                               std::min(emission.b, 1.0f), material.color.a);
    }
    return material;
}

/// A node's local pose in the game's axes (mirrored x, see ModelLoader).
void ReadPose(const gltf::Node& node, ModelNode& out) {
    // These defaults are the identity pose; whatever the node leaves out keeps them.
    Vector3 t(0, 0, 0), s(1, 1, 1);
    double q[4] = {0, 0, 0, 1};
    if (node.matrix.size() == 16) {
        const auto& m = node.matrix; // column-major
        t = Vector3(float(m[12]), float(m[13]), float(m[14]));
        // The length of each matrix column is the scale on that axis, and dividing by it leaves a
        // pure rotation: a column (0, 2, 0) gives scale 2 and the unit column (0, 1, 0).
        double sx = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        double sy = std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]);
        double sz = std::sqrt(m[8] * m[8] + m[9] * m[9] + m[10] * m[10]);
        s = Vector3(float(sx), float(sy), float(sz));
        double r[3][3] = {{m[0] / sx, m[4] / sy, m[8] / sz},
                          {m[1] / sx, m[5] / sy, m[9] / sz},
                          {m[2] / sx, m[6] / sy, m[10] / sz}};
        double trace = r[0][0] + r[1][1] + r[2][2];
        // A positive trace means w is large enough to divide by. For the identity the trace is 3,
        // so k = 0.5 / 2 = 0.25 and w = 0.25 / 0.25 = 1.
        if (trace > 0) {
            double k = 0.5 / std::sqrt(trace + 1);
            q[3] = 0.25 / k;
            q[0] = (r[2][1] - r[1][2]) * k;
            q[1] = (r[0][2] - r[2][0]) * k;
            q[2] = (r[1][0] - r[0][1]) * k;
        } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
            // Here w may be near or at zero, so the largest diagonal entry picks the component to
            // divide by. A half turn about x has the diagonal 1, -1, -1: k = 2 × √4 = 4, x = 1 and
            // w = 0. The next two branches do the same for y and z.
            double k = 2 * std::sqrt(1 + r[0][0] - r[1][1] - r[2][2]);
            q[3] = (r[2][1] - r[1][2]) / k;
            q[0] = 0.25 * k;
            q[1] = (r[0][1] + r[1][0]) / k;
            q[2] = (r[0][2] + r[2][0]) / k;
        } else if (r[1][1] > r[2][2]) {
            double k = 2 * std::sqrt(1 + r[1][1] - r[0][0] - r[2][2]);
            q[3] = (r[0][2] - r[2][0]) / k;
            q[0] = (r[0][1] + r[1][0]) / k;
            q[1] = 0.25 * k;
            q[2] = (r[1][2] + r[2][1]) / k;
        } else {
            double k = 2 * std::sqrt(1 + r[2][2] - r[0][0] - r[1][1]);
            q[3] = (r[1][0] - r[0][1]) / k;
            q[0] = (r[0][2] + r[2][0]) / k;
            q[1] = (r[1][2] + r[2][1]) / k;
            q[2] = 0.25 * k;
        }
    } else {
        if (node.translation.size() == 3)
            t = Vector3(float(node.translation[0]), float(node.translation[1]),
                        float(node.translation[2]));
        if (node.scale.size() == 3)
            s = Vector3(float(node.scale[0]), float(node.scale[1]), float(node.scale[2]));
        // glTF stores a rotation as x, y, z, w, the same order as q.
        if (node.rotation.size() == 4)
            for (int i = 0; i < 4; ++i)
                q[i] = node.rotation[i];
    }
    out.position = Vector3(-t.x, t.y, t.z);
    // Mirroring x keeps a turn about x and reverses turns about y and z, so y and z change sign:
    // (0, 0.707, 0, 0.707) becomes (0, -0.707, 0, 0.707). Scale acts along the axes and needs no
    // change.
    out.rotation = Quaternion(float(q[0]), float(-q[1]), float(-q[2]), float(q[3]));
    out.scale = s;
}

// Makes one Mesh and Material pair per primitive, appends it to parts and adds to the running
// triangle count. The first bad primitive ends the whole read, with its mesh name and part number
// in the message.
std::optional<std::string> ReadMesh(const gltf::Model& file, int meshIndex,
                                    const std::string& label, std::vector<ModelPart>& parts,
                                    int& triangles) {
    const gltf::Mesh& source = file.meshes[meshIndex];
    for (size_t p = 0; p < source.primitives.size(); ++p) {
        const gltf::Primitive& primitive = source.primitives[p];
        std::string where = "mesh \"" + source.name + "\" part " + std::to_string(p) + ": ";
        // A mode of -1 is an unset one and is taken as triangles, the glTF default.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
            return where + "only triangle lists are supported";
        auto attribute = [&](const char* name) {
            auto it = primitive.attributes.find(name);
            return it == primitive.attributes.end() ? -1 : it->second;
        };
        if (attribute("POSITION") < 0) return where + "has no positions";
        std::vector<float> positions, normals, uvs, colors;
        if (auto error = ReadFloats(file, attribute("POSITION"), 3, positions))
            return where + *error;
        // The position count sets the length of every other per-vertex array below and is the
        // limit for the indices.
        size_t count = positions.size() / 3;
        std::vector<Vector3> vertices(count);
        for (size_t i = 0; i < count; ++i)
            vertices[i] = Vector3(-positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]);
        std::vector<int32_t> indices;
        if (auto error = ReadIndices(file, primitive.indices, count, indices))
            return where + *error;
        // This has to come before the swap loop, which touches i + 2 and would run past the end
        // with, say, 7 indices.
        if (indices.size() % 3 != 0) return where + "index count is not a multiple of 3";
        // The mirror keeps a triangle counter-clockwise as seen from its front; the game's
        // front faces are clockwise, so every triangle turns round.
        for (size_t i = 0; i < indices.size(); i += 3)
            std::swap(indices[i + 1], indices[i + 2]);

        // The first part has the plain name and later ones a number, as in "ship.glb:Hull" and
        // "ship.glb:Hull.1".
        Mesh* mesh = Mesh::Create(label + ":" + source.name + (p ? "." + std::to_string(p) : ""));
        mesh->SetVertices(std::move(vertices));
        if (attribute("NORMAL") >= 0) {
            if (auto error = ReadFloats(file, attribute("NORMAL"), 3, normals))
                return where + *error;
            std::vector<Vector3> n(count);
            // The second condition stops at the end of a normal list shorter than the positions;
            // surplus normals are ignored.
            for (size_t i = 0; i < count && i * 3 + 2 < normals.size(); ++i)
                n[i] = Vector3(-normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
            mesh->SetNormals(std::move(n));
        }
        if (attribute("TEXCOORD_0") >= 0) {
            if (auto error = ReadFloats(file, attribute("TEXCOORD_0"), 2, uvs))
                return where + *error;
            // glTF puts v = 0 at the top of an image; the game's textures start at the bottom.
            std::vector<Vector2> uv(count);
            for (size_t i = 0; i < count && i * 2 + 1 < uvs.size(); ++i)
                uv[i] = Vector2(uvs[i * 2], 1 - uvs[i * 2 + 1]);
            mesh->SetUV(std::move(uv));
        }
        Material material = ReadMaterial(file, primitive.material);
        if (int colorIndex = attribute("COLOR_0"); colorIndex >= 0) {
            // Vertex colours come with three or four components; with three, alpha is set to 1.
            int width = gltf::GetNumComponentsInType(file.accessors[colorIndex].type) == 4 ? 4 : 3;
            if (auto error = ReadFloats(file, colorIndex, width, colors)) return where + *error;
            std::vector<Color> c(count);
            for (size_t i = 0; i < count; ++i)
                c[i] = Color(colors[i * width], colors[i * width + 1], colors[i * width + 2],
                             width == 4 ? colors[i * width + 3] : 1.0f);
            mesh->SetColors(std::move(c));
            material.vertexColors = true;
        }
        mesh->SetTriangles(std::move(indices));
        // Normals are worked out from the triangles, so this has to follow SetTriangles.
        if (normals.empty()) mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        triangles += static_cast<int>(mesh->triangles().size() / 3);
        parts.push_back({mesh, material});
    }
    return std::nullopt;
}

// Flattens the scene tree into model.nodes, each parent before its children. A node's parent index
// is thus always lower than its own, which Build depends on.
std::optional<std::string> ReadModel(const gltf::Model& file, Model& model) {
    // A negative defaultScene means the file names none, and the first scene is used.
    int sceneIndex = file.defaultScene >= 0 ? file.defaultScene : 0;
    if (file.scenes.empty()) return std::string("the file has no scene");
    std::vector<int> meshUsers(file.meshes.size(), -1); // first model node of each mesh
    std::vector<bool> visited(file.nodes.size(), false);
    std::function<std::optional<std::string>(int, int)> visit =
        [&](int index, int parent) -> std::optional<std::string> {
        // The visited test ends cycles, which would otherwise recurse without end, and refuses a
        // node with two parents. The range tests come first because visited is indexed by the same
        // number.
        if (index < 0 || index >= static_cast<int>(file.nodes.size()) || visited[index])
            return "node " + std::to_string(index) + " is missing or used twice";
        visited[index] = true;
        const gltf::Node& source = file.nodes[index];
        ModelNode node;
        node.name = source.name.empty() ? "Node" + std::to_string(index) : source.name;
        node.parent = parent;
        ReadPose(source, node);
        if (source.mesh >= 0) {
            if (source.mesh >= static_cast<int>(file.meshes.size()))
                return "node \"" + node.name + "\" names a missing mesh";
            // The copied parts point to the same Mesh objects, so ReleaseMeshes must expect
            // duplicates, and triangleCount counts a shared mesh once however many nodes use it.
            if (int user = meshUsers[source.mesh]; user >= 0) {
                // An instance of a mesh read before: share its meshes.
                node.parts = model.nodes[user].parts;
            } else if (auto error = ReadMesh(file, source.mesh, model.path, node.parts,
                                             model.triangleCount)) {
                return "node \"" + node.name + "\": " + *error;
            }
        }
        // Taken before the push, so it is the index this node is about to get. Children receive
        // this index and not a reference, since the vector may reallocate as they are added.
        int self = static_cast<int>(model.nodes.size());
        if (source.mesh >= 0 && meshUsers[source.mesh] < 0) meshUsers[source.mesh] = self;
        model.nodes.push_back(std::move(node));
        for (int child : source.children)
            if (auto error = visit(child, self)) return error;
        return std::nullopt;
    };
    // Top nodes get parent -1, which Build reads as the root object.
    for (int top : file.scenes[sceneIndex].nodes)
        if (auto error = visit(top, -1)) return error;
    return std::nullopt;
}

// Releases each distinct mesh once, though several nodes may share it. The model keeps its now
// dead pointers, so callers drop the model straight afterwards.
void ReleaseMeshes(Model& model) {
    std::vector<Mesh*> released;
    for (ModelNode& node : model.nodes)
        for (ModelPart& part : node.parts)
            if (std::find(released.begin(), released.end(), part.mesh) == released.end()) {
                released.push_back(part.mesh);
                Mesh::Release(part.mesh);
            }
}

} // namespace

// The result belongs to the cache and must not be deleted by the caller. On failure it is null,
// and the message is written only if error is given.
const Model* ModelLoader::Load(std::string_view contentPath, std::string* error) {
    auto fail = [&](const std::string& message) -> const Model* {
        if (error) *error = "cannot load model " + std::string(contentPath) + ": " + message;
        return nullptr;
    };
    std::string pathError;
    std::string full = Resources::FullPath(contentPath, &pathError);
    if (full.empty()) return fail(pathError);
    ModelCache& cache = TheCache();
    std::error_code statError;
    // The error_code overloads report a problem without throwing; an unreadable file then gets its
    // message from ReadGlb.
    std::uintmax_t size = std::filesystem::file_size(full, statError);
    std::filesystem::file_time_type written = std::filesystem::last_write_time(full, statError);
    if (auto it = cache.models.find(full); it != cache.models.end()) {
        if (!statError && it->second.size == size && it->second.written == written)
            return it->second.model.get();
        // The old entry is removed before the new file is read. If that read fails, the path has
        // no entry and the next Load tries again.
        cache.replaced.push_back(std::move(it->second.model));
        cache.models.erase(it);
    }

    gltf::Model file;
    if (auto readError = gltf::ReadGlb(full, file)) return fail(*readError);
    auto model = std::make_unique<Model>();
    model->path = std::string(contentPath);
    if (auto readError = ReadModel(file, *model)) {
        // Nodes read before the error already hold meshes, so these are released before the
        // unfinished model is destroyed.
        ReleaseMeshes(*model);
        return fail(*readError);
    }
    CachedModel entry{std::move(model), size, written};
    // Any older entry for this path was erased above, so the emplace inserts the new one.
    return cache.models.emplace(full, std::move(entry)).first->second.model.get();
}

// New objects are owned by tree and hang under root. A failed load returns before anything is
// created, leaving both unchanged.
std::optional<std::string> ModelLoader::Build(const std::string& contentPath, GameObject& root,
                                              StagedTree& tree) {
    std::string error;
    const Model* model = Load(contentPath, &error);
    if (!model) return error;
    // Runs parallel to model->nodes, so made[node.parent] is already set when a child needs it.
    std::vector<GameObject*> made(model->nodes.size(), nullptr);
    auto addObject = [&](const std::string& name, GameObject* parent) {
        tree.objects.push_back(std::make_unique<GameObject>(name));
        GameObject* object = tree.objects.back().get();
        object->transform()->SetParent(parent->transform(), false);
        return object;
    };
    auto addPart = [](GameObject* object, const ModelPart& part) {
        auto* filter =
            static_cast<MeshFilter*>(object->AttachComponent(std::make_unique<MeshFilter>()));
        filter->SetSharedMesh(part.mesh);
        auto* renderer =
            static_cast<MeshRenderer*>(object->AttachComponent(std::make_unique<MeshRenderer>()));
        renderer->material = part.material;
    };
    for (size_t i = 0; i < model->nodes.size(); ++i) {
        const ModelNode& node = model->nodes[i];
        GameObject* object = addObject(node.name, node.parent < 0 ? &root : made[node.parent]);
        Transform* transform = object->transform();
        transform->SetLocalPosition(node.position);
        transform->SetLocalRotation(node.rotation);
        transform->SetLocalScale(node.scale);
        made[i] = object;
        // The first part sits on the node's own object and each further part on a child of it:
        // three parts of "Hull" give Hull, Hull.1 and Hull.2. Those children are given no pose of
        // their own.
        for (size_t p = 0; p < node.parts.size(); ++p)
            addPart(p == 0 ? object : addObject(node.name + "." + std::to_string(p), object),
                    node.parts[p]);
    }
    return std::nullopt;
}

// Pointers returned by Load are dead after this, and objects made by Build still name the released
// meshes, so call it when neither is in use any more.
void ModelLoader::ClearCache() {
    ModelCache& cache = TheCache();
    for (auto& [path, entry] : cache.models)
        ReleaseMeshes(*entry.model);
    for (auto& model : cache.replaced)
        ReleaseMeshes(*model);
    // The models go last, because their node lists are what the loops above use to find the
    // meshes.
    cache.models.clear();
    cache.replaced.clear();
}

namespace {
// Templates and scenes with a "model" key build through this loader once it is linked.
const bool registered = (SceneLoader::SetModelBuilder(&ModelLoader::Build), true);
} // namespace

} // namespace platform
