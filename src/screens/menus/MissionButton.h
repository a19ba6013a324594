#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace Construction {

/// One mission on a contract's mission list: "Mission N" with its picture, locked beyond the
/// contract's last unlocked mission. A locked mission stays pressable so that it can say what
/// opens it.
class MissionButton : public platform::Behaviour {
    GW_OBJECT(MissionButton, platform::Behaviour)
public:
    platform::Ref<platform::Image> lockImage;
    platform::Ref<platform::Image> missionImage;
    platform::Ref<platform::Button> missionButton;
    platform::Ref<platform::Text> caption;

    int index = -1;          ///< 0-based mission index
    int contractId = -1;     ///< the contract the mission belongs to
    std::string missionIcon; ///< content path of the picture
    std::function<void(int)> onClick;
    std::function<void(int)> onLockedClick; ///< run instead of onClick while locked; may be unset
    bool locked = false;                    ///< set on the first frame

    void Init(int contract, int missionIndex, const std::string& levelIcon,
              std::function<void(int)> callback);
    void Start() override;
    /// Bound to the button: hands the mission index to the callback.
    void Click();
};

} // namespace Construction
