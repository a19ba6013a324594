/*
 * Reflects the mission list and resolves button pictures through the vehicle list.
 */
#include "profile/MissionsConfig.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(MissionsConfig) {
    t.Field("contractId", &MissionsConfig::contractId);
    t.Field("missions", &MissionsConfig::missions);
}

const std::string& MissionsConfig::ButtonSprite(const MissionConfig& mission,
                                                const CarsConfig* cars) {
    // A found entry wins even if its sprite is empty; the result refers into cars or mission,
    // which must outlive it.
    if (cars)
        if (const CarConfig* car = cars->GetCarConfig(mission.carType)) return car->sprite;
    return mission.sprite;
}

} // namespace Construction
