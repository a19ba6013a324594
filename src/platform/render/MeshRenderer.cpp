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
    MeshFilter* filter = filter_.get();
    // Found again once that filter is gone (or when this renderer was copied from another
    // object's); a filter added later is found as long as there is none.
    if (!filter || filter->gameObject() != gameObject()) {
        filter = GetComponent<MeshFilter>();
        filter_ = filter;
    }
    return filter ? filter->sharedMesh() : nullptr;
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return EnabledSet<MeshRenderer>::items();
}

void MeshRenderer::OnEnable() { EnabledSet<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { EnabledSet<MeshRenderer>::Remove(this); }

} // namespace platform
