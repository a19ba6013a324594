#include "platform/render/MeshRenderer.h"

#include "platform/core/Reflect.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/EnabledSet.h"

namespace platform {

GW_REFLECT(MeshRenderer) {
    t.Field("material", &MeshRenderer::material);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

Mesh* MeshRenderer::mesh() const {
    auto* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return EnabledSet<MeshRenderer>::items();
}

void MeshRenderer::OnEnable() { EnabledSet<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { EnabledSet<MeshRenderer>::Remove(this); }

} // namespace platform
