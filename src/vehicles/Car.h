#pragma once

#include "materials/VisualContentStorage.h"
#include "platform/core/Behaviour.h"
#include "profile/CarType.h"

namespace Construction {

/// A vehicle's root behaviour: its type and the storage its cargo is shown in.
class Car : public platform::Behaviour {
    GW_OBJECT(Car, platform::Behaviour)
public:
    CarType carType = CarType::None;
    platform::Ref<VisualContentStorage> carContentStorage; ///< cargo storage, or none

    CarType Type() const { return carType; }
    /// The vehicle's cargo storage, or null when it carries none.
    VisualContentStorage* ContentStorage() const { return carContentStorage.get(); }
};

} // namespace Construction
