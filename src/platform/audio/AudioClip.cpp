/*
 * Turns sound files into interleaved float samples and keeps the clips in one process-wide store.
 * Load resolves a content path, picks a decoder by file ending and caches the result, while Create
 * makes silent clips that SetData fills. A clip points to a sample block that is replaced as a
 * whole and not edited, so a voice holding the old block can go on reading it.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

#include <SDL.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace platform {

GW_REFLECT(AudioClip) {}

namespace {

struct ClipStore {
    // The transparent comparison lets Load look up a string_view without building a string first.
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> byPath;
    std::vector<std::unique_ptr<AudioClip>> made;
};

// Never destroyed: clips are engine objects, and the object registry they leave on
// destruction may already be gone at exit.
ClipStore& Store() {
    static ClipStore* store = new ClipStore;
    return *store;
}

// Only the text is lowered, so the suffix has to be given in lower case: "A.OGG" matches ".ogg".
bool EndsWith(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) !=
            suffix[i])
            return false;
    return true;
}

bool DecodeOgg(const std::string& file, AudioSamples& out, std::string* error) {
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &decoded);
    if (frames < 0 || !decoded || channels <= 0) {
        *error = "not a readable Ogg Vorbis file";
        std::free(decoded);
        return false;
    }
    out.channels = channels;
    out.frequency = rate;
    // The decoder counts frames per channel, so 1000 stereo frames need 2000 values.
    out.data.resize(static_cast<size_t>(frames) * channels);
    for (size_t i = 0; i < out.data.size(); ++i)
        out.data[i] = decoded[i] / 32768.0f;
    std::free(decoded);
    return true;
}

bool DecodeWav(const std::string& file, AudioSamples& out, std::string* error) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
        *error = SDL_GetError();
        return false;
    }
    // Converted to 32-bit float samples with the same channels and rate.
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                          spec.channels, spec.freq) < 0) {
        *error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return false;
    }
    // SDL converts in place, so the buffer must have room for the largest intermediate size. Going
    // from 16-bit to float samples, for one, doubles the byte count.
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(convert.len_mult, 1));
    std::copy(buffer, buffer + length, work.begin());
    SDL_FreeWAV(buffer);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        *error = SDL_GetError();
        return false;
    }
    // len_cvt holds a result only after a conversion has run; otherwise the bytes are floats
    // already and the loaded length stands.
    size_t bytes = convert.needed ? static_cast<size_t>(convert.len_cvt) : length;
    out.channels = spec.channels;
    out.frequency = spec.freq;
    out.data.resize(bytes / sizeof(float));
    std::copy(work.data(), work.data() + out.data.size() * sizeof(float),
              reinterpret_cast<Uint8*>(out.data.data()));
    return true;
}

} // namespace

AudioClip::AudioClip() : data_(std::make_shared<AudioSamples>()) {}

AudioClip* AudioClip::Load(std::string_view contentPath) {
    auto& cache = Store().byPath;
    if (auto found = cache.find(contentPath); found != cache.end()) return found->second.get();
    auto clip = std::make_unique<AudioClip>();
    clip->path = std::string(contentPath);
    clip->name = clip->path;
    std::string error;
    std::string file = Resources::FullPath(contentPath, &error);
    auto samples = std::make_shared<AudioSamples>();
    bool loaded = false;
    if (!file.empty()) {
        if (EndsWith(file, ".ogg"))
            loaded = DecodeOgg(file, *samples, &error);
        else if (EndsWith(file, ".wav"))
            loaded = DecodeWav(file, *samples, &error);
        else
            error = "only .wav and .ogg sounds are read";
    }
    // The silent clip is cached like any other, so a bad path is reported once and not on every
    // play. The fresh block drops whatever a decoder may have written, and 44100 zeros at the
    // default mono 44100 Hz last one second.
    if (!loaded) {
        Log::Error("Sound not loaded: " + std::string(contentPath) + " (" + error +
                   "); it plays as silence");
        samples = std::make_shared<AudioSamples>();
        samples->data.assign(44100, 0.0f);
    }
    clip->data_ = std::move(samples);
    // Taken before the move; the clip itself stays at the same address when its owner moves into
    // the map.
    AudioClip* result = clip.get();
    cache.emplace(std::string(contentPath), std::move(clip));
    return result;
}

// Kept apart from the path cache, so ClearCache leaves these clips alive and their names cannot
// collide with content paths. Channels and frequency are raised to at least 1, and a negative
// frame count gives an empty clip.
AudioClip* AudioClip::Create(const std::string& name, int frames, int channels, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    auto samples = std::make_shared<AudioSamples>();
    samples->channels = std::max(channels, 1);
    samples->frequency = std::max(frequency, 1);
    samples->data.assign(static_cast<size_t>(std::max(frames, 0)) * samples->channels, 0.0f);
    clip->data_ = std::move(samples);
    Store().made.push_back(std::move(clip));
    return Store().made.back().get();
}

// Destroys the loaded clips, so pointers returned by Load must not be used afterwards. Voices keep
// playing, since they share the samples and not the clip.
void AudioClip::ClearCache() { Store().byPath.clear(); }

bool AudioClip::SetData(const std::vector<float>& samples, int offsetFrames) {
    const AudioSamples& current = *data_;
    // Counted in values, not frames: in a stereo clip of 100 frames (200 values), offset 90 starts
    // at 180 and leaves room for 20 values.
    size_t offset = static_cast<size_t>(std::max(offsetFrames, 0)) * current.channels;
    if (offsetFrames < 0 || offset + samples.size() > current.data.size()) return false;
    // The mixer may be reading the old samples: changes go into a fresh copy.
    auto updated = std::make_shared<AudioSamples>(current);
    std::copy(samples.begin(), samples.end(), updated->data.begin() + offset);
    for (size_t i = offset; i < offset + samples.size(); ++i)
        updated->data[i] = std::clamp(updated->data[i], -1.0f, 1.0f);
    // Voices that are already playing keep the old block; the new one is heard from the next
    // start.
    data_ = std::move(updated);
    return true;
}

float AudioClip::length() const {
    return data_->frequency > 0 ? static_cast<float>(data_->frames()) / data_->frequency : 0.0f;
}

} // namespace platform
