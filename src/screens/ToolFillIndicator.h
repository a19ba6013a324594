#pragma once

#include "materials/scoops/ScoopControl.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace Construction {

/// A small gauge on a work panel: how full the current vehicle's tool (its bucket) is. The
/// bar grows to full while the bucket holds its load and empties when the load is delivered,
/// and the label says which, so a player sees that a scoop took material before swinging it.
class ToolFillIndicator : public platform::Behaviour {
    GW_OBJECT(ToolFillIndicator, platform::Behaviour)
public:
    static constexpr float FILL_SPEED = 4; ///< bar widths per second towards the tool's fill
    static inline const std::string EMPTY_KEY = "work.tool.empty";
    static inline const std::string FULL_KEY = "work.tool.full";

    platform::Ref<platform::Image> bar;  ///< a filled image; its fill amount is the gauge
    platform::Ref<platform::Text> label; ///< says empty or full; may be empty
    platform::Ref<ScoopControl> tool;    ///< the tool shown; found on the current vehicle

    /// 0 empty to 1 full: the tool's load now (a bucket holds one unit).
    float ToolFill() const;

    void Update() override;

private:
    ScoopControl* FindTool();
    int shownFull = -1; ///< the label's state, so the text is set only on a change
};

} // namespace Construction
