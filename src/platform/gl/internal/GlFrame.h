#pragma once

// What the GL renderer's source files share: its programs, uploaded meshes, draw batches and
// frame state, and the steps of a frame each file provides. Only the gl module includes it.

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/gl/GlDrawOrder.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/TerrainDrawing.h"
#include "platform/gl/Window.h"
#include "platform/gl/internal/GlShaders.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/EnabledSet.h"
#include "platform/render/GraphicsOptions.h"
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
namespace glframe {

/// The shadow map's side in texels at each quality (none when off).
constexpr int ShadowMapSize(ShadowQuality quality) {
    return quality == ShadowQuality::High ? 2048 : quality == ShadowQuality::Low ? 1024 : 0;
}
/// At low quality, meshes smaller than this (radius of the sphere around them, world units)
/// cast no shadow: props and small parts cost the map their vertices for specks.
constexpr float kLowShadowMinRadius = 1.0f;
/// The renderer whose context is current; textures of earlier ones are not freed in it.
inline uint32_t liveRendererSerial = 0;
constexpr float kShadowRadius = 70;     ///< world units around the camera's focus covered
constexpr float kShadowFocusAhead = 35; ///< the covered area's centre in front of the camera
/// The shadow map keeps its area while the camera's focus stays within this many world units
/// of the area's centre (the area is this much larger than kShadowRadius), so that a still
/// scene's map can be kept from frame to frame.
constexpr float kShadowMargin = 8;
/// Frames a mesh renderer must keep its place and mesh before it counts as still: still
/// casters are drawn into the kept shadow map, moving ones over a copy of it each frame.
constexpr int kSettleFrames = 30;
/// How far any element of a renderer's matrix may drift (a millimetre, a few hundredths of a
/// degree) before it counts as moved: a shadow-map texel is several centimetres wide.
constexpr float kMoveTolerance = 1e-3f;
/// The built-in sphere (24 segments, 16 rings: 720 triangles) is drawn as one of 16
/// segments and 10 rings (288) where it spans at most this many pixels in radius on the
/// screen: its outline then strays under a third of a pixel from the finer one's (1.9 % of
/// the radius at most, against 0.9 % for the finer one itself).
/// Tree crowns and heaps across the map are spheres, a good share of a frame's triangles.
constexpr float kCoarseSphereMaxPixels = 15;

/// Kinds of mesh program, after what a material needs.
constexpr int kMeshLit = 1;
constexpr int kMeshTextured = 2;
constexpr int kMeshSpecular = 4; ///< metallic or smooth: with the sun's highlight
constexpr int kMeshKinds = 8;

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
    bool moving;            ///< moved or changed its mesh within the last kSettleFrames frames
    const Matrix4x4* still; ///< where it counts as standing (within kMoveTolerance of model)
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

/// Which items a batch list holds: all of those a camera sees, or the opaque shadow casters
/// that stand still or those that move.
enum class BatchKind { View, StillCasters, MovingCasters };

/// A depth texture to draw a shadow map into.
struct ShadowTarget {
    GLuint framebuffer = 0, texture = 0;
    int size = 0;
};

/// The offscreen picture the screen's cameras draw into when the scene is drawn at a fraction
/// of the window's resolution; it is scaled up onto the screen before the UI.
struct SceneTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

/// Where a mesh renderer was last frame, to tell still casters from moving ones.
struct Motion {
    Matrix4x4 model;
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    uint64_t lastMoved = 0; ///< frame it last moved (0: never since it was first seen)
    uint64_t lastSeen = 0;
    int material = -1; ///< its index among last frame's distinct materials
};

/// What the kept shadow map of the still casters was drawn from.
struct ShadowCache {
    bool valid = false;
    bool haveFocus = false;
    Vector3 focus; ///< centre of the map's area
    Vector3 sun;   ///< the sun's direction it was drawn for
    int size = 0;  ///< texels
    uint64_t signature = 0;
    /// The frame map holds a copy of the kept map but for `dirty`, where moving casters
    /// were drawn over it (texels x0, y0, x1, y1, ends excluded; empty when x0 >= x1).
    bool frameCopied = false;
    int dirty[4] = {0, 0, 0, 0};
    /// Where this frame's moving casters fall in the map, in texels.
    int moving[4] = {0, 0, 0, 0};
};

struct EffectVertex {
    float position[3];
    float color[4];
    float uv[2];
};

inline void SetMatrix(GLint location, const Matrix4x4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.data());
}
inline void SetVector3(GLint location, const Vector3& v) {
    if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
inline void SetColor3(GLint location, const Color& c, float scale = 1) {
    if (location >= 0) glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

GLuint CompileShader(GLenum kind, const std::string& source, std::string* error);
bool BuildProgram(Program& program, const char* name, const std::string& vertex,
                  const std::string& fragment, std::string* error);

/// The sun of a frame as the shaders see it.
struct SunLight {
    Vector3 direction; ///< the way the light travels
    Color color;
    bool shadows = false; ///< a shadow map is drawn around the main camera's view
};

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

} // namespace glframe

using namespace glframe;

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
    /// The kept map of the still casters and the ground, and this frame's copy of it with the
    /// moving casters drawn over; shadowTexture is the one the frame samples.
    ShadowTarget stillShadow, frameShadow;
    GLuint shadowTexture = 0;
    ShadowCache shadowCache;
    SceneTarget sceneTarget;
    bool sceneScaled = false;  ///< this frame's screen cameras draw into sceneTarget
    float shadowMinRadius = 0; ///< casters smaller than this cast nothing this frame
    std::unordered_map<const MeshRenderer*, Motion> motion;
    uint64_t frame = 0;
    GLuint skyVao = 0;
    GLuint effectVao = 0, effectBuffer = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    Mesh* sphere = nullptr;       ///< the built-in sphere
    Mesh* coarseSphere = nullptr; ///< drawn for it far away (made by this renderer)
    uint32_t serial = 0; ///< tells the textures of this renderer from those of earlier ones
    int fontAtlasVersion = -1;
    bool imguiReady = false;
    bool imguiObjects = false; ///< the UI backend's buffers and shaders exist

    // Per-frame buffers, kept to avoid allocating every frame.
    std::vector<Material> materials;
    std::vector<DrawItem> items;
    std::vector<Batch> stillShadowBatches;         ///< the still casters the sun sees
    std::vector<Batch> movingShadowBatches;        ///< the moving casters the sun sees
    std::vector<std::vector<Batch>> cameraBatches; ///< what each camera sees, in camera order
    std::vector<float> instances;
    std::vector<int> visible;              ///< items one view keeps, in item order
    std::vector<DrawOrderItem> orderInput; ///< those items as the drawing order sees them
    std::vector<int> order;                ///< the order they are drawn in
    std::vector<EffectVertex> lineVertices;
    std::vector<EffectVertex> particleVertices;
    std::vector<Vector3> linePoints;
    std::vector<Camera*> cameras;
    TerrainDrawing terrain;

    Matrix4x4 lightViewProjection = Matrix4x4::identity();
    bool shadowsDrawn = false;
    RenderStats* stats = nullptr;
};

namespace glframe {

// The steps of a frame, by file: GlBatches.cpp (meshes and batches), GlEffects.cpp (lines and
// particles), GlPasses.cpp (the sun, the shadow map, each camera's passes, the UI, read-backs).
GpuMesh* UploadMesh(GlRenderer::State& s, Mesh* mesh);
void BindInstances(GlRenderer::State& s, int firstInstance);
void UploadInstances(GlRenderer::State& s);
int MaterialIndex(std::vector<Material>& materials, const Material& material, int hint = -1);
void CollectItems(GlRenderer::State& s);
void BuildBatches(GlRenderer::State& s, const ViewPlanes* view, BatchKind kind,
                  std::vector<Batch>& batches, const Vector3& eye = Vector3::zero(),
                  float pixelsPerMetre = 0);
Mesh* MakeCoarseSphere();
void DrawBatchGeometry(GlRenderer::State& s, const Batch& batch);
void AppendQuad(std::vector<EffectVertex>& out, const Vector3& a, const Vector3& b,
                const Vector3& c, const Vector3& d, const Color& ca, const Color& cb,
                const Color& cc, const Color& cd);
void BuildLines(GlRenderer::State& s, const Camera& camera);
void BuildParticles(GlRenderer::State& s, const Camera& camera);
void DrawEffects(GlRenderer::State& s, const std::vector<EffectVertex>& vertices, bool round);
Matrix4x4 CameraViewProjection(const Camera& camera);
void FogRange(const RenderSettings& settings, float& start, float& end);
bool BeginScaledScene(GlRenderer::State& s, int width, int height, float scale);
void EndScaledScene(GlRenderer::State& s, int width, int height);
void ReleaseSceneTarget(SceneTarget& target);
Matrix4x4 SunViewProjection(const Vector3& focus, const Vector3& sunDirection, float radius,
                            int mapSize);
bool EnsureShadowTarget(ShadowTarget& target, int size);
void ReleaseShadowTarget(ShadowTarget& target);
void SetLightingUniforms(Program& p, GlRenderer::State& s, const Camera& camera,
                         const Vector3& sunDirection, const Color& sunColor);
GLuint UseTerrainProgram(GlRenderer::State& s, int kind, const Camera& camera,
                         const Matrix4x4& viewProjection, const Vector3& sunDirection,
                         const Color& sunColor);
bool PrepareTarget(RenderTexture& target, uint32_t renderer);
SunLight FrameSun();
void GatherCameras(GlRenderer::State& s);
void BuildFrameBatches(GlRenderer::State& s, const SunLight& sun);
void DrawShadowMap(GlRenderer::State& s, const SunLight& sun);
bool BeginCamera(GlRenderer::State& s, Camera& camera);
void DrawTerrain(GlRenderer& renderer, GlRenderer::State& s, const Camera& camera,
                 const Matrix4x4& viewProjection, const SunLight& sun);
void DrawSky(GlRenderer::State& s, const Matrix4x4& viewProjection, const SunLight& sun);
void DrawCamera(GlRenderer& renderer, GlRenderer::State& s, size_t cameraIndex, const SunLight& sun,
                PassClock& clock);
void DrawUi(GlRenderer::State& s, int width, int height);
void ReadPixels(GLenum buffer, int width, int height, Bitmap& out);

} // namespace glframe
} // namespace platform
