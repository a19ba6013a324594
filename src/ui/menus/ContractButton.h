#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/ContractConfig.h"

#include <functional>
#include <string>

namespace Construction {

/// One contract on the contract list: its picture and title, shown locked (and not
/// pressable) while the player has not unlocked it.
class ContractButton : public platform::Behaviour {
    GW_OBJECT(ContractButton, platform::Behaviour)
public:
    using ClickCallback = std::function<void(const ContractConfig&)>;

    platform::Ref<platform::Image> lockImage;
    platform::Ref<platform::Image> contractImage;
    platform::Ref<platform::Button> contractButton;
    platform::Ref<platform::Text> caption;

    ContractConfig config;
    std::string contractIcon; ///< content path of the picture
    ClickCallback onClick;

    void Init(const ContractConfig& contractConfig, const std::string& levelIcon,
              ClickCallback callback);
    void Start() override;
    /// Bound to the button: hands the contract to the callback.
    void Click();
};

} // namespace Construction
