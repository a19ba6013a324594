// The glTF reader's implementation, compiled once. Images are not decoded: the game's models
// colour their surfaces with materials, and a file's embedded pictures are skipped.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include "platform/model/internal/GltfFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform::gltf {

namespace {
// Takes the decoder's place in tinygltf and leaves the image untouched, with no argument used.
bool SkipImage(Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // A false here counts as a failed image in tinygltf, and the whole model would be refused for
    // a picture it does not need.
    return true;
}
} // namespace

// Returns nullopt on success, otherwise the reason as text.
std::optional<std::string> ReadGlb(const std::string& fullPath, tinygltf::Model& out) {
    std::ifstream stream(fullPath, std::ios::binary);
    if (!stream) return std::string("the file does not exist or cannot be read");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
    // The length test runs first, so the four-byte compare stays inside the buffer even for an
    // empty file.
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "glTF")
        return std::string("not a binary glTF file (.glb)");
    TinyGLTF reader;
    reader.SetImageLoader(&SkipImage, nullptr);
    std::string error, warning;
    std::string base = std::filesystem::path(fullPath).parent_path().string();
    if (!reader.LoadBinaryFromMemory(&out, &error, &warning, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()), base)) {
        // Trailing newlines and spaces are cut because the caller puts this text into a longer
        // message.
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        return error.empty() ? std::string("malformed glTF file") : error;
    }
    return std::nullopt;
}

} // namespace platform::gltf
