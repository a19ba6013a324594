#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace Construction {

/// One needed vehicle on the contract pop-up, marked locked when the player lacks it.
class CarItemPopup : public platform::Behaviour {
    GW_OBJECT(CarItemPopup, platform::Behaviour)
public:
    platform::Ref<platform::Image> itemImage;
    platform::Ref<platform::Text> caption;
    platform::Ref<platform::Image> lockImage;

    std::string itemIcon; ///< content path of the picture
    std::string name;     ///< localisation key
    bool isLocked = false;

    void Init(const std::string& icon, const std::string& nameKey, bool locked);
    void Start() override;
};

} // namespace Construction
