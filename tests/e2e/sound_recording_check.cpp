// Reads the recording of a headless run with sound (raw 32-bit float samples, as the sound
// device writes them) and checks how it ends: in a stretch of silence at least
// SILENT_SECONDS long (a paused game), with sound throughout the SOUNDING_SECONDS just
// before that stretch (a moving boom, a cue played over the pause).
//
//     sound_recording_check FILE RATE CHANNELS SILENT_SECONDS SOUNDING_SECONDS
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s FILE RATE CHANNELS SILENT_SECONDS SOUNDING_SECONDS\n",
                     argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int rate = std::atoi(argv[2]);
    const int channels = std::atoi(argv[3]);
    const double silentSeconds = std::atof(argv[4]);
    const double soundingSeconds = std::atof(argv[5]);
    const size_t frames = bytes.size() / sizeof(float) / channels;
    const auto* samples = reinterpret_cast<const float*>(bytes.data());
    std::printf("recording: %.2f s\n", static_cast<double>(frames) / rate);

    // Blocks of 50 ms; a block is silent when no sample in it is above the noise floor.
    const size_t block = static_cast<size_t>(rate) / 20;
    std::vector<float> peaks;
    for (size_t start = 0; start + block <= frames; start += block) {
        float peak = 0;
        for (size_t i = start * channels; i < (start + block) * channels; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        peaks.push_back(peak);
    }
    constexpr float kSilence = 1e-4f;
    size_t end = peaks.size();
    size_t silentStart = end;
    while (silentStart > 0 && peaks[silentStart - 1] <= kSilence)
        --silentStart;
    double silent = (end - silentStart) * 0.05;
    std::printf("silent at the end: %.2f s\n", silent);
    if (silent + 1e-9 < silentSeconds) {
        std::printf("FAIL: the end should be silent for %.2f s\n", silentSeconds);
        return 1;
    }
    size_t sounding = static_cast<size_t>(soundingSeconds / 0.05 + 0.5);
    if (silentStart < sounding) {
        std::printf("FAIL: too little sound before the silence\n");
        return 1;
    }
    for (size_t b = silentStart - sounding; b < silentStart; ++b) {
        if (peaks[b] <= kSilence) {
            std::printf("FAIL: silent %.2f s before the final silence, where it should sound\n",
                        (silentStart - b) * 0.05);
            return 1;
        }
    }
    std::printf(
        "sound before the silence: every block of the last %.2f s, peak up to %.3f\n",
        soundingSeconds,
        *std::max_element(peaks.begin() + (silentStart - sounding), peaks.begin() + silentStart));
    return 0;
}
