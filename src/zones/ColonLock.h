#pragma once

#include "machines/girder_launcher/SLJ900Controller.h"
#include "platform/core/Behaviour.h"

#include <cstdint>

namespace Construction {

/// A trigger on a launcher leg: touching an object tagged "Colon" sets the leg's contact
/// flag in the launcher's controller. It never clears the flag.
class ColonLock : public platform::Behaviour {
    GW_OBJECT(ColonLock, platform::Behaviour)
public:
    platform::Ref<SLJ900Controller> slj900Controller;
    int32_t index = 0; ///< the controller's contact slot, 0 or 1

    void OnTriggerEnter(platform::Collider& other) override;
};

} // namespace Construction
