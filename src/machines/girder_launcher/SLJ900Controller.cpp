#include "machines/girder_launcher/SLJ900Controller.h"

#include "gui/GUIController.h"
#include "machines/common/HydraulicSoundRules.h"
#include "machines/common/Manipulator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "vehicles/physics/VehiclePhysics.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(SLJ900Controller) {
    t.Field("binderFirst", &SLJ900Controller::binderFirst);
    t.Field("binderSecond", &SLJ900Controller::binderSecond);
    t.Field("spanElevator", &SLJ900Controller::spanElevator);
    t.Field("hydraulicSound", &SLJ900Controller::hydraulicSound);
    t.Field("rotationSpeed", &SLJ900Controller::rotationSpeed);
    t.Field("translationSpeed", &SLJ900Controller::translationSpeed);
    t.Field("MoveChasisEvent", &SLJ900Controller::MoveChasisEvent);
    t.Field("BinderFirstEvent", &SLJ900Controller::BinderFirstEvent);
    t.Field("BinderSecondEvent", &SLJ900Controller::BinderSecondEvent);
    t.Field("SpanElevatorEvent", &SLJ900Controller::SpanElevatorEvent);
    t.Method("BinderChasisChangeState", &SLJ900Controller::BinderChasisChangeState);
    t.Method("BinderFirstChangeState", &SLJ900Controller::BinderFirstChangeState);
    t.Method("BinderSecondChangeState", &SLJ900Controller::BinderSecondChangeState);
    t.Method("SpanElevatorChangeState", &SLJ900Controller::SpanElevatorChangeState);
    t.Method("ResetTouching", &SLJ900Controller::ResetTouching);
}

void SLJ900Controller::Start() {
    if (GUIController* gui = GUIController::Find()) {
        gui->AddEventListener(MoveChasisEvent, this, &SLJ900Controller::BinderChasisChangeState);
        gui->AddEventListener(BinderFirstEvent, this, &SLJ900Controller::BinderFirstChangeState);
        gui->AddEventListener(BinderSecondEvent, this, &SLJ900Controller::BinderSecondChangeState);
        gui->AddEventListener(SpanElevatorEvent, this, &SLJ900Controller::SpanElevatorChangeState);
        listening_ = true;
    }
    rb_ = GetComponent<platform::Rigidbody>();
    isTouching = {};
    // The launcher only drives straight along its row of columns.
    if (auto* drive = GetComponent<VehiclePhysics>()) drive->excavatorRotateDisable = true;
}

void SLJ900Controller::OnDestroy() {
    if (listening_) {
        if (GUIController* gui = GUIController::Find()) {
            gui->RemoveEventListener(MoveChasisEvent, this,
                                     &SLJ900Controller::BinderChasisChangeState);
            gui->RemoveEventListener(BinderFirstEvent, this,
                                     &SLJ900Controller::BinderFirstChangeState);
            gui->RemoveEventListener(BinderSecondEvent, this,
                                     &SLJ900Controller::BinderSecondChangeState);
            gui->RemoveEventListener(SpanElevatorEvent, this,
                                     &SLJ900Controller::SpanElevatorChangeState);
        }
        listening_ = false;
    }
    // A holding first binder stands apart from the launcher on its column; it goes with the
    // launcher instead of staying behind in the scene.
    if (platform::Transform* binder = binderFirst.get(); binder && !binder->IsChildOf(transform()))
        platform::Destroy(binder->gameObject());
}

void SLJ900Controller::BinderChasisChangeState(float value) {
    binderChasisManipulatorState = Manipulator::StateFor(value);
}

void SLJ900Controller::BinderFirstChangeState(float value) {
    binderFirstManipulatorState = Manipulator::StateFor(value);
}

void SLJ900Controller::BinderSecondChangeState(float value) {
    binderSecondManipulatorState = Manipulator::StateFor(value);
}

void SLJ900Controller::SpanElevatorChangeState(float value) {
    spanElevatorState = Manipulator::StateFor(value);
}

void SLJ900Controller::FixedUpdate() {
    if (settleSteps_ <= 0 || !rb_) return;
    --settleSteps_;
    // Whatever the inherited velocity carried it along its heading is taken back.
    const platform::Vector3 forward = transform()->forward();
    const float drift = platform::Vector3::Dot(transform()->position() - releasedAt_, forward);
    if (drift != 0) transform()->SetPosition(transform()->position() - forward * drift);
    rb_->SetVelocity(platform::Vector3());
    rb_->SetAngularVelocity(platform::Vector3());
}

void SLJ900Controller::Update() {
    const float dt = platform::Time::deltaTime();
    platform::Transform* first = binderFirst.get();
    platform::Transform* second = binderSecond.get();
    platform::Transform* span = spanElevator.get();

    // 1. Chassis. The spread of the binders is measured along the launcher's own forward
    // direction, so the limits hold whichever way the row of columns runs.
    if (first && second && isTranslateAvailable) {
        const float spread =
            platform::Vector3::Dot(second->position() - first->position(), transform()->forward());
        if (binderChasisManipulatorState == ManipulatorState::Up && spread <= kChassisMax) {
            MoveChasis(translationSpeed * dt);
            playHydraulicSound_ = true;
        } else if (binderChasisManipulatorState == ManipulatorState::Down &&
                   spread >= kChassisMin) {
            MoveChasis(-translationSpeed * dt);
            playHydraulicSound_ = true;
        }
    }
    // 2, 3. Binders: `Up` turns towards negative x, `Down` towards positive.
    if (first && binderFirstManipulatorState != ManipulatorState::Zero)
        ApplyXRotation(first, -Manipulator::Step(binderFirstManipulatorState, rotationSpeed, dt),
                       -0.7f, 0);
    if (second && binderSecondManipulatorState != ManipulatorState::Zero)
        ApplyXRotation(second, -Manipulator::Step(binderSecondManipulatorState, rotationSpeed, dt),
                       0, 0.6f);
    // 4. Span elevator, measured from the launcher's origin.
    if (span && isBridgeTranslateAvailable) {
        const float height = span->position().y - transform()->position().y;
        if (spanElevatorState == ManipulatorState::Up && height <= kSpanMax) {
            ChangeYPosition(span, translationSpeed * dt);
            playHydraulicSound_ = true;
        } else if (spanElevatorState == ManipulatorState::Down && height >= kSpanMin) {
            ChangeYPosition(span, -translationSpeed * dt);
            playHydraulicSound_ = true;
        }
    }
    UpdateLocks();
    HydraulicSoundRules::ApplyLevel(hydraulicSound.get(), playHydraulicSound_);
}

void SLJ900Controller::UpdateLocks() {
    // Column contact and release, for the log: each binder's change of hold once.
    for (size_t i = 0; i < isTouching.size(); ++i) {
        if (isTouching[i] == loggedHold_[i]) continue;
        loggedHold_[i] = isTouching[i];
        platform::Log::Info("SLJ900: binder " + std::to_string(i + 1) +
                            (isTouching[i] ? " holds a column" : " let go"));
    }
    platform::Transform* first = binderFirst.get();
    platform::Transform* second = binderSecond.get();
    // 5. The span moves only while both binders hold.
    isBridgeTranslateAvailable = isTouching[0] && isTouching[1];
    // 6. A holding first binder anchors the launcher and stands on its column while the
    // chassis slides past it. A binder lifted this frame keeps the anchor until the next.
    if (isTouching[0]) {
        if (first &&
            (first->localRotation().x < -kReleaseTurn || first->localRotation().x > kReleaseTurn))
            isTouching[0] = false;
        if (rb_) rb_->SetIsKinematic(true);
        if (first) first->SetParent(nullptr, true);
        isTranslateAvailable = !isTouching[1];
    } else {
        if (rb_ && rb_->isKinematic) {
            rb_->SetIsKinematic(false);
            settleSteps_ = 2; // the switch itself takes effect in the next physics step
            releasedAt_ = transform()->position();
        }
        if (first) first->SetParent(transform(), true);
        isTranslateAvailable = false;
    }
    // 7. The second binder lets go of its column in the same way.
    if (isTouching[1] && second &&
        (second->localRotation().x < -kReleaseTurn || second->localRotation().x > kReleaseTurn))
        isTouching[1] = false;
}

void SLJ900Controller::MoveChasis(float distance) {
    transform()->SetPosition(transform()->position() + transform()->forward() * distance);
}

void SLJ900Controller::ApplyXRotation(platform::Transform* binder, float speed, float low,
                                      float high) {
    if (!binder) return;
    const platform::Quaternion current = binder->localRotation();
    const float x = std::clamp(current.x + kTuningFrame * speed, low, high);
    if (x == current.x) return; // held at its limit
    binder->SetLocalRotation(platform::Quaternion(x, 0, 0, current.w));
    playHydraulicSound_ = true;
}

void SLJ900Controller::ChangeYPosition(platform::Transform* part, float movement) {
    if (!part) return;
    part->SetPosition(part->position() + platform::Vector3(0, kTuningFrame * movement, 0));
}

} // namespace Construction
