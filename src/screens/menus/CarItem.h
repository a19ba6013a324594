#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace Construction {

/// One vehicle in the garage: its picture and name, and a lock mark on one not bought.
class CarItem : public platform::Behaviour {
    GW_OBJECT(CarItem, platform::Behaviour)
public:
    platform::Ref<platform::Image> itemImage;
    platform::Ref<platform::Text> caption;
    platform::Ref<platform::Image> lockImage; ///< may be unset

    std::string itemIcon; ///< content path of the picture
    std::string name;     ///< localisation key
    bool isLocked = false;

    void Init(const std::string& icon, const std::string& nameKey, bool locked = false);
    void Start() override;
};

} // namespace Construction
