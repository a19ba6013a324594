#pragma once

#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>

namespace Construction {

/// A material or cargo kind; scene data, zones and task listeners name materials by it.
GW_ENUM(ContentType, None = 0, TrashWood = 1, Ground = 2, Rails = 3, CarWTW = 4, Tube = 5, Pile = 6,
        Panel = 7, Roof = 8, Trash = 9, PileTube = 10, BridgeBeam = 11, Excavator = 12,
        BridgeRoad = 13, PileDriver = 14, CraneAuto = 15, ConcretePump = 16, Window = 17, Door = 18,
        Asphalt = 19, Bulldozer = 20, AsphaltPaver = 21, Roller = 22, BridgeArm = 23,
        HugeBridgeRoad = 24, LoadedCobblesOpenContainer = 25, OpenContainer = 26,
        ContainerSingle = 27, IronOre = 28, ContainerSingleIron = 29, RebarCage = 30)

} // namespace Construction
