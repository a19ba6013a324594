#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/ContractConfig.h"

#include <functional>
#include <string>

namespace Construction {

/// One contract on the contract list: its picture and title, shown locked while the player
/// has not unlocked it. A locked contract stays pressable so that it can say what opens it.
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
    ClickCallback onLockedClick; ///< run instead of onClick while locked; may be unset
    bool locked = false;         ///< set on the first frame

    void Init(const ContractConfig& contractConfig, const std::string& levelIcon,
              ClickCallback callback);
    void Start() override;
    /// Bound to the button: hands the contract to the callback (the locked one while locked).
    void Click();
};

} // namespace Construction
