#pragma once

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "profile/CarsConfig.h"
#include "profile/ContractConfig.h"

#include <string>
#include <vector>

namespace Construction {

/// The pop-up of a contract the player cannot open yet: the vehicles it needs, the missing
/// ones marked locked.
class PopupUI : public platform::Behaviour {
    GW_OBJECT(PopupUI, platform::Behaviour)
public:
    platform::Ref<platform::Template> carItemTemplate; ///< carries a CarItemPopup
    platform::Ref<platform::GameObject> itemsContainer;
    platform::Ref<CarsConfig> carsConfig;

    std::vector<platform::Ref<platform::GameObject>> carItems;

    void Show(const ContractConfig& config);
    /// Switches the pop-up off (bound to its close button).
    void Close();
    void ClearCarObjects();
    /// The picture of the first vehicle entry of that type, or empty.
    std::string GetCarSprite(CarType carType) const;
    /// The name key of the first vehicle entry of that type, or empty.
    std::string GetCarName(CarType carType) const;
};

} // namespace Construction
