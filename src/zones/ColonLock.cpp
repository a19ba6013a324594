/*
 * Records contact between a launcher leg and a tagged object by setting one slot of the
 * controller's isTouching. Other objects and a missing controller are ignored.
 */
#include "zones/ColonLock.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(ColonLock) {
    t.Field("slj900Controller", &ColonLock::slj900Controller);
    t.Field("index", &ColonLock::index);
}

void ColonLock::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject()->CompareTag("Colon")) return;
    SLJ900Controller* controller = slj900Controller.get();
    if (!controller) return;
    // The sign is tested first, because a negative index cast to size_t would become a huge slot
    // number.
    if (index < 0 || index >= static_cast<int32_t>(controller->isTouching.size())) {
        // A wrong slot in the scene data must not write outside the controller.
        platform::Log::Warning("ColonLock " + gameObject()->name + ": no contact slot " +
                               std::to_string(index));
        return;
    }
    controller->isTouching[static_cast<size_t>(index)] = true;
}

} // namespace Construction
