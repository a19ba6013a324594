#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "profile/CarsConfig.h"

#include <vector>

namespace Construction {

/// The garage page: the vehicles the player has bought, in configuration order, rebuilt each
/// time it is shown.
class GarageGUI : public platform::Behaviour {
    GW_OBJECT(GarageGUI, platform::Behaviour)
public:
    platform::Ref<platform::Template> carItemTemplate; ///< carries a CarItem
    platform::Ref<CarsConfig> carsConfig;

    std::vector<platform::Ref<platform::GameObject>> carItems;

    void OnEnable() override;
    void OnDisable() override;
    void GenerateItems();
};

} // namespace Construction
