// The passes of a frame: the sun and its shadow map, each camera's opaque meshes, terrain,
// sky and blended parts, the UI, and reading pixels back.
#include "platform/gl/internal/GlFrame.h"
#include "platform/gl/internal/WorldTextDrawing.h"

namespace platform::glframe {

/// The sun's view: an orthographic box `radius` world units around `focus`, snapped to whole
/// texels of a map `mapSize` texels wide so that shadows do not shimmer when the area moves.
Matrix4x4 SunViewProjection(const Vector3& focus, const Vector3& sunDirection, float radius,
                            int mapSize) {
    Vector3 direction = sunDirection.normalized();
    Vector3 eye = focus - direction * (radius * 2);
    Vector3 up = std::fabs(direction.y) > 0.95f ? Vector3::forward() : Vector3::up();
    Matrix4x4 sunToWorld =
        Matrix4x4::TRS(eye, Quaternion::LookRotation(direction, up), Vector3::one());
    Matrix4x4 view = Matrix4x4::Scale(Vector3(1, 1, -1)) * sunToWorld.inverse();
    float texel = radius * 2 / static_cast<float>(std::max(mapSize, 1));
    Vector3 origin = view.MultiplyPoint3x4(Vector3::zero());
    Vector3 snapped(std::round(origin.x / texel) * texel, std::round(origin.y / texel) * texel,
                    origin.z);
    view = Matrix4x4::Translate(snapped - origin) * view;
    Matrix4x4 projection = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, radius * 4);
    return projection * view;
}

/// Makes (or remakes at another size) a depth texture with its framebuffer; false when the
/// GL cannot draw into it.
bool EnsureShadowTarget(ShadowTarget& target, int size) {
    if (target.framebuffer && target.size == size) return true;
    ReleaseShadowTarget(target);
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        ReleaseShadowTarget(target);
        return false;
    }
    target.size = size;
    return true;
}

void ReleaseShadowTarget(ShadowTarget& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture) glDeleteTextures(1, &target.texture);
    target = ShadowTarget();
}

/// A camera's view and projection as drawn: a perspective camera sees no further than the
/// view distance of the graphics options.
Matrix4x4 CameraViewProjection(const Camera& camera) {
    Matrix4x4 projection = camera.projectionMatrix();
    const float viewDistance = graphicsOptions().viewDistance;
    if (!camera.orthographic && camera.farClipPlane > viewDistance) {
        float nearPlane = std::max(camera.nearClipPlane, 1e-4f);
        projection = Matrix4x4::Perspective(camera.fieldOfView, camera.aspect(), nearPlane,
                                            std::max(viewDistance, nearPlane + 1e-3f));
    }
    return projection * camera.worldToCameraMatrix();
}

/// The fog's range as drawn: it ends by the view distance at the latest, its start drawn in
/// by as much, so that the scene fades out before the far plane cuts it off.
void FogRange(const RenderSettings& settings, float& start, float& end) {
    start = settings.fogStartDistance;
    end = settings.fogEndDistance;
    const float viewDistance = graphicsOptions().viewDistance;
    if (end > viewDistance && end > 0) {
        start *= viewDistance / end;
        end = viewDistance;
    }
}

/// Points the screen's cameras at an offscreen picture `scale` times the window's size
/// (`width` x `height` pixels); false (draw straight to the screen) at full scale or when
/// the picture cannot be made.
bool BeginScaledScene(GlRenderer::State& s, int width, int height, float scale) {
    s.sceneScaled = false;
    SceneTarget& target = s.sceneTarget;
    if (scale >= 0.999f || width <= 0 || height <= 0) {
        ReleaseSceneTarget(target);
        return false;
    }
    int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    if (!target.framebuffer || target.width != w || target.height != h) {
        ReleaseSceneTarget(target);
        glGenFramebuffers(1, &target.framebuffer);
        glGenTextures(1, &target.color);
        glBindTexture(GL_TEXTURE_2D, target.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color,
                               0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  target.depth);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Log::Warning("The scene cannot be drawn at a lower resolution: drawn at full size");
            ReleaseSceneTarget(target);
            return false;
        }
        target.width = w;
        target.height = h;
    }
    s.sceneScaled = true;
    return true;
}

/// Scales the offscreen scene up onto the whole screen.
void EndScaledScene(GlRenderer::State& s, int width, int height) {
    if (!s.sceneScaled) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.sceneTarget.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.sceneTarget.width, s.sceneTarget.height, 0, 0, width, height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.sceneScaled = false;
}

void ReleaseSceneTarget(SceneTarget& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = SceneTarget();
}

void SetLightingUniforms(Program& p, GlRenderer::State& s, const Camera& camera,
                         const Vector3& sunDirection, const Color& sunColor) {
    const RenderSettings& settings = RenderSettings::active();
    SetVector3(p.U("uSunDirection"), sunDirection);
    SetColor3(p.U("uSunColor"), sunColor);
    SetColor3(p.U("uAmbient"), settings.ambientLight);
    SetVector3(p.U("uCameraPosition"), camera.transform()->position());
    SetColor3(p.U("uFogColor"), settings.fogColor);
    float fogStart, fogEnd;
    FogRange(settings, fogStart, fogEnd);
    glUniform2f(p.U("uFogRange"), fogStart, fogEnd);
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

SunLight FrameSun() {
    Light* sun = Light::sun();
    SunLight light;
    light.direction = sun ? sun->transform()->forward() : Vector3(0.3f, -0.8f, 0.5f).normalized();
    light.color = sun ? sun->color * sun->intensity : Color(0, 0, 0, 1);
    light.shadows =
        sun && sun->shadows && Camera::main() && graphicsOptions().shadows != ShadowQuality::Off;
    return light;
}

/// The cameras of this frame in drawing order: those that draw into textures go first, so
/// that the screen can show their pictures.
void GatherCameras(GlRenderer::State& s) {
    Camera::GetAllCameras(s.cameras);
    std::stable_partition(s.cameras.begin(), s.cameras.end(),
                          [](Camera* c) { return c->targetTexture.get() != nullptr; });
}

/// The texels of the shadow map the moving casters can write to: seen along the sun's rays,
/// a caster's shadow lies where the caster itself does, within its sphere.
void MovingCastersArea(GlRenderer::State& s, const ViewPlanes& sunView, int size) {
    int* area = s.shadowCache.moving;
    area[0] = area[1] = size;
    area[2] = area[3] = 0;
    const float texelsPerUnit = size / (2 * (kShadowRadius + kShadowMargin));
    for (const DrawItem& item : s.items) {
        if (!item.moving || !item.castShadows || s.materials[item.material].transparent ||
            item.radius < s.shadowMinRadius || sunView.SphereOutside(item.centre, item.radius))
            continue;
        Vector3 p = s.lightViewProjection.MultiplyPoint(item.centre);
        float x = (p.x * 0.5f + 0.5f) * size, y = (p.y * 0.5f + 0.5f) * size;
        // Two texels more for the filtering of the lookups.
        float reach = item.radius * texelsPerUnit + 2;
        area[0] = std::min(area[0], static_cast<int>(std::floor(x - reach)));
        area[1] = std::min(area[1], static_cast<int>(std::floor(y - reach)));
        area[2] = std::max(area[2], static_cast<int>(std::ceil(x + reach)));
        area[3] = std::max(area[3], static_cast<int>(std::ceil(y + reach)));
    }
    for (int i = 0; i < 4; ++i)
        area[i] = std::clamp(area[i], 0, size);
}

/// Every view's batches go on one instance list, uploaded once before anything is drawn.
void BuildFrameBatches(GlRenderer::State& s, const SunLight& sun) {
    if (sun.shadows) {
        const ShadowQuality quality = graphicsOptions().shadows;
        const int size = ShadowMapSize(quality);
        s.shadowMinRadius = quality == ShadowQuality::Low ? kLowShadowMinRadius : 0.0f;
        // The map's area follows the camera's focus only once it strays past the margin.
        const Camera& camera = *Camera::main();
        Vector3 focus =
            camera.transform()->position() +
            camera.transform()->forward() * std::min(kShadowFocusAhead, camera.farClipPlane * 0.5f);
        ShadowCache& cache = s.shadowCache;
        if (!cache.haveFocus || (focus - cache.focus).magnitude() > kShadowMargin) {
            cache.focus = focus;
            cache.haveFocus = true;
        }
        s.lightViewProjection =
            SunViewProjection(cache.focus, sun.direction, kShadowRadius + kShadowMargin, size);
        ViewPlanes sunView(s.lightViewProjection);
        BuildBatches(s, &sunView, BatchKind::StillCasters, s.stillShadowBatches);
        BuildBatches(s, &sunView, BatchKind::MovingCasters, s.movingShadowBatches);
        MovingCastersArea(s, sunView, size);
    }
    if (s.cameraBatches.size() < s.cameras.size()) s.cameraBatches.resize(s.cameras.size());
    for (size_t i = 0; i < s.cameras.size(); ++i) {
        Camera* camera = s.cameras[i];
        ViewPlanes view(CameraViewProjection(*camera));
        // The pixels a metre across covers one metre in front of a perspective camera.
        float pixelsPerMetre = camera->orthographic
                                   ? 0.0f
                                   : camera->projectionMatrix().GetRow(1).y *
                                         static_cast<float>(camera->pixelHeight()) * 0.5f;
        BuildBatches(s, &view, BatchKind::View, s.cameraBatches[i], camera->transform()->position(),
                     pixelsPerMetre);
        s.stats->batches += static_cast<int>(s.cameraBatches[i].size());
    }
    UploadInstances(s);
}

/// A value that changes whenever the still casters' map would come out differently: its view,
/// the still casters (meshes, versions and places) and the ground that casts.
uint64_t StillShadowSignature(GlRenderer::State& s, const SunLight& sun) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    auto mixFloats = [&mix](const float* values, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &values[i], sizeof(bits));
            mix(bits);
        }
    };
    mixFloats(s.lightViewProjection.m, 16);
    for (const Batch& batch : s.stillShadowBatches) {
        mix(reinterpret_cast<uintptr_t>(batch.mesh));
        mix(batch.mesh->version());
        mix(static_cast<uint64_t>(batch.instanceCount));
        mixFloats(&s.instances[static_cast<size_t>(batch.firstInstance) * 16],
                  static_cast<size_t>(batch.instanceCount) * 16);
    }
    mix(s.terrain.DepthSignature(sun.direction, s.lightViewProjection));
    return hash;
}

/// Draws batches (and the casting ground when `ground`) into a shadow map's depth with the
/// sun's view; `clear` starts from an empty map.
void DrawDepthPass(GlRenderer::State& s, const ShadowTarget& target,
                   const std::vector<Batch>& batches, bool clear, bool ground,
                   const SunLight& sun) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.size, target.size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(s.depth.id);
    SetMatrix(s.depth.U("uViewProjection"), s.lightViewProjection);
    for (const Batch& batch : batches)
        DrawBatchGeometry(s, batch);
    if (ground) s.terrain.DrawDepth(sun.direction, *s.stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

/// The shadow map from the sun around the main camera's view. The still casters and the
/// ground are kept in a map of their own, drawn again only when its signature changes (the
/// camera's focus left the margin, a caster moved, came or went, the ground changed); the
/// moving casters go over a copy of it each frame. A still scene costs no shadow drawing.
void DrawShadowMap(GlRenderer::State& s, const SunLight& sun) {
    s.shadowsDrawn = false;
    ShadowCache& cache = s.shadowCache;
    if (!sun.shadows) {
        cache.valid = false;
        return;
    }
    const int size = ShadowMapSize(graphicsOptions().shadows);
    if (!EnsureShadowTarget(s.stillShadow, size)) return;
    uint64_t signature = StillShadowSignature(s, sun);
    if (!cache.valid || cache.size != size || cache.signature != signature) {
        DrawDepthPass(s, s.stillShadow, s.stillShadowBatches, true, true, sun);
        cache.valid = true;
        cache.size = size;
        cache.signature = signature;
        cache.frameCopied = false;
        ++s.stats->shadowMapsDrawn;
    }
    s.shadowTexture = s.stillShadow.texture;
    const int* moving = cache.moving;
    if (!s.movingShadowBatches.empty() && moving[0] < moving[2] && moving[1] < moving[3] &&
        EnsureShadowTarget(s.frameShadow, size)) {
        // The frame map is the kept one with the moving casters over it: after a new kept
        // map it is copied whole, otherwise only where last frame's and this frame's moving
        // casters lie.
        int area[4] = {0, 0, size, size};
        if (cache.frameCopied) {
            const int* dirty = cache.dirty;
            bool none = dirty[0] >= dirty[2] || dirty[1] >= dirty[3];
            for (int i = 0; i < 2; ++i) {
                area[i] = none ? moving[i] : std::min(moving[i], dirty[i]);
                area[i + 2] = none ? moving[i + 2] : std::max(moving[i + 2], dirty[i + 2]);
            }
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.stillShadow.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.frameShadow.framebuffer);
        glBlitFramebuffer(area[0], area[1], area[2], area[3], area[0], area[1], area[2], area[3],
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        DrawDepthPass(s, s.frameShadow, s.movingShadowBatches, false, false, sun);
        cache.frameCopied = true;
        std::copy(moving, moving + 4, cache.dirty);
        s.shadowTexture = s.frameShadow.texture;
    }
    s.shadowsDrawn = true;
}

/// Binds the camera's target (its texture or the screen) and clears it as the camera asks;
/// false when the texture cannot be drawn into.
bool BeginCamera(GlRenderer::State& s, Camera& camera) {
    if (RenderTexture* target = camera.targetTexture.get()) {
        if (!PrepareTarget(*target, s.serial)) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, target->gpuFramebuffer);
        glViewport(0, 0, camera.pixelWidth(), camera.pixelHeight());
    } else if (s.sceneScaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.sceneTarget.framebuffer);
        glViewport(0, 0, s.sceneTarget.width, s.sceneTarget.height);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, camera.pixelWidth(), camera.pixelHeight());
    }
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
                             (kind & kMeshSpecular ? "#define MESH_SPECULAR\n" : "") +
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
            const bool specular = m.lit && (m.metallic > 0 || m.roughness < 1);
            Program& p = UseMeshProgram(s,
                                        (m.lit ? kMeshLit : 0) | (texture ? kMeshTextured : 0) |
                                            (specular ? kMeshSpecular : 0),
                                        view);
            glUniform1f(p.U("uMetallic"), std::clamp(m.metallic, 0.0f, 1.0f));
            glUniform1f(p.U("uRoughness"), std::clamp(m.roughness, 0.0f, 1.0f));
            SetColor3(p.U("uEmission"), m.emission);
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
    float fogStart, fogEnd;
    FogRange(settings, fogStart, fogEnd);
    glUniform2f(s.effect.U("uFogRange"), fogStart, fogEnd);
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
    const CameraView view{camera, CameraViewProjection(camera), sun};
    DrawOpaqueMeshes(renderer, s, view, batches);
    clock.End(RenderPass::Meshes);
    DrawTerrain(renderer, s, camera, view.viewProjection, sun);
    clock.End(RenderPass::Terrain);
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(s, view.viewProjection, sun);
    clock.End(RenderPass::Sky);
    DrawWorldTexts(s.serial, {camera, view.viewProjection, sun.direction, sun.color}, *s.stats);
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

} // namespace platform::glframe
