/*
 * Checks the playing clock of audio sources, the loading of clips and the mixing of volumes,
 * without a sound device. Tone() makes a clip of known length, MakeSource() puts it on a source,
 * and the tests advance the clock with frames of 0.1 s and ask whether the source still plays.
 * Pause and volumes are global to Audio, so a test that changes them has to put them back for the
 * next one.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Tests never reach a sound card: the clock of the sources is what is tested.
struct SilentAudio {
    SilentAudio() { AudioDevice::SetSilent(true); }
    // Lifts the global pause even when a test ends early, so that it cannot freeze the sources of
    // later tests.
    ~SilentAudio() { Audio::SetPaused(false); }
};

AudioClip* Tone(float seconds) {
    int frequency = 8000;
    // The length comes from the frame count: 0.5 s at 8000 Hz is 4000 frames.
    int frames = static_cast<int>(seconds * frequency);
    AudioClip* clip = AudioClip::Create("tone", frames, 1, frequency);
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[i] = 0.5f * std::sin(i * 0.2f);
    EXPECT_TRUE(clip->SetData(samples));
    return clip;
}

AudioSource* MakeSource(TestWorld& test, AudioClip* clip, bool loop) {
    auto* object = GameObject::Create("Speaker");
    // The object stays inactive until the source is set up. Otherwise playOnAwake, which is on by
    // default, could act before it is turned off here.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    source->SetClip(clip);
    object->SetActive(true);
    (void)test;
    return source;
}

} // namespace

TEST(AudioSource, OneShotEndsAfterItsLengthWithoutADevice) {
    SilentAudio silent;
    TestWorld test(0.1f);
    AudioSource* source = MakeSource(test, Tone(0.5f), false);
    EXPECT_FALSE(source->isPlaying()) << "playOnAwake off";
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    test.Step(4); // 0.4 s
    EXPECT_TRUE(source->isPlaying());
    test.Step(2); // 0.6 s: past the end
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, PlayRestartsStopAndPauseAreHonest) {
    SilentAudio silent;
    TestWorld test(0.1f);
    AudioSource* source = MakeSource(test, Tone(0.5f), false);
    source->Play();
    test.Step(4);
    source->Play(); // restarts from the beginning
    EXPECT_FLOAT_EQ(source->time(), 0);
    test.Step(4);
    EXPECT_TRUE(source->isPlaying()) << "0.4 s after the restart, not 0.8 s after the start";

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // These frames last 1 s, twice the length of the clip. Only 0.4 s have been played since the
    // restart, so 0.1 s must remain after resuming.
    test.Step(10);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying()) << "paused time does not count";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // UnPause() continues a paused source only; after Stop() there is no held position to go on
    // from.
    source->UnPause();
    EXPECT_FALSE(source->isPlaying()) << "a stopped source does not resume";
}

TEST(AudioSource, LoopKeepsPlayingAndGlobalPauseHoldsTheClock) {
    SilentAudio silent;
    TestWorld test(0.1f);
    AudioSource* source = MakeSource(test, Tone(0.25f), true);
    source->Play();
    // One second is four times the clip's length, so the clock has to wrap repeatedly.
    test.Step(10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.25f) << "the clock wraps around the clip";

    AudioSource* once = MakeSource(test, Tone(0.3f), false);
    once->Play();
    Audio::SetPaused(true);
    EXPECT_TRUE(Audio::paused());
    // The pause lasts 1 s against a clip of 0.3 s; the 0.4 s that follow it are what end the
    // source.
    test.Step(10);
    EXPECT_TRUE(once->isPlaying()) << "global pause holds sources where they are";
    Audio::SetPaused(false);
    test.Step(4);
    EXPECT_FALSE(once->isPlaying());
}

TEST(AudioSource, PlayOnAwakeAndDisablingStops) {
    SilentAudio silent;
    TestWorld test(0.1f);
    auto* object = GameObject::Create("Speaker");
    // Clip and loop are set while the object is inactive, so that they are in place when
    // activation starts the playing.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(Tone(1));
    source->loop = true;
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "playOnAwake is on by default";
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioClip, MissingFileGivesOneErrorAndASilentClip) {
    SilentAudio silent;
    TestWorld test(0.1f);
    // Without this, a clip cached by an earlier load could answer the request and no error would
    // be logged.
    AudioClip::ClearCache();
    AudioClip* clip = AudioClip::Load("sounds/missing.ogg");
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0);
    EXPECT_EQ(AudioClip::Load("sounds/missing.ogg"), clip);
    EXPECT_EQ(TestWorld::Errors().size(), 1u);
}

TEST(AudioClip, WavFileFromContentHasItsLength) {
    SilentAudio silent;
    TestWorld test(0.1f);
    AudioClip::ClearCache();
    // A 16-bit mono WAV of 0.25 s at 8000 Hz.
    int frames = 2000;
    std::string wav = "RIFF";
    // WAV numbers are little-endian; writing them byte by byte gives the same file on any host.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&](uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xFF));
        wav.push_back(static_cast<char>(v >> 8));
    };
    // The size of what follows this field: 36 bytes of headers and 4000 bytes of samples, 4036 in
    // all.
    put32(36 + frames * 2);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    // Bytes per second: 8000 frames of one channel with 2 bytes each.
    put32(16000);
    put16(2);
    put16(16);
    wav += "data";
    put32(frames * 2);
    for (int i = 0; i < frames; ++i)
        put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
    test.WriteContent("sounds/beep.wav", wav);
    AudioClip* clip = AudioClip::Load("sounds/beep.wav");
    EXPECT_TRUE(TestWorld::Errors().empty());
    EXPECT_NEAR(clip->length(), 0.25f, 1e-4f);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
}

// Every source follows the master volume and its group's volume, at once while it plays; a
// General source follows the master only. Out-of-range volumes are clamped and NaN counts as
// full, so a broken preference cannot silence or overdrive the game.
TEST(AudioSource, FollowsTheMasterAndItsGroupVolume) {
    TestWorld test;
    SilentAudio silent;
    AudioSource* engine = MakeSource(test, Tone(1), true);
    engine->group = SoundGroup::Engine;
    // With spatial sound off, the expected volume is just source times master times group: 0.5 *
    // 0.8 * 0.5 = 0.2.
    engine->spatial = false;
    engine->volume = 0.5f;
    AudioSource* general = MakeSource(test, Tone(1), true);
    general->spatial = false;
    Audio::SetMasterVolume(0.8f);
    Audio::SetGroupVolume(SoundGroup::Engine, 0.5f);
    Audio::SetGroupVolume(SoundGroup::General, 0.1f); // no volume of its own
    EXPECT_FLOAT_EQ(engine->Mix().volume, 0.5f * 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(general->Mix().volume, 0.8f);
    Audio::SetGroupVolume(SoundGroup::Machine, 0);
    EXPECT_FLOAT_EQ(engine->Mix().volume, 0.2f) << "another group's volume changes nothing";
    // Out of range on both sides: 7 becomes 1 and -1 becomes 0, which silences the engine.
    Audio::SetMasterVolume(7);
    Audio::SetGroupVolume(SoundGroup::Engine, -1);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 1);
    EXPECT_FLOAT_EQ(engine->Mix().volume, 0);
    // NaN fails ordinary comparisons, so a plain range check could let it through; it has to end
    // up as 1. This also leaves the master at full volume for later tests.
    Audio::SetMasterVolume(std::nanf(""));
    Audio::SetGroupVolume(SoundGroup::Engine, 1);
    EXPECT_FLOAT_EQ(Audio::Gain(SoundGroup::Engine), 1);
    // Engine is already back at 1; Machine was set to 0 above and would stay silent for later
    // tests.
    for (SoundGroup group : {SoundGroup::Machine, SoundGroup::Interface})
        Audio::SetGroupVolume(group, 1);
}
