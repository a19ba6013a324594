/*
 * Decides each frame which of three looping noises a machine makes and starts or stops them to
 * match. `Start` looks through the machine's parts, records the first poses of its buckets and
 * tipping container, and makes the sources that are needed but not set. `Update` compares the
 * present poses with the stored ones to get speeds, and passes each verdict to `Hold`. A noise
 * whose source is absent is skipped.
 */
#include "vehicles/extras/MachineNoises.h"

#include "materials/ContainerControl.h"
#include "materials/scoops/ScoopControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <string_view>

namespace Construction {

GW_REFLECT(MachineNoises) {
    t.Field("clatterSound", &MachineNoises::clatterSound);
    t.Field("scrapeSound", &MachineNoises::scrapeSound);
    t.Field("rumbleSound", &MachineNoises::rumbleSound);
    t.Field("clatterClip", &MachineNoises::clatterClip);
    t.Field("scrapeClip", &MachineNoises::scrapeClip);
    t.Field("rumbleClip", &MachineNoises::rumbleClip);
    t.Field("tracked", &MachineNoises::tracked);
    t.Field("clatterSpeed", &MachineNoises::clatterSpeed);
    t.Field("scrapeSpeed", &MachineNoises::scrapeSpeed);
    t.Field("rumbleTurnRate", &MachineNoises::rumbleTurnRate);
}

namespace {

// Searches the children depth first for a name that ends in "Track". The given node's own name is
// not tested, and a child named just "Track" does not count, since something must precede the
// suffix.
bool HasBelts(const platform::Transform& node) {
    for (int i = 0; i < node.childCount(); ++i) {
        const platform::Transform* child = node.GetChild(i);
        std::string_view name = child->gameObject()->name;
        if (name.size() > 5 && name.substr(name.size() - 5) == "Track") return true;
        if (HasBelts(*child)) return true;
    }
    return false;
}

} // namespace

platform::AudioSource* MachineNoises::MakeSource(const std::string& name, const std::string& clip,
                                                 float volume) {
    // Made inactive so that the loop does not start on its own before it is set up.
    auto* object = platform::GameObject::Create(name, transform());
    object->SetActive(false);
    auto* source = object->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->volume = volume;
    source->clipPath = clip;
    source->group = platform::SoundGroup::Machine;
    // Activated last, once the source is fully set up; with `playOnAwake` off it stays silent
    // until `Hold` plays it.
    object->SetActive(true);
    return source;
}

void MachineNoises::Start() {
    body_ = GetComponent<platform::Rigidbody>();
    // A container that is not the machine itself sits on a hinged body that tips it.
    for (ContainerControl* container : GetComponentsInChildren<ContainerControl>(true))
        if (container->transform() != transform()) {
            // The first container found that is not on the machine's own transform is the one
            // watched. Its pose is stored now so that the first Update measures a real turn, not
            // one from a default rotation.
            tipper_ = container;
            lastTipperPose_ = container->transform()->localRotation();
            break;
        }
    for (ScoopControl* scoop : GetComponentsInChildren<ScoopControl>(true)) {
        // Both lists grow together: entry i of `lastScoopPoses_` belongs to entry i of `scoops_`,
        // and `BucketScrapes` relies on it.
        scoops_.emplace_back(scoop);
        lastScoopPoses_.push_back({scoop->transform()->position(), scoop->transform()->rotation()});
    }
    // Must come before the clatter source is made, which depends on the result. A `tracked`
    // already set to true skips the search.
    if (!tracked) tracked = HasBelts(*transform());
    if (tracked && !clatterSound) clatterSound = MakeSource("ClatterSound", clatterClip, 0.5f);
    if (!scoops_.empty() && !scrapeSound) scrapeSound = MakeSource("ScrapeSound", scrapeClip, 0.6f);
    if (tipper_ && !rumbleSound) rumbleSound = MakeSource("RumbleSound", rumbleClip, 0.7f);
}

void MachineNoises::Hold(platform::AudioSource* source, bool on) {
    if (!source) return;
    if (on && !source->isPlaying())
        source->Play();
    else if (!on && source->isPlaying())
        source->Stop();
}

// Goes through every bucket even after one is found scraping, because each stored pose must be
// renewed; a stale one would show up later as a burst of speed.
bool MachineNoises::BucketScrapes() {
    float dt = platform::Time::deltaTime();
    bool scrapes = false;
    for (size_t i = 0; i < scoops_.size(); ++i) {
        ScoopControl* scoop = scoops_[i].get();
        if (!scoop) continue;
        Pose now{scoop->transform()->position(), scoop->transform()->rotation()};
        Pose& last = lastScoopPoses_[i];
        constexpr float kLip = 1.0f; // m from the pivot to the cutting edge
        // World poses are compared, so driving with a still bucket counts too. With a 0.02 s
        // frame, a shift of 0.002 m and a turn of 0.2 degrees (about 0.0035 m at the lip) give
        // some 0.27 m/s, above the default 0.2.
        float moved = platform::Vector3::Distance(now.position, last.position) +
                      platform::Quaternion::Angle(now.rotation, last.rotation) *
                          platform::Mathf::Deg2Rad * kLip;
        float speed = dt > 0 ? moved / dt : 0;
        last = now;
        if (scoop->nearContent && speed >= scrapeSpeed) scrapes = true;
    }
    return scrapes;
}

bool MachineNoises::BodyTurns() {
    ContainerControl* tipper = tipper_.get();
    if (!tipper) return false;
    // The local rotation leaves out the turning of the machine as a whole, so only movement
    // relative to the container's parent counts. At the default 2 degrees per second, a 0.02 s
    // frame needs a turn of 0.04 degrees.
    platform::Quaternion now = tipper->transform()->localRotation();
    float turned = platform::Quaternion::Angle(now, lastTipperPose_);
    lastTipperPose_ = now;
    float dt = platform::Time::deltaTime();
    return dt > 0 && turned / dt >= rumbleTurnRate;
}

void MachineNoises::Update() {
    // A paused game (time scale 0) moves nothing: the noises hold their state.
    if (platform::Time::deltaTime() <= 0) return;
    // Without a rigid body the speed is 0, which keeps the clatter silent at the default
    // threshold.
    float speed = body_ ? body_->velocity().magnitude() : 0;
    if (platform::AudioSource* clatter = clatterSound.get()) {
        bool moving = tracked && speed >= clatterSpeed;
        Hold(clatter, moving);
        // Pitch climbs from 0.8 towards 1.3, reached at 4 m/s; 2 m/s gives 1.05.
        if (moving) clatter->pitch = 0.8f + 0.5f * platform::Mathf::Clamp01(speed / 4);
    }
    // The two checks run even when their source is missing, which keeps the stored poses current.
    Hold(scrapeSound.get(), BucketScrapes());
    Hold(rumbleSound.get(), BodyTurns());
}

// Update no longer runs once disabled, so loops left playing would go on. After enabling, `Hold`
// sees them stopped and can start them again.
void MachineNoises::OnDisable() {
    for (platform::AudioSource* source : {clatterSound.get(), scrapeSound.get(), rumbleSound.get()})
        if (source) source->Stop();
}

} // namespace Construction
