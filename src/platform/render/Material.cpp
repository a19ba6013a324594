/*
 * Describes a surface as plain values, picks the texture to draw it with and decides whether two
 * surfaces look alike. The texture set from code is not among the reflected fields, so scene data
 * can name a texture only by its path.
 */
#include "platform/render/Material.h"

#include "platform/core/Reflect.h"
#include "platform/render/Texture2D.h"

namespace platform {

void Material::Reflect(TypeBuilder<Material>& t) {
    t.Field("color", &Material::color);
    t.Field("mainTexture", &Material::mainTexture);
    t.Field("mainTextureOffset", &Material::mainTextureOffset);
    t.Field("mainTextureScale", &Material::mainTextureScale);
    t.Field("lit", &Material::lit);
    t.Field("vertexColors", &Material::vertexColors);
    t.Field("transparent", &Material::transparent);
    t.Field("metallic", &Material::metallic);
    t.Field("roughness", &Material::roughness);
    t.Field("emission", &Material::emission);
}

Texture2D* Material::ResolveTexture() const {
    if (Texture2D* set = texture.get()) return set;
    if (mainTexture.empty()) return nullptr;
    return Texture2D::Load(mainTexture);
}

// Passing null clears the override, and ResolveTexture falls back to the path.
void Material::SetTexture(Texture2D* value) { texture = value; }

// A new field that affects drawing has to be compared here too, or surfaces that differ in it
// would share a batch. Path and texture object are compared separately, so two materials that
// reach the same texture by different routes count as different.
bool Material::SameLook(const Material& other) const {
    return color.Equals(other.color) && mainTexture == other.mainTexture &&
           texture.get() == other.texture.get() &&
           mainTextureOffset.x == other.mainTextureOffset.x &&
           mainTextureOffset.y == other.mainTextureOffset.y &&
           mainTextureScale.x == other.mainTextureScale.x &&
           mainTextureScale.y == other.mainTextureScale.y && lit == other.lit &&
           vertexColors == other.vertexColors && transparent == other.transparent &&
           metallic == other.metallic && roughness == other.roughness &&
           emission.Equals(other.emission);
}

} // namespace platform
