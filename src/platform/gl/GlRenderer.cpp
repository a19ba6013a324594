#include "platform/gl/GlRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/gl/TerrainDrawing.h"
#include "platform/gl/Window.h"
#include "platform/gl/internal/GlShaders.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/EnabledSet.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UiContext.h"

#include "platform/gl/internal/GlVertexLayout.h"
#include <backends/imgui_impl_opengl3.h>

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace platform {

namespace {

constexpr int kShadowMapSize = 2048;
/// The renderer whose context is current; textures of earlier ones are not freed in it.
uint32_t liveRendererSerial = 0;
constexpr float kShadowRadius = 70;     ///< world units around the camera's focus covered
constexpr float kShadowFocusAhead = 35; ///< the covered area's centre in front of the camera

/// Kinds of mesh program, after what a material needs.
constexpr int kMeshLit = 1;
constexpr int kMeshTextured = 2;
constexpr int kMeshKinds = 4;

struct Program {
    GLuint id = 0;
    bool failed = false; ///< could not be built: not tried again
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name) {
        auto found = uniforms.find(name);
        if (found != uniforms.end()) return found->second;
        GLint location = glGetUniformLocation(id, name);
        uniforms.emplace(name, location);
        return location;
    }
};

GLuint CompileShader(GLenum kind, const std::string& source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        if (error) *error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool BuildProgram(Program& program, const char* name, const std::string& vertex,
                  const std::string& fragment, std::string* error) {
    const std::string header = "#version 330 core\n";
    std::string reason;
    GLuint vs = CompileShader(GL_VERTEX_SHADER, header + vertex, &reason);
    GLuint fs = vs ? CompileShader(GL_FRAGMENT_SHADER, header + fragment, &reason) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (error) *error = std::string("shader ") + name + ": " + reason;
        return false;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program.id, sizeof(log), nullptr, log);
        if (error) *error = std::string("shader ") + name + ": " + log;
        return false;
    }
    return true;
}

struct GpuMesh {
    Ref<Mesh> mesh;
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    // The box around the vertices, measured here: meshes built in code may never have
    // had their bounds worked out.
    Vector3 boundsCentre, boundsExtents;
    uint64_t boundsVersion = 0;
    Ref<Mesh> boundsOf; ///< null once that mesh is gone (another may take its address)
};

/// One mesh renderer of this frame.
struct DrawItem {
    Mesh* mesh;
    int material; ///< index into the frame's distinct materials
    bool castShadows;
    const MeshRenderer* renderer;
    Matrix4x4 model;
    Vector3 centre; ///< of a sphere around the mesh in the world
    float radius;
};

/// The six clip planes of a view (x, y and z between -w and w), each normalised so that
/// a·p + d is the signed distance in world units, positive inside.
struct ViewPlanes {
    Vector4 planes[6];
    explicit ViewPlanes(const Matrix4x4& viewProjection) {
        Vector4 r0 = viewProjection.GetRow(0), r1 = viewProjection.GetRow(1),
                r2 = viewProjection.GetRow(2), r3 = viewProjection.GetRow(3);
        Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            float length =
                std::sqrt(raw[i].x * raw[i].x + raw[i].y * raw[i].y + raw[i].z * raw[i].z);
            planes[i] = length > 0 ? raw[i] * (1 / length) : Vector4(0, 0, 0, 1);
        }
    }
    bool SphereOutside(const Vector3& centre, float radius) const {
        for (const Vector4& p : planes)
            if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return true;
        return false;
    }
};

/// Renderers with the same mesh and material, drawn as one instanced call.
struct Batch {
    Mesh* mesh;
    int material;
    bool transparent;
    bool castShadows;
    int firstInstance;
    int instanceCount;
};

struct EffectVertex {
    float position[3];
    float color[4];
    float uv[2];
};

void SetMatrix(GLint location, const Matrix4x4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.data());
}
void SetVector3(GLint location, const Vector3& v) {
    if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
void SetColor3(GLint location, const Color& c, float scale = 1) {
    if (location >= 0) glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

} // namespace

struct GlRenderer::State {
    Program depth, sky, effect;
    /// The mesh program of each kind of material (kMeshLit, kMeshTextured; the one with
    /// both is built with the others), built when a material first needs it.
    Program meshPrograms[kMeshKinds];
    uint32_t meshViewSet = 0; ///< the mesh programs that have this camera's uniforms
    /// The terrain program of each kind (TerrainDrawing's layers and kShadowed bits; the
    /// one of all layers with shadows is built with the others), built when chunks first
    /// need it.
    Program terrainPrograms[TerrainDrawing::kProgramKinds];
    uint32_t terrainViewSet = 0; ///< the terrain programs that have this camera's uniforms
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;
    GLuint shadowFramebuffer = 0, shadowTexture = 0;
    GLuint skyVao = 0;
    GLuint effectVao = 0, effectBuffer = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    uint32_t serial = 0; ///< tells the textures of this renderer from those of earlier ones
    int fontAtlasVersion = -1;
    bool imguiReady = false;
    bool imguiObjects = false; ///< the UI backend's buffers and shaders exist

    // Per-frame buffers, kept to avoid allocating every frame.
    std::vector<Material> materials;
    std::vector<DrawItem> items;
    std::vector<Batch> shadowBatches;              ///< what the sun sees
    std::vector<std::vector<Batch>> cameraBatches; ///< what each camera sees, in camera order
    std::vector<float> instances;
    std::vector<EffectVertex> lineVertices;
    std::vector<EffectVertex> particleVertices;
    std::vector<Vector3> linePoints;
    std::vector<Camera*> cameras;
    TerrainDrawing terrain;

    Matrix4x4 lightViewProjection = Matrix4x4::identity();
    bool shadowsDrawn = false;
    RenderStats* stats = nullptr;
};

std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window, std::string* error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    renderer->window_ = &window;
    State& s = *renderer->state_;
    std::string lighting = shaders::kLightingFunctions;
    if (!BuildProgram(s.meshPrograms[kMeshLit | kMeshTextured], "mesh", shaders::kMeshVertex,
                      lighting + shaders::kMeshFragment, error) ||
        !BuildProgram(s.terrainPrograms[TerrainDrawing::kAllLayers | TerrainDrawing::kShadowed],
                      "terrain", shaders::kMeshVertex, lighting + shaders::kTerrainFragment,
                      error) ||
        !BuildProgram(s.depth, "depth", shaders::kDepthVertex, shaders::kDepthFragment, error) ||
        !BuildProgram(s.sky, "sky", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
        !BuildProgram(s.effect, "effect", shaders::kEffectVertex, shaders::kEffectFragment, error))
        return nullptr;

    glGenBuffers(1, &s.instanceBuffer);
    glGenVertexArrays(1, &s.skyVao);

    glGenVertexArrays(1, &s.effectVao);
    glGenBuffers(1, &s.effectBuffer);
    glBindVertexArray(s.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.effectBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glBindVertexArray(0);

    glGenTextures(1, &s.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &s.shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (error) *error = "the shadow map framebuffer is not supported";
        return nullptr;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // The UI context owns the drawing context; the renderer only draws its frames.
    UiContext& ui = UiContext::Get();
    if (ImGui::GetCurrentContext() && ImGui_ImplOpenGL3_Init("#version 330 core")) {
        s.imguiReady = true;
        s.fontAtlasVersion = ui.fontAtlasVersion();
        ui.SetTextureResolver([renderer = renderer.get()](const std::string& path, int* width,
                                                          int* height) -> uint64_t {
            Texture2D* texture = Texture2D::Load(path);
            if (width) *width = texture->width();
            if (height) *height = texture->height();
            return renderer->TextureId(texture);
        });
    } else {
        Log::Warning("The UI cannot be drawn: its drawing context is missing");
    }

    liveRendererSerial = s.serial;
    Texture2D::releaseGpuTexture = [](uint32_t id, uint32_t owner) {
        GLuint texture = id;
        if (owner == liveRendererSerial) glDeleteTextures(1, &texture);
    };
    RenderTexture::releaseGpu = [](RenderTexture& target) {
        if (target.gpuRenderer != liveRendererSerial) return;
        GLuint framebuffer = target.gpuFramebuffer, color = target.gpuColor,
               depth = target.gpuDepth;
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
        target.gpuFramebuffer = target.gpuColor = target.gpuDepth = 0;
    };
    return renderer;
}

GlRenderer::GlRenderer() : state_(std::make_unique<State>()) {
    static uint32_t renderers = 0;
    state_->stats = &stats_;
    state_->serial = ++renderers;
}

GlRenderer::~GlRenderer() {
    State& s = *state_;
    if (s.imguiReady) {
        ImGui_ImplOpenGL3_Shutdown();
        UiContext::Get().SetTextureResolver(nullptr);
    }
    for (auto& [key, gpu] : s.meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    s.terrain.Release();
    glDeleteBuffers(1, &s.instanceBuffer);
    glDeleteBuffers(1, &s.effectBuffer);
    glDeleteVertexArrays(1, &s.effectVao);
    glDeleteVertexArrays(1, &s.skyVao);
    glDeleteFramebuffers(1, &s.shadowFramebuffer);
    glDeleteTextures(1, &s.shadowTexture);
    for (Program* p : {&s.depth, &s.sky, &s.effect})
        glDeleteProgram(p->id);
    for (Program& p : s.meshPrograms)
        if (p.id) glDeleteProgram(p.id);
    for (Program& p : s.terrainPrograms)
        if (p.id) glDeleteProgram(p.id);
    // Textures freed after this point have no context to free them in.
    Texture2D::releaseGpuTexture = nullptr;
    liveRendererSerial = 0;
    RenderTexture::releaseGpu = nullptr;
}

uint32_t GlRenderer::TextureId(Texture2D* texture) {
    if (!texture) texture = Texture2D::white();
    // A texture uploaded by an earlier renderer holds a name of a context that is gone.
    if (texture->gpuRenderer != state_->serial) {
        texture->gpuTexture = 0;
        texture->gpuRenderer = state_->serial;
    }
    if (texture->gpuTexture && texture->gpuVersion == texture->version())
        return texture->gpuTexture;
    GLuint id = texture->gpuTexture;
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const Bitmap& image = texture->bitmap();
    // Bitmap rows are stored top first; texture coordinates count from the bottom row.
    std::vector<uint8_t> flipped(image.pixels.size());
    size_t row = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&flipped[y * row], &image.pixels[(image.height - 1 - y) * row], row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(image.width, 1), std::max(image.height, 1), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, flipped.empty() ? nullptr : flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    texture->pointFilter ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    texture->pointFilter ? GL_NEAREST : GL_LINEAR);
    texture->gpuTexture = id;
    texture->gpuVersion = texture->version();
    return id;
}

namespace {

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

int MaterialIndex(std::vector<Material>& materials, const Material& material) {
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i].SameLook(material)) return static_cast<int>(i);
    materials.push_back(material);
    return static_cast<int>(materials.size() - 1);
}

/// Gathers the mesh renderers of this frame, in the order batches are drawn.
void CollectItems(GlRenderer::State& s) {
    s.materials.clear();
    s.items.clear();
    s.instances.clear();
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
        s.items.push_back({mesh, MaterialIndex(s.materials, renderer->material),
                           renderer->castShadows, renderer, model,
                           model.MultiplyPoint3x4(gpu.boundsCentre),
                           gpu.boundsExtents.magnitude() * scale});
    }
    std::stable_sort(s.items.begin(), s.items.end(), [&](const DrawItem& a, const DrawItem& b) {
        bool ta = s.materials[a.material].transparent, tb = s.materials[b.material].transparent;
        if (ta != tb) return !ta;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.castShadows > b.castShadows;
    });
    s.stats->renderers += static_cast<int>(s.items.size());
}

/// Groups the items a view sees into batches of one mesh and one material; their model
/// matrices go on the frame's instance list. Without a view every item is kept; for the
/// shadow map only the opaque casters are.
void BuildBatches(GlRenderer::State& s, const ViewPlanes* view, bool shadowCasters,
                  std::vector<Batch>& batches) {
    batches.clear();
    for (const DrawItem& item : s.items) {
        bool transparent = s.materials[item.material].transparent;
        if (shadowCasters && (transparent || !item.castShadows)) continue;
        // A mesh wholly outside the view costs its vertices and, on a software rasteriser,
        // a good share of the frame: the trees of the whole map, for one.
        if (view && view->SphereOutside(item.centre, item.radius)) continue;
        if (batches.empty() || batches.back().mesh != item.mesh ||
            batches.back().material != item.material ||
            batches.back().castShadows != item.castShadows) {
            int first = static_cast<int>(s.instances.size() / 16);
            batches.push_back({item.mesh, item.material, transparent, item.castShadows, first, 0});
        }
        s.instances.insert(s.instances.end(), item.model.m, item.model.m + 16);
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

/// The sun's view: an orthographic box around the part of the scene in front of the camera.
Matrix4x4 SunViewProjection(const Camera& camera, const Vector3& sunDirection) {
    Vector3 focus =
        camera.transform()->position() +
        camera.transform()->forward() * std::min(kShadowFocusAhead, camera.farClipPlane * 0.5f);
    Vector3 direction = sunDirection.normalized();
    Vector3 eye = focus - direction * (kShadowRadius * 2);
    Vector3 up = std::fabs(direction.y) > 0.95f ? Vector3::forward() : Vector3::up();
    Matrix4x4 sunToWorld =
        Matrix4x4::TRS(eye, Quaternion::LookRotation(direction, up), Vector3::one());
    Matrix4x4 view = Matrix4x4::Scale(Vector3(1, 1, -1)) * sunToWorld.inverse();
    // Snap the box to whole shadow-map texels so that shadows do not shimmer as the camera
    // moves.
    float texel = kShadowRadius * 2 / kShadowMapSize;
    Vector3 origin = view.MultiplyPoint3x4(Vector3::zero());
    Vector3 snapped(std::round(origin.x / texel) * texel, std::round(origin.y / texel) * texel,
                    origin.z);
    view = Matrix4x4::Translate(snapped - origin) * view;
    Matrix4x4 projection = Matrix4x4::Ortho(-kShadowRadius, kShadowRadius, -kShadowRadius,
                                            kShadowRadius, 0.1f, kShadowRadius * 4);
    return projection * view;
}

void SetLightingUniforms(Program& p, GlRenderer::State& s, const Camera& camera,
                         const Vector3& sunDirection, const Color& sunColor) {
    const RenderSettings& settings = RenderSettings::active();
    SetVector3(p.U("uSunDirection"), sunDirection);
    SetColor3(p.U("uSunColor"), sunColor);
    SetColor3(p.U("uAmbient"), settings.ambientLight);
    SetVector3(p.U("uCameraPosition"), camera.transform()->position());
    SetColor3(p.U("uFogColor"), settings.fogColor);
    glUniform2f(p.U("uFogRange"), settings.fogStartDistance, settings.fogEndDistance);
    glUniform1i(p.U("uFogEnabled"), settings.fog ? 1 : 0);
    glUniform1i(p.U("uShadowEnabled"), s.shadowsDrawn ? 1 : 0);
    Light* sun = Light::sun();
    glUniform1f(p.U("uShadowStrength"), sun ? sun->shadowStrength : 0.0f);
    SetMatrix(p.U("uLightViewProjection"), s.lightViewProjection);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    glUniform1i(p.U("uShadowMap"), 1);
}

/// Makes the terrain program of a kind current, built on first use (the one of all layers
/// with shadows stands in when it cannot be), with the camera's view and lighting set.
GLuint UseTerrainProgram(GlRenderer::State& s, int kind, const Camera& camera,
                         const Matrix4x4& viewProjection, const Vector3& sunDirection,
                         const Color& sunColor) {
    Program* program = &s.terrainPrograms[kind];
    if (!program->id && !program->failed) {
        std::string error;
        std::string source = "#define TERRAIN_LAYERS " +
                             std::to_string(kind & TerrainDrawing::kAllLayers) + "\n" +
                             (kind & TerrainDrawing::kShadowed ? "" : "#define NO_SHADOW_MAP\n") +
                             shaders::kLightingFunctions + shaders::kTerrainFragment;
        if (!BuildProgram(*program, "terrain", shaders::kMeshVertex, source, &error)) {
            Log::Warning(error);
            glDeleteProgram(program->id);
            program->id = 0;
            program->failed = true;
        }
    }
    if (!program->id) {
        kind = TerrainDrawing::kAllLayers | TerrainDrawing::kShadowed;
        program = &s.terrainPrograms[kind];
    }
    glUseProgram(program->id);
    if (!(s.terrainViewSet & (1u << kind))) {
        SetMatrix(program->U("uViewProjection"), viewProjection);
        SetLightingUniforms(*program, s, camera, sunDirection, sunColor);
        s.terrainViewSet |= 1u << kind;
    }
    return program->id;
}

void AppendQuad(std::vector<EffectVertex>& out, const Vector3& a, const Vector3& b,
                const Vector3& c, const Vector3& d, const Color& ca, const Color& cb,
                const Color& cc, const Color& cd) {
    // a-b-c-d around the quad; two triangles a b c and a c d.
    auto vertex = [](const Vector3& p, const Color& color, float u, float v) {
        return EffectVertex{{p.x, p.y, p.z}, {color.r, color.g, color.b, color.a}, {u, v}};
    };
    EffectVertex va = vertex(a, ca, 0, 0), vb = vertex(b, cb, 1, 0), vc = vertex(c, cc, 1, 1),
                 vd = vertex(d, cd, 0, 1);
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

void BuildLines(GlRenderer::State& s, const Camera& camera) {
    s.lineVertices.clear();
    Vector3 eye = camera.transform()->position();
    for (LineRenderer* line : EnabledSet<LineRenderer>::items()) {
        if (!line->isActiveAndEnabled()) continue;
        line->WorldPoints(s.linePoints);
        size_t count = s.linePoints.size();
        if (count < 2) continue;
        for (size_t i = 0; i + 1 < count; ++i) {
            const Vector3& p0 = s.linePoints[i];
            const Vector3& p1 = s.linePoints[i + 1];
            float t0 = static_cast<float>(i) / (count - 1);
            float t1 = static_cast<float>(i + 1) / (count - 1);
            // The ribbon turns its face to the camera: its side is across the segment and
            // across the view direction.
            Vector3 along = p1 - p0;
            Vector3 side = Vector3::Cross(along, eye - (p0 + p1) * 0.5f).normalized();
            if (side.sqrMagnitude() < 1e-8f) side = Vector3::up();
            float w0 = Mathf::Lerp(line->startWidth, line->endWidth, t0) * 0.5f;
            float w1 = Mathf::Lerp(line->startWidth, line->endWidth, t1) * 0.5f;
            Color c0 = Color::Lerp(line->startColor, line->endColor, t0);
            Color c1 = Color::Lerp(line->startColor, line->endColor, t1);
            AppendQuad(s.lineVertices, p0 - side * w0, p1 - side * w1, p1 + side * w1,
                       p0 + side * w0, c0, c1, c1, c0);
        }
    }
}

void BuildParticles(GlRenderer::State& s, const Camera& camera) {
    s.particleVertices.clear();
    Vector3 right = camera.transform()->right();
    Vector3 up = camera.transform()->up();
    for (ParticleSystem* system : EnabledSet<ParticleSystem>::items()) {
        if (!system->isActiveAndEnabled()) continue;
        for (const ParticleSystem::Particle& particle : system->particles()) {
            float half = system->SizeOf(particle) * 0.5f;
            Color color = system->ColorOf(particle);
            Vector3 r = right * half, u = up * half, p = particle.position;
            AppendQuad(s.particleVertices, p - r - u, p + r - u, p + r + u, p - r + u, color, color,
                       color, color);
        }
    }
}

void DrawEffects(GlRenderer::State& s, const std::vector<EffectVertex>& vertices, bool round) {
    if (vertices.empty()) return;
    glUniform1i(s.effect.U("uRound"), round ? 1 : 0);
    glBindVertexArray(s.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.effectBuffer);
    // New storage for every upload: lines and particles share the buffer within a frame, and
    // writing over storage that a queued draw still reads would make the GL wait for all the
    // drawing so far to finish first.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++s.stats->drawCalls;
    s.stats->triangles += static_cast<int>(vertices.size() / 3);
}

bool PrepareTarget(RenderTexture& target, uint32_t renderer) {
    int width = std::max(target.width, 1), height = std::max(target.height, 1);
    if (target.gpuRenderer != renderer) {
        // Made by an earlier renderer whose context is gone: its names mean nothing here.
        target.gpuFramebuffer = target.gpuColor = target.gpuDepth = 0;
        target.gpuRenderer = renderer;
    }
    if (target.gpuFramebuffer && target.gpuWidth == width && target.gpuHeight == height)
        return true;
    if (target.gpuFramebuffer && RenderTexture::releaseGpu) RenderTexture::releaseGpu(target);
    GLuint framebuffer = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    target.gpuFramebuffer = framebuffer;
    target.gpuColor = color;
    target.gpuDepth = depth;
    target.gpuWidth = width;
    target.gpuHeight = height;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("A render texture of " + std::to_string(width) + "x" + std::to_string(height) +
                   " cannot be drawn into");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    return true;
}

/// The sun of a frame as the shaders see it.
struct SunLight {
    Vector3 direction; ///< the way the light travels
    Color color;
    bool shadows = false; ///< a shadow map is drawn around the main camera's view
};

SunLight FrameSun() {
    Light* sun = Light::sun();
    SunLight light;
    light.direction = sun ? sun->transform()->forward() : Vector3(0.3f, -0.8f, 0.5f).normalized();
    light.color = sun ? sun->color * sun->intensity : Color(0, 0, 0, 1);
    light.shadows = sun && sun->shadows && Camera::main();
    return light;
}

/// Adds the time of each pass to the frame's figures when pass timing is on. Each pass's
/// drawing is finished before the clock is read: the GL otherwise runs behind the calls, and
/// the time would land on whatever waits first.
class PassClock {
public:
    PassClock(bool on, RenderStats& stats) : on_(on), stats_(stats), start_(Clock::now()) {}
    void End(RenderPass pass) {
        if (!on_) return;
        glFinish();
        auto now = Clock::now();
        stats_.passMilliseconds[static_cast<int>(pass)] +=
            std::chrono::duration<float, std::milli>(now - start_).count();
        start_ = now;
    }

private:
    using Clock = std::chrono::steady_clock;
    bool on_;
    RenderStats& stats_;
    Clock::time_point start_;
};

/// The cameras of this frame in drawing order: those that draw into textures go first, so
/// that the screen can show their pictures.
void GatherCameras(GlRenderer::State& s) {
    Camera::GetAllCameras(s.cameras);
    std::stable_partition(s.cameras.begin(), s.cameras.end(),
                          [](Camera* c) { return c->targetTexture.get() != nullptr; });
}

/// Every view's batches go on one instance list, uploaded once before anything is drawn.
void BuildFrameBatches(GlRenderer::State& s, const SunLight& sun) {
    if (sun.shadows) {
        s.lightViewProjection = SunViewProjection(*Camera::main(), sun.direction);
        ViewPlanes sunView(s.lightViewProjection);
        BuildBatches(s, &sunView, true, s.shadowBatches);
    }
    if (s.cameraBatches.size() < s.cameras.size()) s.cameraBatches.resize(s.cameras.size());
    for (size_t i = 0; i < s.cameras.size(); ++i) {
        Camera* camera = s.cameras[i];
        ViewPlanes view(camera->projectionMatrix() * camera->worldToCameraMatrix());
        BuildBatches(s, &view, false, s.cameraBatches[i]);
        s.stats->batches += static_cast<int>(s.cameraBatches[i].size());
    }
    UploadInstances(s);
}

/// One shadow map per frame, from the sun, around the main camera's view.
void DrawShadowMap(GlRenderer::State& s, const SunLight& sun) {
    s.shadowsDrawn = false;
    if (!sun.shadows) return;
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(s.depth.id);
    SetMatrix(s.depth.U("uViewProjection"), s.lightViewProjection);
    for (const Batch& batch : s.shadowBatches)
        DrawBatchGeometry(s, batch);
    s.terrain.DrawDepth(sun.direction, *s.stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    s.shadowsDrawn = true;
}

/// Binds the camera's target (its texture or the screen) and clears it as the camera asks;
/// false when the texture cannot be drawn into.
bool BeginCamera(GlRenderer::State& s, Camera& camera) {
    if (RenderTexture* target = camera.targetTexture.get()) {
        if (!PrepareTarget(*target, s.serial)) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, target->gpuFramebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, camera.pixelWidth(), camera.pixelHeight());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        // The sky fills every pixel the scene leaves, so only depth needs clearing.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SolidColor: {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    return true;
}

/// What one camera draws with: its view and the sun.
struct CameraView {
    const Camera& camera;
    Matrix4x4 viewProjection;
    const SunLight& sun;
};

/// The mesh program for a kind of material, built on first use (the one of the lit and
/// textured kind stands in when it cannot be), current and with the camera's uniforms.
Program& UseMeshProgram(GlRenderer::State& s, int kind, const CameraView& view) {
    Program* program = &s.meshPrograms[kind];
    if (!program->id && !program->failed) {
        std::string error;
        std::string source = std::string(kind & kMeshLit ? "" : "#define MESH_UNLIT\n") +
                             (kind & kMeshTextured ? "" : "#define MESH_UNTEXTURED\n") +
                             shaders::kLightingFunctions + shaders::kMeshFragment;
        if (!BuildProgram(*program, "mesh", shaders::kMeshVertex, source, &error)) {
            Log::Warning(error);
            glDeleteProgram(program->id);
            program->id = 0;
            program->failed = true;
        }
    }
    if (!program->id) {
        kind = kMeshLit | kMeshTextured;
        program = &s.meshPrograms[kind];
    }
    glUseProgram(program->id);
    if (!(s.meshViewSet & (1u << kind))) {
        SetMatrix(program->U("uViewProjection"), view.viewProjection);
        SetLightingUniforms(*program, s, view.camera, view.sun.direction, view.sun.color);
        glUniform1i(program->U("uTexture"), 0);
        s.meshViewSet |= 1u << kind;
    }
    return *program;
}

/// Draws the batches of opaque or of transparent materials, each material with the program
/// of its kind and its uniforms and texture set once.
void DrawMaterialBatches(GlRenderer& renderer, GlRenderer::State& s, const CameraView& view,
                         const std::vector<Batch>& batches, bool transparent) {
    int boundMaterial = -1;
    for (const Batch& batch : batches) {
        if (batch.transparent != transparent) continue;
        if (batch.material != boundMaterial) {
            const Material& m = s.materials[batch.material];
            boundMaterial = batch.material;
            Texture2D* texture = m.ResolveTexture();
            Program& p =
                UseMeshProgram(s, (m.lit ? kMeshLit : 0) | (texture ? kMeshTextured : 0), view);
            glUniform4f(p.U("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform2f(p.U("uTextureOffset"), m.mainTextureOffset.x, m.mainTextureOffset.y);
            glUniform2f(p.U("uTextureScale"), m.mainTextureScale.x, m.mainTextureScale.y);
            glUniform1i(p.U("uVertexColors"), m.vertexColors ? 1 : 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, renderer.TextureId(texture));
        }
        DrawBatchGeometry(s, batch);
    }
}

/// The opaque meshes of a camera, lit by the sun.
void DrawOpaqueMeshes(GlRenderer& renderer, GlRenderer::State& s, const CameraView& view,
                      const std::vector<Batch>& batches) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Primitive and authored meshes are wound clockwise seen from their front.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    s.meshViewSet = 0;
    DrawMaterialBatches(renderer, s, view, batches, false);
}

void DrawTerrain(GlRenderer& renderer, GlRenderer::State& s, const Camera& camera,
                 const Matrix4x4& viewProjection, const SunLight& sun) {
    s.terrainViewSet = 0;
    s.terrain.Draw(
        [&](int kind) {
            return UseTerrainProgram(s, kind, camera, viewProjection, sun.direction, sun.color);
        },
        s.shadowsDrawn ? &s.lightViewProjection : nullptr,
        [&renderer](Texture2D* texture) { return renderer.TextureId(texture); }, *s.stats);
}

/// The sky, drawn after the opaque scene at the far plane with the depth test, so that only
/// the pixels the scene left are shaded: the sky is a costly full-screen fill.
void DrawSky(GlRenderer::State& s, const Matrix4x4& viewProjection, const SunLight& sun) {
    const RenderSettings& settings = RenderSettings::active();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(s.sky.id);
    SetMatrix(s.sky.U("uInverseViewProjection"), viewProjection.inverse());
    SetColor3(s.sky.U("uTop"), settings.skyTopColor);
    SetColor3(s.sky.U("uHorizon"), settings.skyHorizonColor);
    SetColor3(s.sky.U("uGround"), settings.skyGroundColor);
    SetVector3(s.sky.U("uSunDirection"), sun.direction);
    SetColor3(s.sky.U("uSunColor"), sun.color);
    glBindVertexArray(s.skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.stats->drawCalls;
    glDepthMask(GL_TRUE);
}

/// Lines, transparent meshes and particles, blended over what is there.
void DrawBlended(GlRenderer& renderer, GlRenderer::State& s, const CameraView& view,
                 const std::vector<Batch>& batches) {
    const Camera& camera = view.camera;
    const Matrix4x4& viewProjection = view.viewProjection;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glUseProgram(s.effect.id);
    SetMatrix(s.effect.U("uViewProjection"), viewProjection);
    const RenderSettings& settings = RenderSettings::active();
    SetVector3(s.effect.U("uCameraPosition"), camera.transform()->position());
    SetColor3(s.effect.U("uFogColor"), settings.fogColor);
    glUniform2f(s.effect.U("uFogRange"), settings.fogStartDistance, settings.fogEndDistance);
    glUniform1i(s.effect.U("uFogEnabled"), settings.fog ? 1 : 0);
    BuildLines(s, camera);
    DrawEffects(s, s.lineVertices, false);

    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    DrawMaterialBatches(renderer, s, view, batches, true);

    glDisable(GL_CULL_FACE);
    glUseProgram(s.effect.id);
    BuildParticles(s, camera);
    DrawEffects(s, s.particleVertices, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

/// Everything one camera sees: opaque meshes, the terrain, the sky, then what blends.
void DrawCamera(GlRenderer& renderer, GlRenderer::State& s, size_t cameraIndex, const SunLight& sun,
                PassClock& clock) {
    Camera& camera = *s.cameras[cameraIndex];
    const std::vector<Batch>& batches = s.cameraBatches[cameraIndex];
    if (!BeginCamera(s, camera)) return;
    const CameraView view{camera, camera.projectionMatrix() * camera.worldToCameraMatrix(), sun};
    DrawOpaqueMeshes(renderer, s, view, batches);
    clock.End(RenderPass::Meshes);
    DrawTerrain(renderer, s, camera, view.viewProjection, sun);
    clock.End(RenderPass::Terrain);
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(s, view.viewProjection, sun);
    clock.End(RenderPass::Sky);
    DrawBlended(renderer, s, view, batches);
    clock.End(RenderPass::Effects);
    if (RenderTexture* target = camera.targetTexture.get()) target->drawn = true;
}

/// The UI over everything, on the screen (`width` x `height` pixels).
void DrawUi(GlRenderer::State& s, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (std::all_of(s.cameras.begin(), s.cameras.end(),
                    [](Camera* c) { return c->targetTexture.get() != nullptr; })) {
        // Nothing drew the screen: start from black rather than last frame's leftovers.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (!s.imguiReady) return;
    UiContext& ui = UiContext::Get();
    if (ui.fontAtlasVersion() != s.fontAtlasVersion) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
        s.fontAtlasVersion = ui.fontAtlasVersion();
    }
    ImDrawData* drawData = ImGui::GetDrawData();
    if (!drawData || !drawData->Valid) return;
    // The backend builds its buffers and shaders on its first frame.
    if (!s.imguiObjects) s.imguiObjects = ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_RenderDrawData(drawData);
    for (int i = 0; i < drawData->CmdListsCount; ++i)
        s.stats->drawCalls += drawData->CmdLists[i]->CmdBuffer.Size;
}

/// Reads the colour of the bound framebuffer's `buffer` into a picture, top row first.
void ReadPixels(GLenum buffer, int width, int height, Bitmap& out) {
    glReadBuffer(buffer);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    out.width = width;
    out.height = height;
    out.pixels.resize(pixels.size());
    size_t row = static_cast<size_t>(width) * 4;
    // GL reads the bottom row first; pictures store the top row first.
    for (int y = 0; y < height; ++y)
        std::memcpy(&out.pixels[y * row], &pixels[(height - 1 - y) * row], row);
}

} // namespace

void GlRenderer::Render(World&) {
    State& s = *state_;
    stats_.drawCalls = stats_.batches = stats_.renderers = stats_.triangles = 0;
    for (float& ms : stats_.passMilliseconds)
        ms = 0;
    PassClock clock(passTiming_, stats_);
    CollectItems(s);
    s.terrain.Collect();
    const SunLight sun = FrameSun();
    GatherCameras(s);
    BuildFrameBatches(s, sun);
    DrawShadowMap(s, sun);
    clock.End(RenderPass::Shadows);
    for (size_t i = 0; i < s.cameras.size(); ++i)
        DrawCamera(*this, s, i, sun, clock);
    DrawUi(s, window_->drawableWidth(), window_->drawableHeight());
    clock.End(RenderPass::Ui);
    glBindVertexArray(0);
}

bool GlRenderer::ReadScreen(Bitmap& out) {
    int width = window_->drawableWidth(), height = window_->drawableHeight();
    if (width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ReadPixels(GL_BACK, width, height, out);
    // The screen has no alpha.
    for (size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    return true;
}

bool GlRenderer::ReadRenderTexture(const RenderTexture& texture, Bitmap& out) {
    if (!texture.gpuFramebuffer || texture.gpuRenderer != state_->serial) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, texture.gpuFramebuffer);
    ReadPixels(GL_COLOR_ATTACHMENT0, texture.gpuWidth, texture.gpuHeight, out);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

} // namespace platform
