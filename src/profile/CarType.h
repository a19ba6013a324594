#pragma once

#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>
#include <string>

namespace Construction {

/// The vehicles of the game. Wherever a vehicle is named by a string (the profile file,
/// lookups) the string is the member name, for example "Truck".
GW_ENUM(CarType,
        None = 0, ///< a mission without a vehicle
        Bulldozer = 1, Excavator = 2, Truck = 3, CraneTower = 4, ConcreteMixer = 5, PileDriver = 6,
        ConcretePump = 7, Trailer = 8, CraneAuto = 9, Kamaz = 10, AsphaltPower = 11, Roller = 12,
        LoaderL550 = 13, SLJ900 = 14, CraneAutoWithSphere = 15, DrillCar = 16, ChargeCar = 17,
        KruppDiggingMachine = 18, ExcavatorQuarry = 19, DozerBig = 20, Belaz = 21,
        BoringMachine = 22)

/// The member name of a vehicle type ("Truck"), as the profile and the lookups use it.
inline std::string CarTypeName(CarType type) { return platform::EnumToString(type); }

} // namespace Construction
