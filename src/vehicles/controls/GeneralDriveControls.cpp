/*
 * Merges touch, keyboard and gamepad input into throttle, brake and steering and publishes them as
 * virtual axes each frame. Update reads the player's input first, then lets a pending gear request
 * hold a pedal, and writes the axes after that, so they include the held pedal. ToggleGear only
 * records a request; the selector changes once the vehicle's own direction has. Disabling the
 * component clears the values, the request and a held handbrake.
 */
#include "vehicles/controls/GeneralDriveControls.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/AxisRegistry.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "vehicles/CarController.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <algorithm>
#include <cmath>

namespace Construction {

GW_REFLECT(GeneralDriveControls) {
    t.Field("steerLeftButton", &GeneralDriveControls::steerLeftButton);
    t.Field("steerRightButton", &GeneralDriveControls::steerRightButton);
    t.Field("throttleButton", &GeneralDriveControls::throttleButton);
    t.Field("brakeButton", &GeneralDriveControls::brakeButton);
    t.Field("handbrakeControl", &GeneralDriveControls::handbrakeControl);
    t.Field("gearSelector", &GeneralDriveControls::gearSelector);
    t.Field("throttleAxis", &GeneralDriveControls::throttleAxis);
    t.Field("brakeAxis", &GeneralDriveControls::brakeAxis);
    t.Field("steeringAxis", &GeneralDriveControls::steeringAxis);
    t.Field("steerRate", &GeneralDriveControls::steerRate);
    t.Field("throttleKeys", &GeneralDriveControls::throttleKeys);
    t.Field("brakeKeys", &GeneralDriveControls::brakeKeys);
    t.Field("steerLeftKeys", &GeneralDriveControls::steerLeftKeys);
    t.Field("steerRightKeys", &GeneralDriveControls::steerRightKeys);
    t.Field("handbrakeKeys", &GeneralDriveControls::handbrakeKeys);
    t.Field("gearKeys", &GeneralDriveControls::gearKeys);
    t.Field("throttlePadAxis", &GeneralDriveControls::throttlePadAxis);
    t.Field("brakePadAxis", &GeneralDriveControls::brakePadAxis);
    t.Field("steerPadAxis", &GeneralDriveControls::steerPadAxis);
    t.Field("handbrakePadButton", &GeneralDriveControls::handbrakePadButton);
    t.Field("gearPadButton", &GeneralDriveControls::gearPadButton);
    t.Method("ToggleGear", &GeneralDriveControls::ToggleGear);
}

namespace {

// A control that is missing, disabled or hidden counts as released, whatever its pressed flag
// says.
bool Held(const platform::Ref<platform::Selectable>& control) {
    platform::Selectable* selectable = control.get();
    return selectable && selectable->isActiveAndEnabled() && selectable->isPressed();
}

bool AnyKey(const std::vector<std::string>& keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [](const std::string& key) { return platform::Input::GetKey(key); });
}

bool AnyKeyDown(const std::vector<std::string>& keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [](const std::string& key) { return platform::Input::GetKeyDown(key); });
}

float PadAxis(const std::string& name) {
    return name.empty() ? 0.0f : platform::Input::GetGamepadAxis(name);
}

bool PadButton(const std::string& name) {
    return !name.empty() && platform::Input::GetGamepadButton(name);
}

// A held button or key gives the full 1 and wins over the gamepad; otherwise the axis is used,
// limited to 0..1, so 0.4 stays 0.4 and -0.2 becomes 0.
float Pedal(const platform::Ref<platform::Selectable>& button, const std::vector<std::string>& keys,
            const std::string& padAxis) {
    if (Held(button) || AnyKey(keys)) return 1;
    return platform::Mathf::Clamp01(PadAxis(padAxis));
}

} // namespace

void GeneralDriveControls::Start() {
    // The selector's visible button is the current gear; tapping it asks for the other one.
    if (DefaultGear* gear = gearSelector.get()) {
        if (platform::Button* d = gear->gearDButton.get())
            gearDListener_ = d->onClick.AddListener([this] { ToggleGear(); });
        if (platform::Button* r = gear->gearRButton.get())
            gearRListener_ = r->onClick.AddListener([this] { ToggleGear(); });
    }
}

// The listeners capture this object, so they must be removed before it goes. An id of 0 means that
// Start added none.
void GeneralDriveControls::OnDestroy() {
    if (DefaultGear* gear = gearSelector.get()) {
        if (platform::Button* d = gear->gearDButton.get(); d && gearDListener_)
            d->onClick.RemoveListener(gearDListener_);
        if (platform::Button* r = gear->gearRButton.get(); r && gearRListener_)
            r->onClick.RemoveListener(gearRListener_);
    }
}

// Looked up afresh on every use, so no pointer to an earlier vehicle is kept. Null when there is
// no controller, no current car or no physics on it.
VehiclePhysics* GeneralDriveControls::CurrentPhysics() const {
    CarController* cars = CarController::Find();
    Car* car = cars ? cars->CurrentCar() : nullptr;
    return car ? car->GetComponent<VehiclePhysics>() : nullptr;
}

void GeneralDriveControls::ToggleGear() {
    VehiclePhysics* physics = CurrentPhysics();
    if (!physics) return;
    // A direction above 0 asks for reverse, anything else for forward. The gearbox is compared,
    // not the earlier request, so a second tap before the gear has changed repeats the request and
    // does not cancel it.
    requestedReverse = physics->direction > 0;
    gearRequested = true;
}

void GeneralDriveControls::Update() {
    throttle = Pedal(throttleButton, throttleKeys, throttlePadAxis);
    brake = Pedal(brakeButton, brakeKeys, brakePadAxis);

    float pad = PadAxis(steerPadAxis);
    // Any stick deflection sets the steering directly and overrides buttons and keys. At exactly 0
    // the digital branch takes over and eases on from the last stick value.
    if (pad != 0) {
        steering = platform::Mathf::Clamp(pad, -1.0f, 1.0f);
    } else {
        float target = 0;
        // Left and right held together cancel out to a target of 0.
        if (Held(steerLeftButton) || AnyKey(steerLeftKeys)) target -= 1;
        if (Held(steerRightButton) || AnyKey(steerRightKeys)) target += 1;
        // Buttons and keys are all-or-nothing: ease the wheel over instead of snapping it.
        float step = steerRate * platform::Time::deltaTime();
        // With a rate of 3 and a frame of 0.02 s the step is 0.06, so going from centre to full
        // lock takes 17 frames, about a third of a second.
        steering = platform::Mathf::MoveTowards(steering, target, step);
    }

    bool gearPad = PadButton(gearPadButton);
    // The gamepad button is reported as held, so it is compared with the last frame to toggle once
    // per press.
    if (AnyKeyDown(gearKeys) || (gearPad && !gearPadWasDown_)) ToggleGear();
    gearPadWasDown_ = gearPad;

    VehiclePhysics* physics = CurrentPhysics();
    bool reverse = physics && physics->direction < 0;
    if (gearRequested) {
        // At this point throttle and brake hold only the player's input, reread at the top of
        // Update. The pedal forced below therefore cannot cancel its own request on the next
        // frame. The request also ends when the vehicle is gone or the gear already matches.
        if (!physics || reverse == requestedReverse || throttle > 0 || brake > 0) {
            gearRequested = false;
        } else if (requestedReverse) {
            brake = 1; // brakes to a stop; at a standstill the gearbox engages reverse
        } else {
            throttle = 1; // brakes a backwards roll; at a standstill the gearbox engages drive
        }
    }
    // Compared each frame, so the selector is also corrected after its OnEnable has put it back to
    // forward while the vehicle is in reverse.
    if (DefaultGear* gear = gearSelector.get(); gear && gear->showsReverse() != reverse)
        gear->ShowGear(reverse);

    WriteAxes();
    UpdateHandbrake();
}

void GeneralDriveControls::WriteAxes() {
    platform::AxisRegistry& axes = platform::AxisRegistry::Virtual();
    axes.SetAxis(throttleAxis, throttle);
    axes.SetAxis(brakeAxis, brake);
    axes.SetAxis(steeringAxis, steering);
}

void GeneralDriveControls::UpdateHandbrake() {
    VehicleOnScreenControl* control = handbrakeControl.get();
    if (!control) return;
    auto* button = control->GetComponent<platform::Selectable>();
    bool held = (button && button->isActiveAndEnabled() && button->isPressed()) ||
                AnyKey(handbrakeKeys) || PadButton(handbrakePadButton);
    // Only changes are passed on, so that a press made by code (the handbrake held while a
    // machine switches to work) is not undone by a handbrake the player is not touching.
    if (held == handbrakeHeld_) return;
    handbrakeHeld_ = held;
    if (held)
        control->SimulatePress();
    else
        control->SimulateRelease();
}

void GeneralDriveControls::OnDisable() {
    // Hidden controls must not keep driving the vehicle.
    throttle = brake = steering = 0;
    gearRequested = false;
    gearPadWasDown_ = false;
    // Update does not run while the component is disabled, so the zeros have to be written to the
    // registry here.
    WriteAxes();
    // Releases only a press that UpdateHandbrake passed on; one made by other code is left alone.
    if (handbrakeHeld_) {
        handbrakeHeld_ = false;
        if (VehicleOnScreenControl* control = handbrakeControl.get()) control->SimulateRelease();
    }
}

} // namespace Construction
