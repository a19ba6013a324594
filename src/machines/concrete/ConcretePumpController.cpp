/*
 * Moves a concrete pump's boom from GUI levers and a joystick axis, and holds it back until the
 * outriggers are set. Lever events only store a state per section; Update reads these states every
 * frame and does the turning. Start sizes the per-section arrays before it subscribes the levers,
 * and OnDestroy takes the same subscriptions off again. The arms, their states, angles and
 * listener ids are matched by index, so the order of arms must not change while the pump is
 * listening.
 */
#include "machines/concrete/ConcretePumpController.h"

#include "gui/GUIController.h"
#include "machines/common/HydraulicSoundRules.h"
#include "machines/common/Manipulator.h"
#include "machines/concrete/ArmSwing.h"
#include "machines/concrete/ConcretePumpOutriggers.h"
#include "machines/concrete/ConcreteStream.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/AxisRegistry.h"
#include "vehicles/Car.h"
#include "vehicles/CarController.h"

namespace Construction {

void ArmData::Reflect(platform::TypeBuilder<ArmData>& t) {
    t.Field("arm", &ArmData::arm);
    t.Field("eventName", &ArmData::eventName);
    t.Field("minAngle", &ArmData::minAngle);
    t.Field("maxAngle", &ArmData::maxAngle);
}

GW_REFLECT(ConcretePumpController) {
    t.Field("arms", &ConcretePumpController::arms);
    t.Field("towerTransform", &ConcretePumpController::towerTransform);
    t.Field("towerRotateAxis", &ConcretePumpController::towerRotateAxis);
    t.Field("concreteSpawner", &ConcretePumpController::concreteSpawner);
    t.Field("concreteFillParticle", &ConcretePumpController::concreteFillParticle);
    t.Field("concreteFillInputTag", &ConcretePumpController::concreteFillInputTag);
    t.Field("hydraulicSound", &ConcretePumpController::hydraulicSound);
    t.Field("outriggers", &ConcretePumpController::outriggers);
    t.Method("FillConcrete", &ConcretePumpController::FillConcrete);
}

void ConcretePumpController::Awake() {
    // The vehicle's mode is set as it spawns, before the first frame: listen from the start.
    if (Car* car = GetComponent<Car>()) {
        // The callback is stored in the car, so it holds a Ref and checks it on each call instead
        // of relying on a bare pointer to the pump.
        platform::Ref<ConcretePumpController> self(this);
        car->SetChangeModeFunc([self](DrivingMode mode) {
            if (ConcretePumpController* pump = self.get()) pump->OnDrivingMode(mode);
        });
    }
}

void ConcretePumpController::OnDrivingMode(DrivingMode mode) {
    // Every mode other than WorkMode stows the legs. A pump without outriggers ignores mode
    // changes.
    if (ConcretePumpOutriggers* legs = outriggers.get())
        legs->SetDeployed(mode == DrivingMode::WorkMode);
}

bool ConcretePumpController::StandsSteady() const {
    const ConcretePumpOutriggers* legs = outriggers.get();
    return !legs || legs->IsDeployed();
}

void ConcretePumpController::Start() {
    // A pump placed in work mode without a mode change (or spawned by another owner) still
    // sets its outriggers out.
    if (CarController* cars = CarController::Find())
        if (cars->CurrentCar() == GetComponent<Car>()) OnDrivingMode(cars->GetDriveMode());
    // Sized before the GUI check, so Update has a slot for each section even when there is no GUI;
    // the tower then still answers its stick.
    states.assign(arms.size(), ManipulatorState::Zero);
    currentRotates.assign(arms.size(), 0.0f);
    GUIController* gui = GUIController::Find();
    if (!gui) return;
    armListeners_.clear();
    // The ids are stored in the order of arms, because OnDestroy pairs each id with the event name
    // at the same index. The index is captured by value, so each lever drives its own section.
    for (size_t i = 0; i < arms.size(); ++i)
        armListeners_.push_back(gui->guiEvents[arms[i].eventName].Add(
            [this, i](float value) { ArmChangeState(i, value); }));
    gui->AddEventListener(concreteFillInputTag, this, &ConcretePumpController::FillConcrete);
    listening_ = true;
}

void ConcretePumpController::OnDestroy() {
    // Neither the pour button nor a section lever may reach a pump that is gone: the lever
    // handlers hold the pump itself.
    if (!listening_) return;
    if (GUIController* gui = GUIController::Find()) {
        gui->RemoveEventListener(concreteFillInputTag, this, &ConcretePumpController::FillConcrete);
        // Bounded by both sizes, so an id without a section, or a section without an id, is left
        // alone.
        for (size_t i = 0; i < armListeners_.size() && i < arms.size(); ++i) {
            // Looked up with find, since operator[] would create an entry for an event that is
            // already gone.
            auto entry = gui->guiEvents.find(arms[i].eventName);
            if (entry == gui->guiEvents.end()) continue;
            entry->second.Remove(armListeners_[i]);
            // An entry goes only with its last subscriber. If two sections share one event, the
            // first pass leaves the entry in place and the second removes it.
            if (!entry->second.HasSubscribers()) gui->guiEvents.erase(entry);
        }
    }
    armListeners_.clear();
    listening_ = false;
}

void ConcretePumpController::FillConcrete(float value) {
    ConcreteStream::Switch(concreteFillParticle.get(), value);
}

void ConcretePumpController::ArmChangeState(size_t index, float value) {
    // The state stays until the next event, so a section keeps moving between events while its
    // lever is held.
    if (index < states.size()) states[index] = Manipulator::StateFor(value);
}

void ConcretePumpController::Update() {
    const float dt = platform::Time::deltaTime();
    // The tower's rate follows the stick.
    // Off its outriggers the boom only folds back: no turning, no unfolding.
    const bool steady = StandsSteady();
    const float turn = platform::AxisRegistry::Joystick().GetAxis(towerRotateAxis);
    // The stick's value scales the rate: at 0.5 the tower turns 10 degrees per second, or 0.2
    // degrees in a 0.02 s frame. The tower has no angle limits, unlike the sections.
    if (turn != 0 && steady) {
        if (towerTransform) {
            platform::Vector3 euler = towerTransform->localEulerAngles();
            euler.y += turn * SPEED_ROTATE * dt;
            towerTransform->SetLocalEulerAngles(euler);
        }
        playHydraulicSound = true;
    }
    for (size_t i = 0; i < arms.size() && i < states.size(); ++i) {
        float rate = 0;
        // The stored state is not cleared while the pump is unsteady, so a lever held up during
        // the set-out starts unfolding its section as soon as the last jack is down.
        if (states[i] == ManipulatorState::Up && steady) rate = SPEED_ROTATE;
        if (states[i] == ManipulatorState::Down) rate = -SPEED_ROTATE;
        // Step returns false for a section already at its limit, so holding the lever there does
        // not ask for sound. With a maximum of 60, an angle of 59.9 and a 0.4 degree step, the
        // section goes to 60.3 and the next upward step is refused.
        if (rate != 0 && ArmSwing::Step(rate, arms[i].arm.get(), arms[i].minAngle, arms[i].maxAngle,
                                        currentRotates[i], dt))
            playHydraulicSound = true;
    }
    HydraulicSoundRules::ApplyLevel(hydraulicSound.get(), playHydraulicSound);
}

} // namespace Construction
