#include "machines/lowbed/CargoLashing.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace Construction {

GW_REFLECT(CargoLashing) {
    t.Field("load", &CargoLashing::load);
    t.Field("pointSpacing", &CargoLashing::pointSpacing);
    t.Field("stiffness", &CargoLashing::stiffness);
    t.Field("damping", &CargoLashing::damping);
    t.Field("sidewaysRating", &CargoLashing::sidewaysRating);
    t.Field("lengthwiseRating", &CargoLashing::lengthwiseRating);
}

bool CargoLashing::Holds(const platform::Vector3& deckPull) const {
    // An ellipse of the two ratings: a pull partly across and partly along the deck is held
    // while its two shares together stay within it.
    const float across = deckPull.x / (std::max(sidewaysRating, 0.01f) * kGravity);
    const float along = deckPull.z / (std::max(lengthwiseRating, 0.01f) * kGravity);
    return across * across + along * along <= 1;
}

void CargoLashing::FixedUpdate() {
    platform::Rigidbody* cargo = load.get();
    auto* deck = GetComponent<platform::Rigidbody>();
    if (!cargo || !deck || !cargo->gameObject()->activeInHierarchy()) {
        lashed = false;
        return;
    }
    if (snapped) return;
    platform::Transform* frame = transform();
    platform::Transform* body = cargo->transform();
    if (!lashed) {
        for (int i = 0; i < 2; ++i) {
            const platform::Vector3 point =
                body->TransformPoint({0, 0, i == 0 ? pointSpacing : -pointSpacing});
            restLocal_[i] = frame->InverseTransformPoint(point);
        }
        lashed = true;
        return;
    }
    const float share = cargo->mass / 2;
    platform::Vector3 pulls[2], points[2];
    platform::Vector3 total;
    for (int i = 0; i < 2; ++i) {
        points[i] = body->TransformPoint({0, 0, i == 0 ? pointSpacing : -pointSpacing});
        const platform::Vector3 off = frame->TransformPoint(restLocal_[i]) - points[i];
        const platform::Vector3 slip =
            deck->GetPointVelocity(points[i]) - cargo->GetPointVelocity(points[i]);
        platform::Vector3 pull = frame->InverseTransformDirection(off * stiffness + slip * damping);
        pull.y = 0; // the deck carries the load's weight; the chains only keep it in place
        pulls[i] = pull;
        total = total + pull;
    }
    // The chains together hold the load's whole pull; one point's share may run higher while
    // the load is turned with the deck (its two points pulled opposite ways), up to twice.
    if (!Holds(total * 0.5f) || !Holds(pulls[0] * 0.5f) || !Holds(pulls[1] * 0.5f)) {
        snapped = true;
        lashed = false;
        platform::Log::Info("The lashing of " + cargo->gameObject()->name + " snapped (" +
                            std::to_string(total.magnitude() / 2 / kGravity) + " g)");
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const platform::Vector3 force = frame->TransformDirection(pulls[i]) * share;
        cargo->AddForceAtPosition(force, points[i]);
        deck->AddForceAtPosition(force * -1.0f, points[i]);
    }
}

} // namespace Construction
