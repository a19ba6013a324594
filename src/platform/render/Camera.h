#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/Ray.h"

#include <vector>

namespace platform {

class RenderTexture;

/// What a camera paints before drawing its scene.
GW_ENUM(CameraClearFlags,
        Skybox,     ///< the sky gradient
        SolidColor, ///< backgroundColor
        Depth,      ///< keeps the colour of cameras drawn before (overlays)
        Nothing)

/// A view into the scene. It looks along its transform's forward (+z) with up (+y) up.
/// Cameras draw in order of depth (lowest first) into the screen, or into targetTexture.
/// Screen points are in pixels from the bottom-left corner; their z is the distance in
/// world units in front of the camera.
class Camera : public Behaviour {
    GW_OBJECT(Camera, Behaviour)
public:
    float fieldOfView = 60;     ///< vertical, degrees
    float nearClipPlane = 0.3f; ///< world units
    float farClipPlane = 1000;  ///< world units
    bool orthographic = false;
    float orthographicSize = 5; ///< half the view height in world units
    float depth = 0;            ///< drawing order: lower first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 1);
    /// Draws into this texture instead of the screen when set.
    Ref<RenderTexture> targetTexture;

    /// The enabled camera tagged "MainCamera" (else the first enabled camera), or null.
    static Camera* main();
    /// Every enabled camera, in drawing order.
    static std::vector<Camera*> allCameras();
    /// The same into a list the caller keeps (the renderer, every frame).
    static void GetAllCameras(std::vector<Camera*>& out);

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// World to the camera's view space (OpenGL convention: looking down -z).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// x and y in 0..1 across the view, z the distance in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// The world point at screen position (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// The ray from the near plane through a screen position.
    Ray ScreenPointToRay(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 ViewportToWorld(float vx, float vy, float distance) const;
};

} // namespace platform
