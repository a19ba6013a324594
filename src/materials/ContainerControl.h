#pragma once

#include "materials/IContentReceiveListener.h"
#include "materials/UnloadingContentZone.h"
#include "materials/VisualContentStorage.h"
#include "platform/core/Behaviour.h"
#include "platform/render/ParticleSystem.h"

#include <vector>

namespace Construction {

/// A tippable container (a truck body): its own zone fills it one unit per delivery, and
/// tipped far enough over another zone it delivers its load there.
class ContainerControl : public platform::Behaviour, public IContentReceiveListener {
    GW_OBJECT(ContainerControl, platform::Behaviour)
public:
    static constexpr float ANGLE_FOR_GIVE = 60; ///< degrees of tilt beyond level that deliver

    platform::Ref<UnloadingContentZone> nearZoneForUnloading;
    platform::Ref<UnloadingContentZone> selfZone;
    platform::Ref<VisualContentStorage> contentStorage;
    bool emptyAllContent = true; ///< a delivery empties the whole load; else one unit
    platform::Ref<UnloadingContentZone> unloadingZone; ///< receiving zone on another object
    bool hideZoneByFilled = false;
    std::vector<platform::Ref<platform::ParticleSystem>> particles;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    void SetEmptyAllContentState(bool emptyAll) { emptyAllContent = emptyAll; }
    void OnContentReceive(ContentType contentType) override;
    /// The tilt in degrees, 0 to 180; a level container gives 90.
    float TiltAngle() const;
    /// Hands the load (or one unit of it) to the zone it is over; an emptied container gives
    /// nothing.
    void GiveContent();
};

} // namespace Construction
