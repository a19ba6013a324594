#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Spatial.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

// A listener at the origin with its right along +x; the range is 5 m to 100 m.
TEST(SpatialGains, LoudnessFallsWithDistanceAndPanFollowsTheSide) {
    struct Case {
        const char* what;
        Vector3 at;
        float left, right;
    };
    const Case cases[] = {
        {"at the listener", {0, 0, 0}, 1, 1},
        {"ahead, within the near range", {0, 0, 4}, 1, 1},
        {"ahead at twice the near range", {0, 0, 10}, 0.5f, 0.5f},
        {"behind at twice the near range", {0, 0, -10}, 0.5f, 0.5f},
        {"right beside, near", {3, 0, 0}, 0.3f, 1},
        {"left beside, near", {-3, 0, 0}, 1, 0.3f},
        {"right beside at twice the near range", {10, 0, 0}, 0.15f, 0.5f},
        {"at the far end of the range", {0, 0, 100}, 0, 0},
        {"beyond the range", {0, 0, 400}, 0, 0},
        {"half-way through the fade", {0, 0, 90.5f}, 0.5f * 5 / 90.5f, 0.5f * 5 / 90.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StereoGains gains = SpatialGains(c.at, {0, 0, 0}, {1, 0, 0}, 5, 100);
        EXPECT_NEAR(gains.left, c.left, 1e-4f);
        EXPECT_NEAR(gains.right, c.right, 1e-4f);
    }
}

TEST(SpatialGains, ListenerPlaceAndTurnCount) {
    // The same sound heard from a listener elsewhere, turned half-way round: its right is -x.
    StereoGains gains = SpatialGains({13, 0, 0}, {10, 0, 0}, {-1, 0, 0}, 5, 100);
    EXPECT_FLOAT_EQ(gains.left, 1);
    EXPECT_FLOAT_EQ(gains.right, 0.3f);
}

TEST(AudioSource, SpatialSourceIsHeardFromTheMainCamera) {
    TestWorld test(0.1f);
    AudioDevice::SetSilent(true);
    auto* eyes = GameObject::Create("Main Camera");
    eyes->tag = "MainCamera";
    eyes->AddComponent<Camera>();
    auto* speaker = GameObject::Create("Speaker");
    auto* source = speaker->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetClip(AudioClip::Create("hum", 800, 1, 8000));
    speaker->transform()->SetPosition({12, 0, 0}); // right of the camera, twice the near range
    source->minDistance = 6;

    VoiceMix mix = source->Mix();
    EXPECT_NEAR(mix.right, 0.5f, 1e-4f);
    EXPECT_NEAR(mix.left, 0.15f, 1e-4f);

    eyes->transform()->SetPosition({12, 0, 12}); // the camera moved: now it is behind it
    mix = source->Mix();
    EXPECT_NEAR(mix.left, 0.5f, 1e-4f);
    EXPECT_NEAR(mix.right, 0.5f, 1e-4f);

    eyes->transform()->SetPosition({12, 0, 500});
    source->spatial = false; // straight to both speakers, wherever it is
    mix = source->Mix();
    EXPECT_FLOAT_EQ(mix.left, 1);
    EXPECT_FLOAT_EQ(mix.right, 1);
}

// The pause screen holds the world's sounds; the interface's own play through it.
TEST(AudioSource, GlobalPauseHoldsWorldSoundsButNotInterfaceSounds) {
    TestWorld test(0.1f);
    AudioDevice::SetSilent(true);
    AudioClip* blip = AudioClip::Create("blip", 2000, 1, 8000); // 0.25 s
    auto make = [blip](bool interface) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(blip);
        source->ignorePause = interface;
        source->Play();
        return source;
    };
    AudioSource* world = make(false);
    AudioSource* click = make(true);
    Audio::SetPaused(true);
    test.Step(4);
    EXPECT_TRUE(world->isPlaying()) << "held where it was";
    EXPECT_FALSE(click->isPlaying()) << "played to its end under the pause";
    EXPECT_TRUE(click->Mix().ignorePause);
    Audio::SetPaused(false);
    test.Step(4);
    EXPECT_FALSE(world->isPlaying());
}
