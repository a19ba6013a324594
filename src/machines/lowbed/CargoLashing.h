#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace Construction {

/// The chains that hold a machine carried on a low-bed's deck. While they hold, every physics
/// step pulls two points of the load (before and behind its middle) back towards where they
/// were lashed, in the plane of the deck, with a stiff damped spring; the low-bed takes the
/// opposite pull. The chains are rated for a share of the load's weight, lower across the deck
/// than along it (the load's whole pull within the rating, each point's within twice its
/// half): a pull beyond the rating (a bend taken too fast, a hard knock, the low-bed
/// tipping) snaps them, and from then on the load rides free on the deck: it slides and may
/// fall off, which the load's watcher reports. Gentle driving and a full brake keep it lashed.
/// The lashing takes hold at the first physics step that finds the load active and forgets
/// it when the load goes inactive.
class CargoLashing : public platform::Behaviour {
    GW_OBJECT(CargoLashing, platform::Behaviour)
public:
    static constexpr float kGravity = 9.81f; ///< m/s²

    platform::Ref<platform::Rigidbody> load; ///< the lashed part, a free body on the deck
    float pointSpacing = 1.8f;               ///< m from the load's middle to each lashing point
    float stiffness = 200;                   ///< 1/s², pull per kg of load per metre off
    float damping = 20;                      ///< 1/s, pull per kg of load per m/s of slip
    float sidewaysRating = 0.35f;            ///< the pull across the deck held, in g
    /// The pull along the deck held, in g: the chains with the deck's grip hold a full brake.
    float lengthwiseRating = 1.0f;

    bool lashed = false;  ///< holding the load now
    bool snapped = false; ///< the chains broke; they stay broken for this low-bed

    /// Whether a pull (m/s² per kg of load, in the deck's frame: x across, z along) is within
    /// the chains' rating; the vertical part is left to the deck.
    bool Holds(const platform::Vector3& deckPull) const;

    void FixedUpdate() override;

private:
    platform::Vector3 restLocal_[2]; ///< the lashing points, in the low-bed's frame
};

} // namespace Construction
