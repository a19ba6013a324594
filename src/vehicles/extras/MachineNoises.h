#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

namespace Construction {

class ContainerControl;
class ScoopControl;

/// The working noises of a machine, each a looping sound on the machine, heard from the
/// camera: the clatter of the tracks while a tracked machine moves, the scrape of a bucket
/// dragged through material, and the rumble of the load while the dump body turns on its
/// hinge. Which of them a machine makes follows from its parts (its body, belts, buckets and
/// tipping container), so every
/// vehicle with an engine sound carries one (EngineSound adds it when the template does not).
class MachineNoises : public platform::Behaviour {
    GW_OBJECT(MachineNoises, platform::Behaviour)
public:
    /// Left unset, each is made at start as a child of the machine playing its clip below.
    platform::Ref<platform::AudioSource> clatterSound;
    platform::Ref<platform::AudioSource> scrapeSound;
    platform::Ref<platform::AudioSource> rumbleSound;
    std::string clatterClip = "audio/clatter.wav";
    std::string scrapeClip = "audio/scrape.wav";
    std::string rumbleClip = "audio/rumble.wav";

    /// Runs on tracks; when not set, a machine with belts (children named "...Track") does.
    bool tracked = false;
    float clatterSpeed = 0.3f; ///< m/s of the body from which the tracks are heard
    /// m/s of a bucket in material from which it scrapes: its pivot's speed plus its turn
    /// rate taken at the lip, about a metre out.
    float scrapeSpeed = 0.2f;
    /// degrees per second of the tipping container on its hinge from which the load rumbles
    float rumbleTurnRate = 2;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    platform::AudioSource* MakeSource(const std::string& name, const std::string& clip,
                                      float volume);
    /// Plays or stops a loop to match `on`, leaving it alone when it already does.
    static void Hold(platform::AudioSource* source, bool on);
    bool BucketScrapes();
    bool BodyTurns();

    platform::Ref<platform::Rigidbody> body_;
    platform::Ref<ContainerControl> tipper_;
    platform::Quaternion lastTipperPose_;
    std::vector<platform::Ref<ScoopControl>> scoops_;
    struct Pose {
        platform::Vector3 position;
        platform::Quaternion rotation;
    };
    std::vector<Pose> lastScoopPoses_;
};

} // namespace Construction
