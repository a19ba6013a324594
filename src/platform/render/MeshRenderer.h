#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

#include <vector>

namespace platform {

class Mesh;
class MeshFilter;

/// Draws the mesh of its object's MeshFilter with a material. Renderers with the same mesh
/// and an equal material are drawn in one batch.
class MeshRenderer : public Behaviour {
    GW_OBJECT(MeshRenderer, Behaviour)
public:
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The mesh drawn: the MeshFilter's, or null.
    Mesh* mesh() const;
    /// Every enabled renderer on an active object, in the order they were enabled.
    static const std::vector<MeshRenderer*>& enabledRenderers();

    void OnEnable() override;
    void OnDisable() override;

private:
    /// The object's MeshFilter as last found: the renderer asks for its mesh every frame,
    /// and looking the filter up among the components each time costs a type test per
    /// component.
    mutable Ref<MeshFilter> filter_;
};

} // namespace platform
