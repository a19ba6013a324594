/*
 * Holds the bodies of the shared controller operations, written against whichever controller
 * derives from the template. Because they live here and not in the header, a controller gets them
 * only through an explicit instantiation at the end; without one, its calls fail to link.
 */
#include "machines/excavator/ExcavatorOperations.h"

#include "machines/common/HydraulicSoundRules.h"
#include "machines/common/JointMotion.h"
#include "machines/excavator/ExcavatorController.h"
#include "machines/excavator/ExcavatorFrame.h"
#include "machines/excavator/QuarryExcavatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace Construction {

template <class Controller>
void ExcavatorOperations<Controller>::ApllyRotationTransform(float axisValue,
                                                             platform::Transform* joint, float min,
                                                             float max, float speed) {
    if (!joint) return;
    // The flag is raised but never lowered here, so a joint at rest cannot cancel the movement of
    // another in the same frame.
    if (JointMotion::Turn(axisValue, *joint, min, max, speed, platform::Time::deltaTime()))
        Self().playHydraulicSound = true;
}

template <class Controller> void ExcavatorOperations<Controller>::ApllyTrackOffset() {
    ExcavatorFrame::RunBelts(Self().leftTrack.get(), Self().rightTrack.get(), Body());
}

template <class Controller> void ExcavatorOperations<Controller>::HydraulicSound(bool enable) {
    HydraulicSoundRules::Switch(Self().hydraulicSound.get(), enable);
}

template <class Controller> platform::Rigidbody* ExcavatorOperations<Controller>::Body() const {
    // The template keyword is required because the type of Self() depends on Controller.
    return Self().template GetComponent<platform::Rigidbody>();
}

// Every excavator controller, one line each.
template class ExcavatorOperations<ExcavatorController>;
// Instantiation needs the complete controller type, hence the includes of both controller headers.
template class ExcavatorOperations<QuarryExcavatorController>;

} // namespace Construction
