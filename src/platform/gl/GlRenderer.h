#pragma once

#include "platform/render/Renderer.h"

#include <cstdint>
#include <memory>

namespace platform {

class Texture2D;
class Window;

/// The OpenGL 3.3 renderer of the window: sky or solid background, lit meshes batched by mesh
/// and material (one instanced draw per batch), terrain chunks with splat layers, one shadow
/// map from the sun, distance fog, lines, particles, then the UI draw data.
class GlRenderer final : public Renderer {
public:
    /// Needs the window's context to be current. Null with a reason when the shaders cannot
    /// be built.
    static std::unique_ptr<GlRenderer> Create(Window& window, std::string* error);
    ~GlRenderer() override;

    bool isHeadless() const override { return false; }
    void Render(World& world) override;
    bool ReadScreen(Bitmap& out) override;
    bool ReadRenderTexture(const RenderTexture& texture, Bitmap& out) override;

    /// The GPU texture of a texture, uploaded (again) when it changed; white for null.
    uint32_t TextureId(Texture2D* texture);

    struct State;

private:
    GlRenderer();
    std::unique_ptr<State> state_;
    Window* window_ = nullptr;
};

} // namespace platform
