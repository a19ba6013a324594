/*
 * Spins a wheel by adding up its angle in tempV and writing that to the transform each frame while
 * isScoopActive is set. ActivateScope flips that flag, which KDMScoopTrigger also reads before it
 * lets the deformer cut.
 */
#include "materials/scoops/KDMScoopControl.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(KDMScoopControl) {
    t.Field("Scoop", &KDMScoopControl::Scoop);
    t.Field("isScoopActive", &KDMScoopControl::isScoopActive);
    t.Field("underGround", &KDMScoopControl::underGround);
    t.Field("speed", &KDMScoopControl::speed);
    t.Field("ScoopeCollider", &KDMScoopControl::ScoopeCollider);
    t.Method("ActivateScope", &KDMScoopControl::ActivateScope);
}

void KDMScoopControl::Start() {
    // The pose is read only here; Update writes from tempV afterwards, so a turn given to the
    // wheel elsewhere is overwritten while it runs.
    if (Scoop) tempV = Scoop->localEulerAngles();
}

void KDMScoopControl::Update() {
    if (!isScoopActive || !Scoop) return;
    // The angle keeps falling without wrapping: the wheel only ever turns one way.
    tempV.x -= speed * platform::Time::deltaTime();
    Scoop->SetLocalEulerAngles(tempV);
}

void KDMScoopControl::ActivateScope() {
    isScoopActive = !isScoopActive;
    // Uses the flag just flipped above, so the order of these two lines decides which way the
    // collider goes.
    if (ScoopeCollider) ScoopeCollider->SetEnabled(!isScoopActive);
}

} // namespace Construction
