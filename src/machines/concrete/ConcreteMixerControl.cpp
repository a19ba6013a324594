/*
 * Turns the drum each frame and passes the pour button's value on to ConcreteStream::Switch. The
 * two are independent: the drum turns in Update whether or not concrete is pouring, while the
 * stream changes only when a GUI event arrives.
 */
#include "machines/concrete/ConcreteMixerControl.h"

#include "gui/GUIController.h"
#include "machines/concrete/ConcreteStream.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace Construction {

GW_REFLECT(ConcreteMixerControl) {
    t.Field("concreteFillInputTag", &ConcreteMixerControl::concreteFillInputTag);
    t.Field("spawner", &ConcreteMixerControl::spawner);
    t.Field("concreteFillParticle", &ConcreteMixerControl::concreteFillParticle);
    t.Field("tube", &ConcreteMixerControl::tube);
    t.Method("FillConcrete", &ConcreteMixerControl::FillConcrete);
}

void ConcreteMixerControl::Start() {
    if (GUIController* gui = GUIController::Find()) {
        gui->AddEventListener(concreteFillInputTag, this, &ConcreteMixerControl::FillConcrete);
        listening_ = true;
    }
}

void ConcreteMixerControl::OnDestroy() {
    // Set only when Start found a GUI, so a removal is tried only after a registration. The tag
    // must still be the one used in Start for the handler to be found.
    if (!listening_) return;
    if (GUIController* gui = GUIController::Find())
        gui->RemoveEventListener(concreteFillInputTag, this, &ConcreteMixerControl::FillConcrete);
    listening_ = false;
}

void ConcreteMixerControl::FillConcrete(float value) {
    ConcreteStream::Switch(concreteFillParticle.get(), value);
}

void ConcreteMixerControl::Update() {
    // Scaled by the frame time, so the turn rate does not depend on the frame rate: a 0.02 s frame
    // turns the drum 0.4 degrees.
    if (tube) tube->Rotate(platform::Vector3(0, 0, 1), kDrumSpeed * platform::Time::deltaTime());
}

} // namespace Construction
