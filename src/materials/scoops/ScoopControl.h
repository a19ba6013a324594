#pragma once

#include "materials/Content.h"
#include "materials/UnloadingContentZone.h"
#include "materials/VisualContentStorage.h"
#include "materials/scoops/ScoopState.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace Construction {

/// The bucket of a digging or loading machine. While its trigger volume touches material (a
/// `Content`) it takes one unit when the subclass recognises a scooping movement; loaded and
/// over an `UnloadingContentZone` it delivers that unit when the subclass recognises a dumping
/// movement. A bucket holds at most one unit.
class ScoopControl : public platform::Behaviour {
    GW_OBJECT(ScoopControl, platform::Behaviour)
public:
    /// The material whose contact began most recently and has not ended: leaving it hands
    /// over to the one touched before, if that contact still lasts (a bucket in a heap that
    /// brushes the ground keeps the heap when it lifts off the ground).
    platform::Ref<Content> nearContent;
    platform::Ref<UnloadingContentZone> nearZone;       ///< latest zone touched and not yet left
    platform::Ref<VisualContentStorage> contentStorage; ///< on the scoop's own object

    /// Whether this frame's orientation counts as a scooping movement (may advance state).
    virtual bool CheckForReceiveContent() { return false; }
    /// Whether this frame's orientation counts as a dumping movement (may advance state).
    virtual bool CheckForGiveContent() { return false; }
    /// Reaction to a pick-up.
    virtual void OnReceive() {}
    /// Reaction to a delivery.
    virtual void OnEmpty() {}

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    /// A bucket switched off or removed is no longer over its zone.
    void OnDisable() override;

    /// Crater dug into the terrain per unit taken from it.
    static constexpr float CRATER_SIZE = 10; ///< metres

protected:
    /// Takes one unit from `source` into the storage.
    void ReceiveContent(Content& source);
    /// Delivers the bucket's unit to `nearZone`, if there is one.
    void GiveContent();
    /// Degrees (0 to 180) between the horizontal perpendicular to one of the bucket's axes,
    /// cross(axis, world up), and the bucket's up: 90 when the bucket is level, less or more as
    /// it is turned about that axis one way or the other.
    float BucketAngle(const platform::Vector3& axis) const;
    /// The dumping rule of buckets that turn about their forward axis: a `Filled` bucket turned
    /// below `downedAngle` goes back to `Initialed`, and that frame counts as a dumping movement.
    bool OpenedForDumping(ScoopState& state, float downedAngle) const;

private:
    /// Makes `zone` the zone the bucket is over, telling the old and the new one.
    void SetNearZone(UnloadingContentZone* zone);
    /// Ends one contact with whatever the object carries that the scoop keeps as near.
    void Leave(platform::GameObject& object);
    /// Forgets a material altogether (all its contacts), as when it is used up.
    void Forget(Content& content);
    /// Sets `nearContent` to the latest material still touched.
    void UpdateNearContent();

    /// Materials touched now, oldest contact first, each with its number of touching colliders.
    struct Touch {
        platform::Ref<Content> content;
        int contacts = 0;
    };
    std::vector<Touch> touching_;
    Content* CurrentContent() const;
};

} // namespace Construction
