#pragma once

#include "platform/core/Asset.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Decoded samples of a clip, shared with the mixer thread (never changed once shared).
struct AudioSamples {
    std::vector<float> data; ///< interleaved, -1..1
    int channels = 1;
    int frequency = 44100; ///< frames per second
    size_t frames() const { return channels > 0 ? data.size() / channels : 0; }
};

/// A sound: loaded from content (WAV or OGG) or synthesised in code with SetData.
class AudioClip : public Asset {
    GW_OBJECT(AudioClip, Asset)
public:
    AudioClip();

    /// A clip by content path ("sounds/engine.ogg"), cached. A missing or unreadable file
    /// gives one error line and a silent clip of one second, so playing it stays harmless.
    static AudioClip* Load(std::string_view contentPath);
    /// A new clip of `frames` frames of silence; fill it with SetData. Owned by the clip store
    /// for the life of the process.
    static AudioClip* Create(const std::string& name, int frames, int channels, int frequency);
    /// Forgets cached clips (tests that rewrite content).
    static void ClearCache();

    std::string name;
    std::string GetName() const override { return path.empty() ? name : path; }

    /// Replaces the samples (interleaved, -1..1) from frame offset on; false when they do not
    /// fit the clip.
    bool SetData(const std::vector<float>& samples, int offsetFrames = 0);
    float length() const;                                             ///< seconds
    int samples() const { return static_cast<int>(data_->frames()); } ///< frames
    int channels() const { return data_->channels; }
    int frequency() const { return data_->frequency; }

    /// The samples as the mixer sees them (a snapshot: later SetData calls make a new one).
    std::shared_ptr<const AudioSamples> data() const { return data_; }

private:
    std::shared_ptr<const AudioSamples> data_;
};

} // namespace platform
