#include "cameras/CameraOrbit.h"

#include "cameras/VehicleClearance.h"
#include "cameras/WorkFraming.h"

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/AxisRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace Construction {

GW_REFLECT(CameraOrbit) {
    t.Field("target", &CameraOrbit::target);
    t.Field("distance", &CameraOrbit::distance);
    t.Field("xSpeed", &CameraOrbit::xSpeed);
    t.Field("ySpeed", &CameraOrbit::ySpeed);
    t.Field("yMinLimit", &CameraOrbit::yMinLimit);
    t.Field("yMaxLimit", &CameraOrbit::yMaxLimit);
    t.Field("x", &CameraOrbit::x);
    t.Field("y", &CameraOrbit::y);
    t.Field("heightKoef", &CameraOrbit::heightKoef);
    t.Field("minDist", &CameraOrbit::minDist);
    t.Field("maxDist", &CameraOrbit::maxDist);
    t.Field("k", &CameraOrbit::k);
    t.Field("workTool", &CameraOrbit::workTool);
    t.Field("workGoal", &CameraOrbit::workGoal);
    t.Field("workFollow", &CameraOrbit::workFollow);
    t.Method("StartSetPosition", &CameraOrbit::StartSetPosition);
}

namespace {

constexpr const char* kHorizontalAxis = CameraInput::HorizontalAxis;
constexpr const char* kVerticalAxis = CameraInput::VerticalAxis;
constexpr float kIdleAxis = 0.1f;    // pad values within this count as resting
constexpr float kReturnDelay = 5.0f; // seconds of rest before the view eases back
constexpr float kDragStep = 0.02f;   // per frame, deliberately not scaled by frame time

/// An Euler angle read back in 0..360 as -180..180, so a slightly negative pitch stays one.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

} // namespace

float CameraOrbit::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return platform::Mathf::Clamp(angle, min, max);
}

void CameraOrbit::Init(platform::Transform* currentTransform) {
    cameraTransform = transform();
    playerTransform = currentTransform;
    if (!currentTransform) return;
    angles = currentTransform->eulerAngles();
    x = angles.y;
    y = angles.x;
    if (auto* body = GetComponent<platform::Rigidbody>()) body->freezeRotation = true;
    CreateStartPositionObject();
    SaveStartPosition();
}

void CameraOrbit::CreateStartPositionObject() {
    // An empty object stands in for a cube whose renderer and collider are both off: it is
    // only a placement that turns with the vehicle.
    if (startPosition) platform::Destroy(startPosition->gameObject());
    auto* marker = platform::GameObject::Create("CamStartPosition");
    if (playerTransform) marker->transform()->SetParent(playerTransform.get(), true);
    startPosition = marker->transform();
}

void CameraOrbit::SaveStartPosition() {
    if (!startPosition) return;
    platform::Quaternion view = platform::Quaternion::Euler(y, x, 0);
    platform::Vector3 centre =
        target ? target->position()
               : (playerTransform ? playerTransform->position() : platform::Vector3());
    startPosition->SetPositionAndRotation(view * platform::Vector3(0, 0, -distance) + centre +
                                              platform::Vector3::up() * heightKoef,
                                          view);
}

void CameraOrbit::SetPosition() {
    if (!isSetPositionNow || !startPosition) return;
    platform::Quaternion current = platform::Quaternion::Euler(y, x, 0);
    platform::Quaternion blended = platform::Quaternion::Slerp(current, startPosition->rotation(),
                                                               platform::Time::deltaTime() * k);
    platform::Vector3 euler = blended.eulerAngles();
    x = euler.y;
    y = Signed(euler.x);
}

void CameraOrbit::LateUpdate() {
    if (!target) return;
    platform::Transform* self = transform();
    rotation = self->rotation();
    position = self->position();
    const platform::AxisRegistry& pad = platform::AxisRegistry::Joystick();
    input_.Update(platform::Time::deltaTime());

    bool pressed =
        input_.held() || platform::Input::GetMouseButton(0) || platform::Input::touchCount() > 0;
    if (pressed) {
        // Fingers on the machine's controls are neither a drag nor half of a pinch.
        const std::vector<platform::Touch>& touches = input_.viewTouches();
        if (isFirstTap) {
            isFirstTap = false;
        } else if (touches.size() < 2) {
            xAxis = platform::Mathf::Clamp(pad.GetAxis(kHorizontalAxis), -1.0f, 1.0f);
            yAxis = platform::Mathf::Clamp(pad.GetAxis(kVerticalAxis), -1.0f, 1.0f);
            x += xAxis * xSpeed * kDragStep;
            y -= yAxis * ySpeed * kDragStep;
            y = ClampAngle(y, yMinLimit, yMaxLimit);
        } else if (touches.size() == 2) {
            touchZero = touches[0];
            touchOne = touches[1];
            touchZeroPrevPos = touchZero.position - touchZero.deltaPosition;
            touchOnePrevPos = touchOne.position - touchOne.deltaPosition;
            prevTouchDeltaMag = (touchZeroPrevPos - touchOnePrevPos).magnitude();
            touchDeltaMag = (touchZero.position - touchOne.position).magnitude();
            deltaMagnitudeDiff = prevTouchDeltaMag - touchDeltaMag;
            distance += deltaMagnitudeDiff * 0.5f;
        }
    }
    distance += input_.zoom();
    distance = platform::Mathf::Clamp(distance, minDist, maxDist);

    // A held drag, stick or d-pad keeps the pad in use through frames without movement, so a
    // slow drag is not cut into first taps and the view does not ease back under a held hand.
    if (!input_.held() && std::fabs(pad.GetAxis(kHorizontalAxis)) <= kIdleAxis &&
        std::fabs(pad.GetAxis(kVerticalAxis)) <= kIdleAxis) {
        isFirstTap = true;
        if (isCanSetPosition) {
            isCanSetPosition = false;
            Invoke("StartSetPosition", kReturnDelay);
        }
    } else {
        isCanSetPosition = true;
        isSetPositionNow = false;
        // The return waits for 5 seconds of rest after the last use, not after the first.
        CancelInvoke("StartSetPosition");
    }
    SetPosition();

    platform::Transform* vehicle = playerTransform ? playerTransform.get() : target.get();
    float shown = distance;
    float pitch = y;
    if (workTool && workTool->gameObject()->activeInHierarchy()) {
        auto* lens = GetComponent<platform::Camera>();
        shown = FrameWork(lens ? lens->fieldOfView : 60.0f);
        // Over the machine onto the tool, never through the cab or the house.
        pitch = WorkFraming::ClearPitch(vehicle, pivot_, x, y, shown, yMaxLimit);
    } else {
        framing_ = false;
        pivot_ = target->position() + platform::Vector3::up() * heightKoef;
    }
    rotation = platform::Quaternion::Euler(pitch, x, 0);
    platform::Vector3 back = rotation * platform::Vector3(0, 0, -1);
    // The camera stays outside its own vehicle (a tipping body, a raised boom).
    shown = VehicleClearance::Distance(vehicle, pivot_, back, shown);
    position = pivot_ + back * shown;
    self->SetRotation(rotation);
    self->SetPosition(position);
}

float CameraOrbit::FrameWork(float fieldOfView) {
    platform::Vector3 tool = workTool->position();
    platform::Vector3 goalAt;
    const platform::Vector3* goal = nullptr;
    if (workGoal && workGoal->gameObject()->activeInHierarchy()) {
        goalAt = workGoal->position();
        goal = &goalAt;
    }
    platform::Vector3 wanted = WorkFraming::Pivot(tool, goal);
    // From the drive view's pivot, or from last frame's, the framed point eases along rather
    // than jumping when the mode or the goal changes.
    if (!framing_) pivot_ = target->position() + platform::Vector3::up() * heightKoef;
    framing_ = true;
    float blend = 1.0f - std::exp(-workFollow * platform::Time::deltaTime());
    pivot_ = pivot_ + (wanted - pivot_) * blend;
    // Both must fit round the framed point as it is now, not as it will be.
    float fit = WorkFraming::FitDistance(tool, goal, fieldOfView) + (pivot_ - wanted).magnitude();
    return std::max(distance, fit);
}

} // namespace Construction
