// World texts: the glyph quads of every enabled WorldText, turned into the world on the CPU
// (signs hold a few dozen glyphs each), drawn in one call from a mipmapped copy of the UI
// font's atlas so that small far letters do not shimmer.
#include "platform/gl/internal/WorldTextDrawing.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/EnabledSet.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/UiContext.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace platform {

namespace {

// Positions arrive in world space, so one matrix serves every text in the draw. The world position
// is passed on for the fog distance. Locations 0 to 2 must match the attribute setup in Build.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Only the red channel is read, since UploadAtlas stores coverage in a one-channel texture. Nearly
// clear pixels are dropped. Fog tints the colour but leaves alpha alone: with a range of 50 to
// 250, a point 150 away is mixed half and half. The 0.001 keeps an empty range from dividing by
// zero.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uFogEnabled;
out vec4 fragColor;
void main() {
    float coverage = texture(uAtlas, vUv).r;
    float alpha = vColor.a * coverage;
    if (alpha < 0.02) discard;
    vec3 color = vColor.rgb;
    if (uFogEnabled != 0) {
        float d = length(vWorld - uCameraPosition);
        color = mix(color, uFogColor,
                    clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0));
    }
    fragColor = vec4(color, alpha);
}
)";

// The layout of the vertex buffer: Build takes its stride and offsets from this struct, so a new
// field here needs an attribute there and an input in the vertex shader.
struct Vertex {
    float position[3];
    float uv[2];
    float color[4];
};

// Everything kept between frames. The defaults carry meaning: program 0 makes DrawWorldTexts
// build, atlas version -1 stands for nothing uploaded yet, and capacity 0 makes the first draw
// allocate the buffer. Assigning a fresh State therefore starts everything over.
struct State {
    // The renderer whose context the GL names below belong to.
    uint32_t serial = 0;
    bool failed = false; ///< the program could not be built: world text is left out
    GLuint program = 0, vao = 0, buffer = 0, atlas = 0;
    GLint viewProjection = -1, cameraPosition = -1, fogColor = -1, fogRange = -1, fogEnabled = -1,
          atlasUniform = -1;
    int atlasVersion = -1;
    // Bytes allocated in the vertex buffer, not a number of vertices.
    size_t capacity = 0;
    // Refilled by Gather on each draw; clearing it keeps its memory for the next frame.
    std::vector<Vertex> vertices;
    std::vector<unsigned char> coverage;
};

State& TheState() {
    static State state;
    return state;
}

// Returns a shader the caller must delete, or 0 with the compiler's log in `error`, cut to what
// fits the 1024-byte array.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Makes the program first and the other GL objects only once it has linked, so a failure leaves
// none of them behind. The warning appears once per renderer, because DrawWorldTexts remembers the
// failure.
bool Build(State& s) {
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex, error);
    // Skipped when the vertex shader failed, so the error still holds that shader's log.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragment, error) : 0;
    if (vs && fs) {
        s.program = glCreateProgram();
        glAttachShader(s.program, vs);
        glAttachShader(s.program, fs);
        glLinkProgram(s.program);
        GLint ok = 0;
        glGetProgramiv(s.program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(s.program, sizeof(log), nullptr, log);
            error = log;
            glDeleteProgram(s.program);
            s.program = 0;
        }
    }
    // After linking, the program keeps what it needs: a shader still attached is only marked and
    // goes away with the program.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!s.program) {
        Log::Warning("World text is not drawn: shader worldText: " + error);
        return false;
    }
    s.viewProjection = glGetUniformLocation(s.program, "uViewProjection");
    s.cameraPosition = glGetUniformLocation(s.program, "uCameraPosition");
    s.fogColor = glGetUniformLocation(s.program, "uFogColor");
    s.fogRange = glGetUniformLocation(s.program, "uFogRange");
    s.fogEnabled = glGetUniformLocation(s.program, "uFogEnabled");
    s.atlasUniform = glGetUniformLocation(s.program, "uAtlas");
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.buffer);
    // The vertex array records the formats together with the buffer bound at each
    // glVertexAttribPointer call, so the buffer has to be bound before those calls.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    glGenTextures(1, &s.atlas);
    return true;
}

/// The atlas's coverage as a one-channel texture with a short mip chain: a few levels take
/// the shimmer out of far letters while the atlas's one-pixel gaps between glyphs still keep
/// neighbours from bleeding in.
void UploadAtlas(State& s) {
    UiContext& ui = UiContext::Get();
    // Copying the atlas and building its mip chain is costly, so it happens only when the version
    // differs from the one last taken.
    if (ui.fontAtlasVersion() == s.atlasVersion) return;
    s.atlasVersion = ui.fontAtlasVersion();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // The pixels belong to ImGui and are not freed here. Each takes four bytes with the coverage
    // in the last, so the coverage of pixel 2 is byte 11.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (!pixels || width <= 0 || height <= 0) return;
    s.coverage.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < s.coverage.size(); ++i)
        s.coverage[i] = pixels[i * 4 + 3];
    glBindTexture(GL_TEXTURE_2D, s.atlas);
    // Rows are packed one byte a pixel. With the usual alignment of 4, a row 510 wide would be
    // read as 512 bytes and the picture would slant. The default is put back after the upload for
    // other code.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 s.coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Set before the mipmaps are generated, so that only levels 1 to 3 are made: a 1024-wide atlas
    // stops at 128.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Signs are mostly seen at a slant from the road: without anisotropy their letters blur
    // to the coarsest level.
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 8.0f);
    // The copy is needed only during the upload, so its memory is given back rather than held
    // until the atlas changes again.
    s.coverage.clear();
    s.coverage.shrink_to_fit();
}

// Adds six vertices per glyph, placed at `depth` along the text's own z axis. Each texture corner
// stays with its mirrored point: a back quad from x 1 to 3 runs from -1 to -3, which is left to
// right for someone behind the text.
void AppendFace(std::vector<Vertex>& out, const TextLayout& layout, const Matrix4x4& toWorld,
                bool back, float depth, const Color& color) {
    for (const TextQuad& q : layout.quads) {
        // The back copy is mirrored in x so that it reads from behind.
        float x0 = back ? -q.min.x : q.min.x, x1 = back ? -q.max.x : q.max.x;
        Vector3 corners[4] = {toWorld.MultiplyPoint3x4(Vector3(x0, q.min.y, depth)),
                              toWorld.MultiplyPoint3x4(Vector3(x1, q.min.y, depth)),
                              toWorld.MultiplyPoint3x4(Vector3(x1, q.max.y, depth)),
                              toWorld.MultiplyPoint3x4(Vector3(x0, q.max.y, depth))};
        Vector2 uvs[4] = {q.uvMin, Vector2(q.uvMax.x, q.uvMin.y), q.uvMax,
                          Vector2(q.uvMin.x, q.uvMax.y)};
        // Two triangles sharing the diagonal from corner 0 to corner 2; the corners above go round
        // the quad in order.
        for (int index : {0, 1, 2, 0, 2, 3}) {
            const Vector3& p = corners[index];
            out.push_back({{p.x, p.y, p.z},
                           {uvs[index].x, uvs[index].y},
                           {color.r, color.g, color.b, color.a}});
        }
    }
}

/// The text's colour as its paint looks under this sun (face normal `normal`).
Color Shaded(const WorldText& text, const Vector3& normal, const WorldTextView& view) {
    if (!text.lit) return text.color;
    const RenderSettings& settings = RenderSettings::active();
    // The sun direction is the way the light travels, so it is turned round before the comparison.
    // A face 60 degrees away from the sun gets half its colour; one turned from it gets 0 and
    // shows by ambient light alone.
    float diffuse = std::max(Vector3::Dot(normal, -view.sunDirection.normalized()), 0.0f);
    Color light = settings.ambientLight;
    light.r += view.sunColor.r * diffuse;
    light.g += view.sunColor.g * diffuse;
    light.b += view.sunColor.b * diffuse;
    // Each channel stops at 1 under strong light, while alpha passes through untouched.
    return Color(std::min(text.color.r * light.r, 1.0f), std::min(text.color.g * light.g, 1.0f),
                 std::min(text.color.b * light.b, 1.0f), text.color.a);
}

// Rebuilds the vertex list from nothing, with at most one face per text: the one on the viewer's
// side. The texts keep the order of the set and are not sorted by distance.
void Gather(State& s, const WorldTextView& view) {
    s.vertices.clear();
    const Vector3 eye = view.camera.transform()->position();
    for (WorldText* text : EnabledSet<WorldText>::items()) {
        // A component can be in the enabled set while its object or a parent is switched off.
        if (!text->gameObject()->activeInHierarchy()) continue;
        const TextLayout& layout = text->layout();
        if (layout.quads.empty()) continue;
        Matrix4x4 toWorld = text->localToWorld();
        Vector3 origin = toWorld.MultiplyPoint3x4(Vector3::zero());
        float alphaScale = 1;
        if (text->fadeDistance > 0) {
            float distance = (origin - eye).magnitude();
            if (distance >= text->fadeDistance) continue;
            // The text fades over the last fifth of its range: with a fade distance of 100 it is
            // solid up to 80, half clear at 90 and skipped from 100 on. A distance of 0 or less
            // turns fading off.
            alphaScale = std::clamp((text->fadeDistance - distance) / (0.2f * text->fadeDistance),
                                    0.0f, 1.0f);
        }
        // The readable side looks along the text's negative z. Normalising takes the transform's
        // scale out, which Shaded needs for a correct angle to the sun.
        Vector3 face = -toWorld.MultiplyVector(Vector3::forward()).normalized();
        float toEye = Vector3::Dot(eye - origin, face);
        // Orthographic rays are parallel, so the side seen depends on the camera's direction and
        // not on where the camera stands.
        if (view.camera.orthographic)
            toEye = -Vector3::Dot(view.camera.transform()->forward(), face);
        if (toEye > 0) {
            Color shaded = Shaded(*text, face, view);
            shaded.a *= alphaScale;
            AppendFace(s.vertices, layout, toWorld, false, 0, shaded);
        } else if (text->doubleSided) {
            // The back is lit with the opposite normal, so it can be bright while the front is in
            // shade.
            Color shaded = Shaded(*text, -face, view);
            shaded.a *= alphaScale;
            AppendFace(s.vertices, layout, toWorld, true, text->backDepth, shaded);
        }
    }
}

} // namespace

// Checks the serial before the failure flag, so a new renderer gets a fresh attempt at building.
// Afterwards blending and polygon offset are off and depth writes are on, but face culling stays
// off and the depth test stays at less-or-equal; later passes must set what they need.
void DrawWorldTexts(uint32_t rendererSerial, const WorldTextView& view, RenderStats& stats) {
    if (EnabledSet<WorldText>::items().empty()) return;
    State& s = TheState();
    if (s.serial != rendererSerial) {
        // Made in an earlier renderer's context, which is gone: its names mean nothing here.
        s = State();
        s.serial = rendererSerial;
    }
    if (s.failed) return;
    if (!s.program && !Build(s)) {
        // Stays set until the serial changes, so a broken shader is not compiled again every
        // frame.
        s.failed = true;
        return;
    }
    // Comes before the atlas upload, so a frame with no text in view costs no GL work, and an
    // atlas version that changes while layouts are fetched is still taken up in this frame.
    Gather(s, view);
    if (s.vertices.empty()) return;
    UploadAtlas(s);

    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.buffer);
    size_t bytes = s.vertices.size() * sizeof(Vertex);
    if (bytes > s.capacity) {
        // At least doubles, so slowly growing text does not reallocate each frame: with 36000
        // bytes held, a need of 40000 allocates 72000, and a need of 100000 allocates exactly
        // that.
        s.capacity = std::max(bytes, s.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.capacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), s.vertices.data());

    glUseProgram(s.program);
    glUniformMatrix4fv(s.viewProjection, 1, GL_FALSE, view.viewProjection.data());
    const RenderSettings& settings = RenderSettings::active();
    Vector3 eye = view.camera.transform()->position();
    glUniform3f(s.cameraPosition, eye.x, eye.y, eye.z);
    glUniform3f(s.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    glUniform2f(s.fogRange, settings.fogStartDistance, settings.fogEndDistance);
    glUniform1i(s.fogEnabled, settings.fog ? 1 : 0);
    glUniform1i(s.atlasUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    // Bound again because UploadAtlas may have returned early, or may have bound the atlas while
    // another texture unit was active.
    glBindTexture(GL_TEXTURE_2D, s.atlas);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Letters are tested against the scene but write no depth, so the soft edges of one quad do
    // not cut holes into what is drawn behind it later.
    glDepthMask(GL_FALSE);
    // Gather has already picked the side to show. With culling off, a text whose transform has a
    // negative scale, which flips the winding, is still drawn.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Matches the fragment shader, which puts out a colour not yet multiplied by its alpha.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Letters lie a hair in front of their board; the offset keeps them in front of it far
    // off as well, where the depth buffer cannot tell the two apart.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.vertices.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    // Must be restored: clearing the depth buffer obeys this mask too, so with it off the next
    // clear would leave the old depths in place.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(s.vertices.size() / 3);
}

} // namespace platform
