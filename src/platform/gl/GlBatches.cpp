// Meshes uploaded to the GL and the frame's renderers gathered into instanced batches.
#include "platform/gl/internal/GlFrame.h"

namespace platform::glframe {

GpuMesh* UploadMesh(GlRenderer::State& s, Mesh* mesh) {
    GpuMesh& gpu = s.meshes[mesh];
    // Keyed by address: a mesh made where a released one was must not take its buffers
    // for its own, even at the same version.
    if (gpu.vao && gpu.mesh.get() == mesh && gpu.version == mesh->version()) return &gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    gpu.mesh = mesh;
    gpu.version = mesh->version();
    const auto& vertices = mesh->vertices();
    const auto& normals = mesh->normals();
    const auto& uv = mesh->uv();
    const auto& colors = mesh->colors();
    std::vector<float> data;
    data.reserve(vertices.size() * 12);
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vector3 n = i < normals.size() ? normals[i] : Vector3::up();
        Vector2 t = i < uv.size() ? uv[i] : Vector2(0, 0);
        Color c = i < colors.size() ? colors[i] : Color::white();
        float vertex[12] = {vertices[i].x, vertices[i].y, vertices[i].z, n.x, n.y, n.z,
                            t.x,           t.y,           c.r,           c.g, c.b, c.a};
        data.insert(data.end(), vertex, vertex + 12);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW);
    gl::EnableMeshVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    const auto& triangles = mesh->triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, triangles.size() * sizeof(int32_t), triangles.data(),
                 GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(triangles.size());
    glBindVertexArray(0);
    return &gpu;
}

/// Points the per-instance model matrix attributes (4..7) of the bound vertex array at a range
/// of the instance buffer.
void BindInstances(GlRenderer::State& s, int firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    const GLsizei stride = 16 * sizeof(float);
    for (int column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(4 + column);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<size_t>(firstInstance) * stride +
                                                      column * 4 * sizeof(float)));
        glVertexAttribDivisor(4 + column, 1);
    }
}

void UploadInstances(GlRenderer::State& s) {
    size_t bytes = s.instances.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    if (bytes > s.instanceCapacity) {
        s.instanceCapacity = std::max(bytes, s.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, s.instanceCapacity, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, s.instances.data());
}

int MaterialIndex(std::vector<Material>& materials, const Material& material, int hint) {
    // The renderers come in the same order every frame, so the distinct materials mostly
    // do too: the index a renderer had last frame is tried first. Looks in the list are
    // distinct, so a match there is the one the search would find.
    if (hint >= 0 && hint < static_cast<int>(materials.size()) &&
        materials[hint].SameLook(material))
        return hint;
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].SameLook(material)) return static_cast<int>(i);
    materials.push_back(material);
    return static_cast<int>(materials.size() - 1);
}

/// Whether a renderer moved or changed its mesh within the last kSettleFrames frames; a
/// renderer seen for the first time counts as still (the kept shadow map is drawn again for
/// it anyway, since the still casters changed). A move is measured from where the renderer
/// was when it last counted as moved, so that the rounding noise of a resting body does not
/// count, while a slow creep does once it adds up. `where` gets that place: still casters
/// are drawn into the kept shadow map there.
bool Moving(GlRenderer::State& s, Motion& motion, const Mesh* mesh, const Matrix4x4& model,
            const Matrix4x4*& where) {
    bool same =
        motion.lastSeen != 0 && motion.mesh == mesh && motion.meshVersion == mesh->version();
    for (int i = 0; same && i < 16; ++i)
        same = std::fabs(motion.model.m[i] - model.m[i]) <= kMoveTolerance;
    if (!same) {
        if (motion.lastSeen != 0) motion.lastMoved = s.frame;
        motion.model = model;
        motion.mesh = mesh;
        motion.meshVersion = mesh->version();
    }
    motion.lastSeen = s.frame;
    where = &motion.model;
    return motion.lastMoved != 0 && s.frame - motion.lastMoved < kSettleFrames;
}

/// Gathers the mesh renderers of this frame, in the order batches are drawn.
void CollectItems(GlRenderer::State& s) {
    s.materials.clear();
    s.items.clear();
    s.instances.clear();
    ++s.frame;
    // Forget renderers gone for a while (another may be made at the same address later: it
    // then counts as having moved there, which only costs a redraw of the map).
    if (s.frame % 256 == 0)
        std::erase_if(s.motion,
                      [&](const auto& entry) { return entry.second.lastSeen + 256 < s.frame; });
    for (MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
        if (!renderer->isActiveAndEnabled()) continue;
        Mesh* mesh = renderer->mesh();
        if (!mesh || mesh->triangles().empty()) continue;
        Matrix4x4 model = renderer->transform()->localToWorldMatrix();
        GpuMesh& gpu = s.meshes[mesh];
        if (gpu.boundsOf.get() != mesh || gpu.boundsVersion != mesh->version()) {
            Vector3 low(0, 0, 0), high(0, 0, 0);
            const auto& vertices = mesh->vertices();
            if (!vertices.empty()) low = high = vertices[0];
            for (const Vector3& v : vertices) {
                low = Vector3::Min(low, v);
                high = Vector3::Max(high, v);
            }
            gpu.boundsCentre = (low + high) * 0.5f;
            gpu.boundsExtents = (high - low) * 0.5f;
            gpu.boundsVersion = mesh->version();
            gpu.boundsOf = mesh;
        }
        // The sphere around the mesh's box, grown by the longest axis of the matrix.
        float scale = 0;
        for (int column = 0; column < 3; ++column) {
            Vector4 axis = model.GetColumn(column);
            scale = std::max(scale, std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z));
        }
        const Matrix4x4* still = nullptr;
        Motion& motion = s.motion[renderer];
        bool moving = Moving(s, motion, mesh, model, still);
        motion.material = MaterialIndex(s.materials, renderer->material, motion.material);
        s.items.push_back({mesh, motion.material, renderer->castShadows, renderer, moving, still,
                           model, model.MultiplyPoint3x4(gpu.boundsCentre),
                           gpu.boundsExtents.magnitude() * scale});
    }
    std::stable_sort(s.items.begin(), s.items.end(), [&](const DrawItem& a, const DrawItem& b) {
        bool ta = s.materials[a.material].transparent, tb = s.materials[b.material].transparent;
        if (ta != tb) return !ta;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.castShadows != b.castShadows) return a.castShadows > b.castShadows;
        return a.moving < b.moving;
    });
    s.stats->renderers += static_cast<int>(s.items.size());
}

/// The built-in sphere's shape with fewer segments and rings: the same size, texture
/// coordinates and winding (clockwise seen from outside), for spheres small on the screen.
Mesh* MakeCoarseSphere() {
    constexpr int kRings = 10, kSegments = 16;
    constexpr float kPi = 3.14159265358979f;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    for (int ring = 0; ring <= kRings; ++ring) {
        float theta = kPi * static_cast<float>(ring) / kRings - kPi / 2;
        for (int segment = 0; segment <= kSegments; ++segment) {
            float angle = 2 * kPi * static_cast<float>(segment) / kSegments;
            Vector3 normal(std::cos(theta) * std::cos(angle), std::sin(theta),
                           std::cos(theta) * std::sin(angle));
            vertices.push_back(normal * 0.5f);
            normals.push_back(normal);
            uv.emplace_back(static_cast<float>(segment) / kSegments,
                            static_cast<float>(ring) / kRings);
        }
    }
    std::vector<int32_t> triangles;
    auto triangle = [&](int a, int b, int c) {
        Vector3 normal = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (normal.sqrMagnitude() < 1e-14f) return; // the poles' slivers
        // Turned so that the cross product of the edges points out, as the primitives are.
        Vector3 centre = (vertices[a] + vertices[b] + vertices[c]) / 3.0f;
        if (Vector3::Dot(normal, centre) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    };
    for (int ring = 0; ring < kRings; ++ring)
        for (int segment = 0; segment < kSegments; ++segment) {
            int a = ring * (kSegments + 1) + segment, c = a + kSegments + 1;
            triangle(a, a + 1, c + 1);
            triangle(a, c + 1, c);
        }
    Mesh* mesh = Mesh::Create("sphere (coarse)");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

/// Groups the items a view sees into batches of one mesh and one material; their model
/// matrices go on the frame's instance list. Without a view every item is kept; for the
/// shadow map only the opaque casters (still or moving, as `kind` asks) at least
/// shadowMinRadius in size are. A camera's transparent items come last, back to front from
/// `eye`: only neighbours in that order share a batch.
void BuildBatches(GlRenderer::State& s, const ViewPlanes* view, BatchKind kind,
                  std::vector<Batch>& batches, const Vector3& eye, float pixelsPerMetre) {
    batches.clear();
    s.visible.clear();
    s.orderInput.clear();
    bool coarse = false; ///< a sphere is drawn coarse: the groups by mesh are to be made again
    for (size_t i = 0; i < s.items.size(); ++i) {
        const DrawItem& item = s.items[i];
        bool transparent = s.materials[item.material].transparent;
        if (kind != BatchKind::View) {
            if (transparent || !item.castShadows || item.radius < s.shadowMinRadius) continue;
            if (item.moving != (kind == BatchKind::MovingCasters)) continue;
        }
        // A mesh wholly outside the view costs its vertices and, on a software rasteriser,
        // a good share of the frame: the trees of the whole map, for one.
        if (view && view->SphereOutside(item.centre, item.radius)) continue;
        Mesh* mesh = item.mesh;
        // The sphere's own radius is its box's sphere's divided by the square root of 3.
        if (mesh == s.sphere && pixelsPerMetre > 0 &&
            item.radius * 0.57735f * pixelsPerMetre <=
                kCoarseSphereMaxPixels * std::max((item.centre - eye).magnitude(), 1e-3f)) {
            if (!s.coarseSphere) s.coarseSphere = MakeCoarseSphere();
            mesh = s.coarseSphere;
            coarse = true;
        }
        s.visible.push_back(static_cast<int>(i));
        s.orderInput.push_back({mesh, item.material, transparent, item.centre});
    }
    if (coarse) {
        // Items come grouped by material and mesh: put the coarse spheres of a material
        // together again, so that they still go in one call.
        s.order.resize(s.orderInput.size());
        for (size_t i = 0; i < s.order.size(); ++i)
            s.order[i] = static_cast<int>(i);
        std::stable_sort(s.order.begin(), s.order.end(), [&](int a, int b) {
            const DrawOrderItem &x = s.orderInput[a], &y = s.orderInput[b];
            if (x.transparent != y.transparent) return !x.transparent;
            if (x.material != y.material) return x.material < y.material;
            return x.mesh < y.mesh;
        });
        std::vector<int> visible(s.order.size());
        std::vector<DrawOrderItem> input(s.order.size());
        for (size_t i = 0; i < s.order.size(); ++i) {
            visible[i] = s.visible[s.order[i]];
            input[i] = s.orderInput[s.order[i]];
        }
        s.visible.swap(visible);
        s.orderInput.swap(input);
    }
    BuildDrawOrder(s.orderInput, eye, s.order);
    for (int index : s.order) {
        const DrawItem& item = s.items[s.visible[index]];
        bool transparent = s.orderInput[index].transparent;
        // A camera's batch does not care whether its items cast shadows; the shadow map's
        // lists hold casters only.
        Mesh* mesh = static_cast<Mesh*>(const_cast<void*>(s.orderInput[index].mesh));
        if (batches.empty() || batches.back().mesh != mesh ||
            batches.back().material != item.material) {
            int first = static_cast<int>(s.instances.size() / 16);
            batches.push_back({mesh, item.material, transparent, item.castShadows, first, 0});
        }
        const float* model = kind == BatchKind::StillCasters ? item.still->m : item.model.m;
        s.instances.insert(s.instances.end(), model, model + 16);
        ++batches.back().instanceCount;
    }
}

void DrawBatchGeometry(GlRenderer::State& s, const Batch& batch) {
    GpuMesh* gpu = UploadMesh(s, batch.mesh);
    glBindVertexArray(gpu->vao);
    BindInstances(s, batch.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            batch.instanceCount);
    ++s.stats->drawCalls;
    s.stats->triangles += gpu->indexCount / 3 * batch.instanceCount;
}

} // namespace platform::glframe
