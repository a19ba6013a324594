/*
 * Turns a camera's pose and lens settings into matrices, converts points between world, viewport
 * and pixel coordinates, and keeps the list of enabled cameras. OnEnable and OnDisable maintain
 * that list, which main and GetAllCameras read, passing over dead or inactive entries. World
 * points are projected through the view and projection matrices, but the way back rebuilds the
 * point from field of view, aspect and distance without inverting them. A change to one direction
 * therefore has to be matched in the other.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace platform {

GW_REFLECT(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("depth", &Camera::depth);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
}

namespace {

// Enabled cameras in the order they were enabled; sorted by depth when asked for.
std::vector<Ref<Camera>>& EnabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

} // namespace

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
    auto& cameras = EnabledCameras();
    // Entries whose camera is already gone are swept out in the same pass.
    std::erase_if(cameras, [this](const Ref<Camera>& c) { return c.unchecked() == this || !c; });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> result;
    GetAllCameras(result);
    return result;
}

void Camera::GetAllCameras(std::vector<Camera*>& result) {
    result.clear();
    auto& cameras = EnabledCameras();
    std::erase_if(cameras, [](const Ref<Camera>& c) { return !c; });
    for (const auto& camera : cameras)
        if (camera->isActiveAndEnabled()) result.push_back(camera.get());
    // Stability keeps cameras of equal depth in the order they were enabled, which is also how
    // main breaks ties.
    std::stable_sort(result.begin(), result.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

Camera* Camera::main() {
    // The first tagged camera in drawing order, else the first camera in it: one pass over the
    // enabled list (the earliest enabled wins a tie in depth), with nothing built or sorted,
    // since every spatial sound asks for it every frame.
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (const auto& ref : EnabledCameras()) {
        Camera* camera = ref.get();
        if (!camera || !camera->isActiveAndEnabled()) continue;
        if (!first || camera->depth < first->depth) first = camera;
        // The tag is compared last, so only a camera that would win on depth pays for it. With an
        // untagged camera at depth 0 and a tagged one at depth 1, the tagged one is returned.
        if ((!tagged || camera->depth < tagged->depth) && camera->CompareTag("MainCamera"))
            tagged = camera;
    }
    return tagged ? tagged : first;
}

int Camera::pixelWidth() const {
    // A target without size counts as one pixel, so aspect does not divide by zero.
    if (RenderTexture* target = targetTexture.get()) return std::max(target->width, 1);
    return Screen::width();
}

int Camera::pixelHeight() const {
    if (RenderTexture* target = targetTexture.get()) return std::max(target->height, 1);
    return Screen::height();
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The world is left-handed with the camera looking along +z; OpenGL's view space looks
    // down -z, hence the mirror in z. Scale of the camera's object does not stretch the view.
    const Transform* t = transform();
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    // The mirror is applied after the inverse, in the camera's own axes: a point 5 units ahead
    // ends up at z = -5.
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives a far plane of 0.301.
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        float halfHeight = orthographicSize;
        float halfWidth = halfHeight * aspect();
        return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane,
                                farPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Matrix4x4 view = worldToCameraMatrix();
    Vector3 inView = view.MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(inView.x, inView.y, inView.z, 1);
    // Avoids dividing by zero while a negative w keeps its sign. The returned z comes from view
    // space, not from the division, so it stays a distance in world units, negative behind the
    // camera.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return Vector3((clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -inView.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 viewport = WorldToViewportPoint(world);
    return Vector3(viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z);
}

Vector3 Camera::ViewportToWorld(float vx, float vy, float distance) const {
    float halfHeight =
        orthographic ? orthographicSize : distance * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // The distance is measured along forward, not along the slanted ray. At 60 degrees and
    // distance 10 the half height is 10 * tan(30°), about 5.77.
    float halfWidth = halfHeight * aspect();
    Vector3 local((vx * 2 - 1) * halfWidth, (vy * 2 - 1) * halfHeight, distance);
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    return ViewportToWorld(viewport.x, viewport.y, viewport.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorld(screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    float vx = screen.x / pixelWidth(), vy = screen.y / pixelHeight();
    Vector3 origin = ViewportToWorld(vx, vy, nearClipPlane);
    if (orthographic) return Ray(origin, transform()->forward());
    // Subtracting two points at the same viewport position, one unit apart in depth, gives the
    // perspective direction; its length is 1 only at the centre of the view.
    return Ray(origin, ViewportToWorld(vx, vy, nearClipPlane + 1) - origin);
}

} // namespace platform
