/*
 * Builds the shader programs and fixed GL objects, then draws each frame from them and reads
 * finished pictures back. Create does the setup and installs hooks through which textures and
 * render targets give back their GPU memory; the destructor undoes both. Render first collects the
 * frame's items, terrain, sun and cameras, draws the shadow map, then the cameras and last the UI.
 * The passes share one State object. Its serial number marks which renderer uploaded a texture or
 * render target, so names from an earlier GL context are not mistaken for current ones.
 */
#include "platform/gl/GlRenderer.h"

#include "platform/gl/internal/GlFrame.h"
#include "platform/mesh/PrimitiveMesh.h"

namespace platform {

namespace glframe {

// Returns 0 on failure, after copying the driver's log (cut at 2047 characters) to error and
// deleting the shader; on success the caller owns the shader. A null error drops the log.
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

// The sources must not carry their own #version line, since the header is put before them. When
// linking fails, program.id keeps its name, and the renderer's destructor deletes it with the
// other programs.
bool BuildProgram(Program& program, const char* name, const std::string& vertex,
                  const std::string& fragment, std::string* error) {
    const std::string header = "#version 330 core\n";
    std::string reason;
    GLuint vs = CompileShader(GL_VERTEX_SHADER, header + vertex, &reason);
    // Skipped when the vertex shader failed, so that reason still holds the first failure.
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
    // Attached shaders are only marked for deletion here; GL frees them once the program itself is
    // deleted.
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

} // namespace glframe

// Each early return destroys the half-built renderer, whose destructor frees what was made so far,
// so the context must still be current then.
std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window, std::string* error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    renderer->window_ = &window;
    State& s = *renderer->state_;
    // Goes in front of the mesh and terrain fragment sources, because GLSL wants functions
    // declared before they are called.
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

    s.sphere = PrimitiveMesh::Get("sphere");
    glGenBuffers(1, &s.instanceBuffer);
    glGenVertexArrays(1, &s.skyVao);

    glGenVertexArrays(1, &s.effectVao);
    glGenBuffers(1, &s.effectBuffer);
    // The vertex array records, for each attribute, the buffer bound at the time of
    // glVertexAttribPointer. Both binds must therefore come before the pointers, whose last
    // argument is a byte offset into that buffer.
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

    // Made at startup so that an unsupported framebuffer is reported as a failed Create and not
    // found in the middle of a frame.
    if (!EnsureShadowTarget(s.stillShadow, ShadowMapSize(ShadowQuality::High))) {
        if (error) *error = "the shadow map framebuffer is not supported";
        return nullptr;
    }

    // The UI context owns the drawing context; the renderer only draws its frames.
    UiContext& ui = UiContext::Get();
    // The ImGui backend needs a current ImGui context, so that is tested first. Without one the
    // renderer still works, and imguiReady stays unset so that the destructor skips the backend's
    // shutdown.
    if (ImGui::GetCurrentContext() && ImGui_ImplOpenGL3_Init("#version 330 core")) {
        s.imguiReady = true;
        s.fontAtlasVersion = ui.fontAtlasVersion();
        // The resolver keeps a plain pointer to the renderer. Returning the unique_ptr does not
        // move the object itself, and the destructor removes the resolver before the pointer
        // dangles.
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
    // GL names repeat between contexts. If renderer 1 uploaded texture 5 and that texture is freed
    // while renderer 2 is live, owner 1 differs from serial 2, and renderer 2's own texture 5
    // survives.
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
        // With the framebuffer back at 0, ReadRenderTexture refuses the target until it is given a
        // new one.
        target.gpuFramebuffer = target.gpuColor = target.gpuDepth = 0;
    };
    return renderer;
}

GlRenderer::GlRenderer() : state_(std::make_unique<State>()) {
    static uint32_t renderers = 0;
    state_->stats = &stats_;
    // Counts from 1, which leaves 0 free to mean that no renderer is live.
    state_->serial = ++renderers;
}

// Must run with the window's context current, since nearly every step deletes GL objects.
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
    if (s.coarseSphere) Mesh::Release(s.coarseSphere);
    glDeleteBuffers(1, &s.instanceBuffer);
    glDeleteBuffers(1, &s.effectBuffer);
    glDeleteVertexArrays(1, &s.effectVao);
    glDeleteVertexArrays(1, &s.skyVao);
    ReleaseSceneTarget(s.sceneTarget);
    ReleaseShadowTarget(s.stillShadow);
    ReleaseShadowTarget(s.frameShadow);
    for (Program* p : {&s.depth, &s.sky, &s.effect})
        glDeleteProgram(p->id);
    // Create fills only one slot of this table and one of the terrain table; a slot without a
    // program has id 0.
    for (Program& p : s.meshPrograms)
        if (p.id) glDeleteProgram(p.id);
    for (Program& p : s.terrainPrograms)
        if (p.id) glDeleteProgram(p.id);
    // Textures freed after this point have no context to free them in.
    Texture2D::releaseGpuTexture = nullptr;
    liveRendererSerial = 0;
    RenderTexture::releaseGpu = nullptr;
}

// Uploads only when this renderer has no copy or the version changed. An upload leaves the texture
// bound on the active unit, while the cached path binds nothing, so callers must bind the returned
// name themselves.
uint32_t GlRenderer::TextureId(Texture2D* texture) {
    if (!texture) texture = Texture2D::white();
    // A texture uploaded by an earlier renderer holds a name of a context that is gone.
    if (texture->gpuRenderer != state_->serial) {
        texture->gpuTexture = 0;
        texture->gpuRenderer = state_->serial;
    }
    if (texture->gpuTexture && texture->gpuVersion == texture->version())
        return texture->gpuTexture;
    // A changed texture is uploaded under its old name, so names handed out earlier stay valid.
    GLuint id = texture->gpuTexture;
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const Bitmap& image = texture->bitmap();
    // Bitmap rows are stored top first; texture coordinates count from the bottom row.
    std::vector<uint8_t> flipped(image.pixels.size());
    size_t row = static_cast<size_t>(image.width) * 4;
    // With a height of 4, output row 0 comes from image row 3 and row 3 from row 0.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&flipped[y * row], &image.pixels[(image.height - 1 - y) * row], row);
    // Rows are packed without gaps. A 3 pixel row has 12 bytes, and an alignment of 8 left by
    // other code would make GL step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An empty image still gets 1 x 1 storage; the null pointer makes GL allocate without reading
    // memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(image.width, 1), std::max(image.height, 1), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, flipped.empty() ? nullptr : flipped.data());
    // Has to follow the upload of level 0, from which the smaller levels are computed; the
    // trilinear filter below samples them.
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

void GlRenderer::Render(World&) {
    State& s = *state_;
    // The passes add to these counters, so they start from zero each frame.
    stats_.drawCalls = stats_.batches = stats_.renderers = stats_.triangles = 0;
    stats_.shadowMapsDrawn = 0;
    for (float& ms : stats_.passMilliseconds)
        ms = 0;
    PassClock clock(passTiming_, stats_);
    CollectItems(s);
    s.terrain.Collect();
    const SunLight sun = FrameSun();
    GatherCameras(s);
    // Needs the collected items and cameras as well as the sun; the shadow map and every camera of
    // the frame then work with the same sun.
    BuildFrameBatches(s, sun);
    DrawShadowMap(s, sun);
    clock.End(RenderPass::Shadows);
    const int width = window_->drawableWidth(), height = window_->drawableHeight();
    // The screen's cameras draw into a smaller picture at a render scale below 1; the UI
    // is drawn over it at the window's full resolution.
    bool screenCameras = std::any_of(s.cameras.begin(), s.cameras.end(),
                                     [](Camera* c) { return c->targetTexture.get() == nullptr; });
    if (screenCameras && !s.cameras.empty())
        BeginScaledScene(s, s.cameras.back()->pixelWidth(), s.cameras.back()->pixelHeight(),
                         graphicsOptions().renderScale);
    for (size_t i = 0; i < s.cameras.size(); ++i)
        DrawCamera(*this, s, i, sun, clock);
    EndScaledScene(s, width, height);
    DrawUi(s, width, height);
    clock.End(RenderPass::Ui);
    // The index buffer binding belongs to the bound vertex array, so a later bind elsewhere could
    // otherwise change the last one drawn.
    glBindVertexArray(0);
}

// Reads the back buffer, so call it after Render and before the buffers are swapped; a swap leaves
// its contents undefined. A window without area returns false and leaves out untouched.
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

// False for a target without a framebuffer or one made by another renderer, whose name could mean
// a different framebuffer here. The size is that of the GPU copy.
bool GlRenderer::ReadRenderTexture(const RenderTexture& texture, Bitmap& out) {
    if (!texture.gpuFramebuffer || texture.gpuRenderer != state_->serial) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, texture.gpuFramebuffer);
    ReadPixels(GL_COLOR_ATTACHMENT0, texture.gpuWidth, texture.gpuHeight, out);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

} // namespace platform
