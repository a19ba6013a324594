#include "materials/scoops/ScoopControl.h"

#include "ground/TerrainDeformer.h"
#include "gui/ScreenInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(ScoopControl) {
    t.Field("nearContent", &ScoopControl::nearContent);
    t.Field("nearZone", &ScoopControl::nearZone);
    t.Field("contentStorage", &ScoopControl::contentStorage);
}

void ScoopControl::Awake() {
    contentStorage = GetComponent<VisualContentStorage>();
    if (!contentStorage)
        platform::Log::Error(GetName() + ": " + GetType().name +
                             " needs a VisualContentStorage on its object; it will not scoop");
}

Content* ScoopControl::CurrentContent() const {
    return contentStorage ? contentStorage->CurrentContent() : nullptr;
}

void ScoopControl::Update() {
    // Without a storage the bucket can hold nothing, and taking material it cannot hold would
    // only destroy it.
    if (!contentStorage) return;
    // Neither touching material nor loaded: the subclass's movement state stands still, so a
    // movement made in the air does not count once the bucket reaches a heap.
    if (!nearContent && !CurrentContent()) return;
    if (CheckForReceiveContent() && !CurrentContent()) {
        if (Content* source = nearContent.get()) ReceiveContent(*source);
        return;
    }
    if (CheckForGiveContent() && CurrentContent()) GiveContent();
}

void ScoopControl::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject* object = other.gameObject();
    if (auto* content = object->GetComponent<Content>()) {
        // The latest contact comes last; a material touched again moves to the end.
        int contacts = 0;
        for (auto it = touching_.begin(); it != touching_.end(); ++it)
            if (it->content.get() == content) {
                contacts = it->contacts;
                touching_.erase(it);
                break;
            }
        touching_.push_back({platform::Ref<Content>(content), contacts + 1});
        UpdateNearContent();
    }
    if (auto* zone = object->GetComponent<UnloadingContentZone>()) SetNearZone(zone);
}

void ScoopControl::OnDisable() { SetNearZone(nullptr); }

void ScoopControl::SetNearZone(UnloadingContentZone* zone) {
    UnloadingContentZone* previous = nearZone.get();
    if (previous == zone) return;
    if (previous) previous->SetToolOver(false);
    nearZone = zone;
    if (zone) zone->SetToolOver(true);
}

void ScoopControl::OnTriggerExit(platform::Collider& other) { Leave(*other.gameObject()); }

void ScoopControl::UpdateNearContent() {
    // Materials destroyed while touched drop out of the list.
    std::erase_if(touching_, [](const Touch& touch) { return !touch.content; });
    if (touching_.empty())
        nearContent.Reset();
    else
        nearContent = touching_.back().content.get();
}

void ScoopControl::Forget(Content& content) {
    std::erase_if(touching_, [&](const Touch& touch) { return touch.content.get() == &content; });
    UpdateNearContent();
}

void ScoopControl::Leave(platform::GameObject& object) {
    if (auto* content = object.GetComponent<Content>()) {
        for (auto it = touching_.begin(); it != touching_.end(); ++it)
            if (it->content.get() == content) {
                if (--it->contacts <= 0) touching_.erase(it);
                break;
            }
        UpdateNearContent();
    }
    auto* zone = object.GetComponent<UnloadingContentZone>();
    if (zone && zone == nearZone.get()) SetNearZone(nullptr);
}

void ScoopControl::ReceiveContent(Content& source) {
    if (!contentStorage) return;
    // A heap that has run out (an emptied heap keeps its object and collider, and a building
    // site's heap starts at zero) has no unit to give: taking one anyway would make material
    // out of nothing and drive its count below zero.
    if (!source.HasUnitToGive()) return;
    contentStorage->Init(source.Type(), 0);
    if (Content* current = contentStorage->CurrentContent()) {
        current->Receive();
        OnReceive();
    }
    // Taken also when the bucket has no visual for this material: the unit is then lost.
    source.Consume();
    if (source.IsTerrain())
        if (TerrainDeformer* deformer = TerrainDeformer::Instance.get())
            deformer->DestroyTerrain(transform()->position(), CRATER_SIZE, true);
    if (source.IsConsumed()) Forget(source);
}

void ScoopControl::GiveContent() {
    Content* current = CurrentContent();
    if (!current) return;
    if (!nearZone) {
        // Emptied where nothing takes the load: it stays in the bucket, and the player is
        // told where it has to go rather than left guessing why nothing counted.
        if (ScreenInfo* info = ScreenInfo::Find())
            info->ShowHint(ScreenInfo::DUMP_OUTSIDE_HINT_KEY);
        return;
    }
    nearZone->ReceiveContent(current->Type());
    OnEmpty();
    // A listener of the zone may have taken the storage away meanwhile.
    if (contentStorage) contentStorage->Clear();
}

float ScoopControl::BucketAngle(const platform::Vector3& axis) const {
    const platform::Vector3 across = platform::Vector3::Cross(axis, platform::Vector3(0, 1, 0));
    return platform::Vector3::Angle(across, transform()->up());
}

bool ScoopControl::OpenedForDumping(ScoopState& state, float downedAngle) const {
    // The state goes back also when there is no zone to take the load: the bucket keeps it
    // until a whole new cycle is made over a zone.
    if (state == ScoopState::Filled && BucketAngle(transform()->forward()) < downedAngle) {
        state = ScoopState::Initialed;
        return true;
    }
    return false;
}

} // namespace Construction
