/*
 * Checks the audio device under two SDL drivers: one that does not exist, where sources must keep
 * their own time, and SDL's dummy, where voices can be counted. AudioDriver swaps the driver
 * through the environment and restores the silent mode afterwards, since both are shared by the
 * whole process.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;
using testing_support::TestWorld;

namespace {

/// Points SDL at one audio driver for a test, then puts everything back.
struct AudioDriver {
    // The variable is set before the device is closed, so that the next opening picks up the new
    // driver.
    explicit AudioDriver(const char* name) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Copied, because setenv() may invalidate the text that getenv() returned.
        if (old) previous = old;
        hadPrevious = old != nullptr;
        setenv("SDL_AUDIODRIVER", name, 1);
        AudioDevice::Close();
        AudioDevice::SetSilent(false);
    }
    ~AudioDriver() {
        AudioDevice::Close();
        AudioDevice::SetSilent(true);
        // A variable that was unset must be removed again; setting it to an empty text would not
        // be the same.
        if (hadPrevious)
            setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    std::string previous;
    bool hadPrevious = false;
};

AudioSource* MakeSource(AudioClip* clip) {
    auto* object = GameObject::Create("Speaker");
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(clip);
    return source;
}

} // namespace

TEST(AudioDevice, NoSoundDeviceWarnsOnceAndSourcesStayHonest) {
    TestWorld test(0.1f);
    AudioDriver driver("no-such-driver");
    AudioClip* clip = AudioClip::Create("blip", 2000, 1, 8000); // 0.25 s
    AudioSource* first = MakeSource(clip);
    AudioSource* second = MakeSource(clip);
    first->Play();
    second->Play();
    EXPECT_FALSE(AudioDevice::isOpen());
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1) << "one warning, not one per sound";
    EXPECT_TRUE(first->isPlaying());
    // Three frames make 0.3 s, just past the clip's 0.25 s.
    test.Step(3);
    EXPECT_FALSE(first->isPlaying()) << "the clip's length still ends it";
}

TEST(AudioDevice, ADeviceHoldsOneVoicePerPlayingSource) {
    TestWorld test(0.1f);
    AudioDriver driver("dummy");
    AudioClip* clip = AudioClip::Create("hum", 8000, 1, 8000); // 1 s
    AudioSource* source = MakeSource(clip);
    source->loop = true;
    source->Play();
    ASSERT_TRUE(AudioDevice::isOpen()) << "the dummy driver is a device";
    EXPECT_EQ(AudioDevice::voiceCount(), 1);
    source->Play(); // a restart replaces the voice, it does not add one
    EXPECT_EQ(AudioDevice::voiceCount(), 1);
    source->Stop();
    EXPECT_EQ(AudioDevice::voiceCount(), 0);
    EXPECT_TRUE(TestWorld::Errors().empty());
}
