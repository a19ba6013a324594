#include "machines/paver/AsphaltPaverControl.h"

#include "gui/GUIController.h"
#include "machines/common/HydraulicSoundRules.h"
#include "machines/common/Manipulator.h"
#include "machines/common/TrackAnimation.h"
#include "machines/concrete/ArmSwing.h"
#include "machines/paver/PlacerMech.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <cmath>

namespace Construction {

namespace {

// The paver's belts are built like the bulldozer's: they run along the texture's x axis, the
// offset growing forward.
constexpr TrackAnimation::Layout kPaverBelts{true, 1, 1};

} // namespace

GW_REFLECT(AsphaltPaverControl) {
    t.Field("workArm", &AsphaltPaverControl::workArm);
    t.Field("armEventTag", &AsphaltPaverControl::armEventTag);
    t.Field("asphaltTemplate", &AsphaltPaverControl::asphaltTemplate);
    t.Field("asphaltPlacer", &AsphaltPaverControl::asphaltPlacer);
    t.Field("hydraulicSound", &AsphaltPaverControl::hydraulicSound);
    t.Field("trackMaterials", &AsphaltPaverControl::trackMaterials);
    t.Method("ArmChangeState", &AsphaltPaverControl::ArmChangeState);
}

void AsphaltPaverControl::Start() {
    carControl = GetComponent<VehiclePhysics>();
    if (GUIController* gui = GUIController::Find()) {
        gui->AddEventListener(armEventTag, this, &AsphaltPaverControl::ArmChangeState);
        listening_ = true;
    }
}

void AsphaltPaverControl::OnDestroy() {
    if (!listening_) return;
    if (GUIController* gui = GUIController::Find())
        gui->RemoveEventListener(armEventTag, this, &AsphaltPaverControl::ArmChangeState);
    listening_ = false;
}

void AsphaltPaverControl::ArmChangeState(float value) { armState = Manipulator::StateFor(value); }

void AsphaltPaverControl::Update() {
    const float dt = platform::Time::deltaTime();
    // The lever's down lowers the screed towards its stop at ARM_MAX_ANGLE.
    float rate = 0;
    if (armState == ManipulatorState::Down) rate = SPEED_ARM_ROTATE;
    if (armState == ManipulatorState::Up) rate = -SPEED_ARM_ROTATE;
    if (rate != 0 &&
        ArmSwing::Step(rate, workArm.get(), ARM_MIN_ANGLE, ARM_MAX_ANGLE, currentArmRotate, dt))
        playHydraulicSound = true;

    // Starting and stopping at different distances from the stop keeps an arm resting near
    // it from switching every frame.
    const float offStop = std::fabs(currentArmRotate - ARM_MAX_ANGLE);
    if (isAsphaltPlace && offStop > kStopLayingBeyond) {
        isAsphaltPlace = false;
        StopLaying();
        platform::Log::Info("isAsphaltPlace = false");
    } else if (!isAsphaltPlace && offStop < kStartLayingWithin) {
        isAsphaltPlace = true;
        StartLaying();
        platform::Log::Info("isAsphaltPlace = true");
    }

    // The strip reaches back to where laying began, in a straight line.
    if (platform::GameObject* strip = currentAsphalt.get()) {
        platform::Vector3 scale = strip->transform()->localScale();
        scale.z = platform::Vector3::Distance(transform()->position(), startAsphaltPos) /
                  kStripUnitLength;
        strip->transform()->SetLocalScale(scale);
    }

    HydraulicSoundRules::ApplyLevel(hydraulicSound.get(), playHydraulicSound);

    // The belts, driven by the same sticks as the paver's tracks.
    platform::MeshRenderer* left = trackMaterials.size() > 0 ? trackMaterials[0].get() : nullptr;
    platform::MeshRenderer* right = trackMaterials.size() > 1 ? trackMaterials[1].get() : nullptr;
    if (left || right) {
        const VehiclePhysics* drive = carControl.get();
        TrackAnimation::Apply(left, right, kPaverBelts, GetComponent<platform::Rigidbody>(),
                              drive ? drive->excavatorVerticalAxis : "AsphaltPaverMovingVertical",
                              drive ? drive->excavatorHorizontalAxis
                                    : "AsphaltPaverMovingHorizontal");
    }
}

void AsphaltPaverControl::StartLaying() {
    if (carControl) carControl->excavatorRotateDisable = true;
    if (const platform::GameObject* source = asphaltTemplate.get()) {
        // Posed as the template stands on the paver, then left in the world where it is.
        platform::GameObject* strip = platform::Instantiate(*source, transform());
        strip->transform()->SetParent(nullptr, true);
        strip->SetActive(true);
        currentAsphalt = strip;
    }
    startAsphaltPos = transform()->position();
    if (PlacerMech* placer = asphaltPlacer.get()) placer->IsPlacing = true;
}

void AsphaltPaverControl::StopLaying() {
    currentAsphalt.Reset();
    if (carControl) carControl->excavatorRotateDisable = false;
    if (PlacerMech* placer = asphaltPlacer.get()) placer->IsPlacing = false;
}

} // namespace Construction
