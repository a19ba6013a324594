#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Debug panel with game-speed buttons; hidden outside debug builds.
class TestStuff : public platform::Behaviour {
    GW_OBJECT(TestStuff, platform::Behaviour)
public:
    void Start() override;
    void TimeSet05();
    void TimeSet1();
    void TimeSet2();
    void TimeSet4();
};

} // namespace Construction
