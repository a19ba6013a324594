// render-compare ACTUAL.png REFERENCE.png [DIFF.png]
// Checks that a screenshot is not blank and matches the stored reference within a tolerance
// that absorbs small rasterisation differences between GPU drivers: the mean difference per
// channel stays small and only a few pixels differ a lot. Exit 0 on a match, 1 otherwise.
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr double kMaxMeanDifference = 6.0;        ///< per channel, of 255
constexpr double kMaxShareOfStrongChanges = 0.03; ///< pixels off by more than kStrongChange
constexpr int kStrongChange = 64;
constexpr double kMaxShareOfOneColour = 0.9; ///< a picture mostly of one colour is blank

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

bool Read(const char* file, Picture& out) {
    int channels = 0;
    unsigned char* data = stbi_load(file, &out.width, &out.height, &channels, 3);
    if (!data) {
        std::fprintf(stderr, "cannot read %s: %s\n", file, stbi_failure_reason());
        return false;
    }
    out.rgb.assign(data, data + static_cast<size_t>(out.width) * out.height * 3);
    stbi_image_free(data);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: render-compare ACTUAL.png REFERENCE.png [DIFF.png "
                             "[MEAN_LIMIT STRONG_PERCENT_LIMIT]]\n");
        return 2;
    }
    // A picture where the subject fills less of the frame checks it with tighter limits.
    double maxMean = argc > 5 ? std::atof(argv[4]) : kMaxMeanDifference;
    double maxStrong = argc > 5 ? std::atof(argv[5]) / 100 : kMaxShareOfStrongChanges;
    Picture actual, reference;
    if (!Read(argv[1], actual) || !Read(argv[2], reference)) return 1;

    // Blank: one colour (quantised) covers nearly the whole picture.
    std::map<int, size_t> colours;
    size_t pixels = static_cast<size_t>(actual.width) * actual.height;
    for (size_t i = 0; i < pixels; ++i) {
        int key = (actual.rgb[i * 3] >> 4) << 8 | (actual.rgb[i * 3 + 1] >> 4) << 4 |
                  (actual.rgb[i * 3 + 2] >> 4);
        ++colours[key];
    }
    size_t most = 0;
    for (const auto& [key, count] : colours)
        most = std::max(most, count);
    double shareOfOneColour = pixels ? static_cast<double>(most) / pixels : 1.0;
    std::printf("picture %dx%d, %zu colours, largest colour covers %.1f%%\n", actual.width,
                actual.height, colours.size(), shareOfOneColour * 100);
    if (pixels == 0 || shareOfOneColour > kMaxShareOfOneColour || colours.size() < 16) {
        std::fprintf(stderr, "the picture is blank\n");
        return 1;
    }

    if (actual.width != reference.width || actual.height != reference.height) {
        std::fprintf(stderr, "size %dx%d differs from the reference %dx%d\n", actual.width,
                     actual.height, reference.width, reference.height);
        return 1;
    }
    double total = 0;
    size_t strong = 0;
    std::vector<unsigned char> diff(actual.rgb.size());
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(actual.rgb[i * 3 + c] - reference.rgb[i * 3 + c]);
            total += d;
            worst = std::max(worst, d);
            diff[i * 3 + c] = static_cast<unsigned char>(std::min(255, d * 4));
        }
        if (worst > kStrongChange) ++strong;
    }
    double mean = total / (pixels * 3.0);
    double strongShare = static_cast<double>(strong) / pixels;
    std::printf(
        "mean difference %.2f (limit %.1f), strongly changed pixels %.2f%% (limit %.1f%%)\n", mean,
        maxMean, strongShare * 100, maxStrong * 100);
    if (argc > 3)
        stbi_write_png(argv[3], actual.width, actual.height, 3, diff.data(), actual.width * 3);
    if (mean > maxMean || strongShare > maxStrong) {
        std::fprintf(stderr, "the picture does not match the reference\n");
        return 1;
    }
    return 0;
}
