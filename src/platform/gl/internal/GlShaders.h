#pragma once

// GLSL sources of the renderer (OpenGL 3.3 core; written so that they also compile as GLES 3
// once the version line is swapped). Internal to the render module.

namespace platform::shaders {

inline const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec2 uTextureOffset;
uniform vec2 uTextureScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vTerrainUv;
out vec4 vColor;
out vec4 vLightPosition;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Normals turn with the inverse transpose of the model matrix; its cofactor matrix is that
    // times the determinant, so it points the same way (the sign of the determinant keeps
    // mirrored objects facing out) without a matrix inverse for every vertex.
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float handedness = dot(m[0], cofactor[0]) < 0.0 ? -1.0 : 1.0;
    vNormal = cofactor * aNormal * handedness;
    vUv = aUv * uTextureScale + uTextureOffset;
    vTerrainUv = aUv;
    vColor = aColor;
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Shared lighting: sun with one shadow map (filtered over 3x3 texels; NO_SHADOW_MAP, defined
// before this source, leaves it out), ambient light, distance fog.
inline const char* kLightingFunctions = R"(
uniform vec3 uSunDirection;   // direction the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;       // start, end
uniform int uFogEnabled;
uniform sampler2DShadow uShadowMap;
uniform int uShadowEnabled;
uniform float uShadowStrength;
in vec4 vLightPosition;

float Shadow(vec3 normal) {
#ifdef NO_SHADOW_MAP
    // Drawn wholly outside the map's view, where every lookup would find light.
    return 1.0;
#else
    if (uShadowEnabled == 0) return 1.0;
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float slope = clamp(1.0 - abs(dot(normal, -uSunDirection)), 0.0, 1.0);
    float bias = 0.0008 + 0.002 * slope;
    // The map compares with linear filtering, so each lookup already blends the four texels
    // around it: two lookups half a texel off the centre on opposite corners soften the edge
    // over most of the 3x3 texels around it, the middle weighed most. Every lookup here is paid by every
    // pixel on a software rasteriser (a branch runs both ways across a block of pixels), so
    // there are just the two.
    vec2 offset = 0.5 / vec2(textureSize(uShadowMap, 0));
    float depth = p.z - bias;
    float lit = texture(uShadowMap, vec3(p.xy - offset, depth)) +
                texture(uShadowMap, vec3(p.xy + offset, depth));
    return mix(1.0, lit * 0.5, uShadowStrength);
#endif
}

vec3 Shade(vec3 albedo, vec3 normal, vec3 world) {
    vec3 n = normalize(normal);
    float diffuse = max(dot(n, -uSunDirection), 0.0);
    // A face turned away from the sun is unlit whatever the map says.
    vec3 light = uAmbient + (diffuse > 0.0 ? uSunColor * diffuse * Shadow(n) : vec3(0.0));
    return albedo * light;
}

vec3 Fog(vec3 color, vec3 world) {
    if (uFogEnabled == 0) return color;
    float distance = length(world - uCameraPosition);
    float amount = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    return mix(color, uFogColor, amount);
}
)";

// Meshes: the material's colour, times its texture unless MESH_UNTEXTURED is defined before
// this source (a material without one), lit by the sun unless MESH_UNLIT is, plus the light
// it gives off. MESH_SPECULAR (a metallic or smooth material) adds the sun's highlight: a
// normalised Blinn-Phong lobe whose width follows the roughness, with Schlick's Fresnel term;
// metal takes its colour for the highlight and the sky's light.
// Fully rough paint (the default) leaves it out and shades as plain diffuse. An unlit
// material is its flat colour, emission or not.
inline const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vTerrainUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uVertexColors;
uniform vec3 uEmission;
uniform float uMetallic;
uniform float uRoughness;
out vec4 fragColor;

#ifdef MESH_SPECULAR
vec3 ShadeSpecular(vec3 albedo, vec3 normal, vec3 world) {
    vec3 n = normalize(normal);
    vec3 l = -uSunDirection;
    vec3 v = normalize(uCameraPosition - world);
    float nl = dot(n, l);
    vec3 f0 = mix(vec3(0.04), albedo, uMetallic);
    // Metal has no diffuse part of its own; a rough one scatters the sun broadly all the same,
    // and with no picture of the surroundings to reflect, metal reflects the sky as ambient
    // light, more the smoother it is, so that bare steel does not go black out of the sun.
    vec3 diffuseColor = albedo * (1.0 - uMetallic) + f0 * (uMetallic * uRoughness);
    vec3 color = uAmbient * (diffuseColor + f0 * (uMetallic * (2.0 - uRoughness)));
    if (nl > 0.0) {
        vec3 h = normalize(l + v);
        float alpha = max(uRoughness * uRoughness, 0.02);
        float power = 2.0 / (alpha * alpha) - 2.0;
        float lobe = (power + 2.0) * 0.125 * pow(max(dot(n, h), 0.0), power);
        float edge = 1.0 - max(dot(v, h), 0.0);
        float edge2 = edge * edge;
        vec3 fresnel = f0 + (1.0 - f0) * (edge2 * edge2 * edge);
        color += uSunColor * Shadow(n) * nl * (diffuseColor + fresnel * lobe);
    }
    return color;
}
#endif

void main() {
#ifdef MESH_UNTEXTURED
    vec4 albedo = uColor;
#else
    vec4 albedo = uColor * texture(uTexture, vUv);
#endif
    if (uVertexColors != 0) albedo *= vColor;
#if defined(MESH_UNLIT)
    // Flat colour already: what it gives off is that colour.
    vec3 color = albedo.rgb;
#elif defined(MESH_SPECULAR)
    vec3 color = ShadeSpecular(albedo.rgb, vNormal, vWorld) + uEmission;
#else
    vec3 color = Shade(albedo.rgb, vNormal, vWorld) + uEmission;
#endif
    fragColor = vec4(Fog(color, vWorld), albedo.a);
}
)";

// Terrain: up to four layers blended by the alphamap (one RGBA weight per layer), each layer
// tiled over the terrain by its own scale. TERRAIN_LAYERS (a bit per layer, defined before
// this source) names the layers that weigh anything where the drawn chunks lie: the others
// are not sampled, and one layer alone is the ground's whole colour.
inline const char* kTerrainFragment = R"(
#ifndef TERRAIN_LAYERS
#define TERRAIN_LAYERS 15
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vTerrainUv;
in vec4 vColor;
uniform sampler2D uAlphamap;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec2 uLayerTiling[4];
uniform int uLayerCount;
out vec4 fragColor;
void main() {
#if TERRAIN_LAYERS == 1
    vec3 albedo = texture(uLayer0, vTerrainUv * uLayerTiling[0]).rgb;
#elif TERRAIN_LAYERS == 2
    vec3 albedo = texture(uLayer1, vTerrainUv * uLayerTiling[1]).rgb;
#elif TERRAIN_LAYERS == 4
    vec3 albedo = texture(uLayer2, vTerrainUv * uLayerTiling[2]).rgb;
#elif TERRAIN_LAYERS == 8
    vec3 albedo = texture(uLayer3, vTerrainUv * uLayerTiling[3]).rgb;
#else
    vec4 weights = texture(uAlphamap, vTerrainUv);
    if (uLayerCount < 4) weights.a = 0.0;
    if (uLayerCount < 3) weights.b = 0.0;
    if (uLayerCount < 2) weights.g = 0.0;
    float total = weights.r + weights.g + weights.b + weights.a;
    if (total < 0.0001) { weights = vec4(1.0, 0.0, 0.0, 0.0); total = 1.0; }
    weights /= total;
    vec3 albedo = vec3(0.0);
#if (TERRAIN_LAYERS & 1) != 0
    albedo += texture(uLayer0, vTerrainUv * uLayerTiling[0]).rgb * weights.r;
#endif
#if (TERRAIN_LAYERS & 2) != 0
    albedo += texture(uLayer1, vTerrainUv * uLayerTiling[1]).rgb * weights.g;
#endif
#if (TERRAIN_LAYERS & 4) != 0
    albedo += texture(uLayer2, vTerrainUv * uLayerTiling[2]).rgb * weights.b;
#endif
#if (TERRAIN_LAYERS & 8) != 0
    albedo += texture(uLayer3, vTerrainUv * uLayerTiling[3]).rgb * weights.a;
#endif
#endif
    fragColor = vec4(Fog(Shade(albedo, vNormal, vWorld), vWorld), 1.0);
}
)";

inline const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";

inline const char* kDepthFragment = R"(
void main() {}
)";

// The sky: a gradient from the ground colour below the horizon to the top colour overhead,
// with a soft glow around the sun.
inline const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
// The points on the near and far planes behind the pixel, before the divide by w: they are
// linear across the screen, so the corners' values interpolate to each pixel's exactly.
out vec4 vNear;
out vec4 vFar;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vec2 ndc = corner * 2.0 - 1.0;
    vNear = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
    vFar = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline const char* kSkyFragment = R"(
in vec4 vNear;
in vec4 vFar;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    float up = direction.y;
    bool above = up >= 0.0;
    float t = pow(abs(up), above ? 0.6 : 0.4);
    vec3 color = mix(uHorizon, above ? uTop : uGround, t);
    // The sun's disc (the 600th power) and glow (the 12th) by repeated squaring: a pow is a
    // logarithm and an exponential for every pixel on a software rasteriser.
    float sun = max(dot(direction, -uSunDirection), 0.0);
    float s4 = sun * sun;
    s4 *= s4;
    float s8 = s4 * s4, s16 = s8 * s8, s64 = s16 * s16;
    s64 *= s64;
    float s512 = s64 * s64;
    s512 *= s512;
    s512 *= s512;
    color += uSunColor * (s512 * s64 * s16 * s8 * 1.5 + s8 * s4 * 0.15);
    fragColor = vec4(color, 1.0);
}
)";

// Lines and particles: world-space triangles with a colour; particles fade out towards the
// edge of their quad (uv from the centre).
inline const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vUv = aUv;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline const char* kEffectFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform int uRound;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uFogEnabled;
out vec4 fragColor;
void main() {
    float alpha = vColor.a;
    if (uRound != 0) {
        float r = length(vUv * 2.0 - 1.0);
        alpha *= clamp(1.0 - r, 0.0, 1.0) * 1.6;
        if (alpha <= 0.003) discard;
    }
    vec3 color = vColor.rgb;
    if (uFogEnabled != 0) {
        float d = length(vWorld - uCameraPosition);
        color = mix(color, uFogColor, clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0));
    }
    fragColor = vec4(color, min(alpha, 1.0));
}
)";

} // namespace platform::shaders
