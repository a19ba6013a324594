#include "materials/ContainerControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace Construction {

GW_REFLECT(ContainerControl) {
    t.Field("emptyAllContent", &ContainerControl::emptyAllContent);
    t.Field("unloadingZone", &ContainerControl::unloadingZone);
    t.Field("hideZoneByFilled", &ContainerControl::hideZoneByFilled);
    t.Field("particles", &ContainerControl::particles);
    t.Method("GiveContent", &ContainerControl::GiveContent);
}

void ContainerControl::Awake() {
    selfZone = unloadingZone ? unloadingZone.get() : GetComponent<UnloadingContentZone>();
    if (selfZone) selfZone->AddReceiveListener(this);
    contentStorage = GetComponent<VisualContentStorage>();
}

void ContainerControl::OnDestroy() {
    if (selfZone) selfZone->RemoveReceiveListener(this);
}

void ContainerControl::OnContentReceive(ContentType contentType) {
    if (!contentStorage) return;
    if (!contentStorage->CurrentContent()) contentStorage->Init(contentType, 0);
    contentStorage->AddContent();
}

void ContainerControl::OnTriggerEnter(platform::Collider& other) {
    if (auto* zone = other.gameObject()->GetComponent<UnloadingContentZone>())
        nearZoneForUnloading = zone;
}

void ContainerControl::OnTriggerExit(platform::Collider& other) {
    auto* zone = other.gameObject()->GetComponent<UnloadingContentZone>();
    if (zone && zone == nearZoneForUnloading.get()) nearZoneForUnloading.Reset();
}

float ContainerControl::TiltAngle() const {
    const platform::Vector3 across =
        platform::Vector3::Cross(transform()->right(), platform::Vector3(0, 1, 0));
    const platform::Vector3 up = transform()->up();
    const float lengths = across.magnitude() * up.magnitude();
    if (lengths <= 1e-6f) return 90; // the right axis points straight up or down
    const float cosine = std::clamp(platform::Vector3::Dot(across, up) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / 3.14159265358979f;
}

void ContainerControl::Update() {
    if (!nearZoneForUnloading || !contentStorage) return;
    const Content* content = contentStorage->CurrentContent();
    if (!content || !content->HasUnitToGive()) return;
    // A thousandth of a degree of slack, so that a tilt of exactly the threshold, which the
    // rotation's rounding may put a hair above it, does not deliver.
    if (TiltAngle() - 90 > ANGLE_FOR_GIVE + 1e-3f) GiveContent();
}

void ContainerControl::GiveContent() {
    Content* content = contentStorage ? contentStorage->CurrentContent() : nullptr;
    // A container delivering one unit at a time keeps its emptied visual: with nothing left
    // in it there is nothing to deliver, and taking a unit anyway would drive the count below
    // zero, where the next real loads would not show.
    if (content && !content->HasUnitToGive()) return;
    if (nearZoneForUnloading && content) {
        const ContentType type = content->Type();
        if (emptyAllContent) {
            for (int32_t i = 0, n = content->Count(); i < n; ++i)
                if (nearZoneForUnloading) nearZoneForUnloading->ReceiveContent(type);
        } else {
            nearZoneForUnloading->ReceiveContent(type);
        }
    }
    if (contentStorage) {
        if (emptyAllContent) {
            contentStorage->Clear();
        } else {
            contentStorage->RemoveContent();
            nearZoneForUnloading.Reset();
        }
    }
    for (auto& effect : particles)
        if (effect) effect->Play();
}

} // namespace Construction
