/*
 * Converts between picture files and RGBA bitmaps in memory, using stb for the formats and
 * FileSystem for the disk. Load reads the file and hands its bytes to Decode; SavePng encodes
 * through EncodePng and then writes the result. Failures come back as false, or as an empty vector
 * from EncodePng, with the reason in error if the caller passed one.
 */
#include "platform/render/ImageFile.h"

#include "platform/io/FileSystem.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>

namespace platform {

bool ImageFile::Decode(const std::vector<uint8_t>& bytes, Bitmap& out, std::string* error) {
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb expand every picture to RGBA, whatever channels the file has.
    stbi_uc* data = bytes.empty()
                        ? nullptr
                        : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &width, &height, &channels, 4);
    if (!data) {
        if (error) *error = bytes.empty() ? "empty file" : stbi_failure_reason();
        return false;
    }
    out.width = width;
    out.height = height;
    // Widening the width first makes the whole product size_t, so a large picture does not
    // overflow int.
    out.pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

bool ImageFile::Load(const std::string& file, Bitmap& out, std::string* error) {
    std::string reason;
    std::optional<std::string> contents = FileSystem::ReadText(file, &reason);
    if (!contents) {
        if (error) *error = "cannot open " + file + " (" + reason + ")";
        return false;
    }
    std::vector<uint8_t> bytes(contents->begin(), contents->end());
    if (!Decode(bytes, out, &reason)) {
        if (error) *error = file + ": " + reason;
        return false;
    }
    return true;
}

std::vector<uint8_t> ImageFile::EncodePng(const Bitmap& image) {
    std::vector<uint8_t> bytes;
    // The encoder reads width * height * 4 bytes, so a shorter pixel buffer is refused: a 2 x 2
    // picture needs 16.
    if (image.empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 4)
        return bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* target = static_cast<std::vector<uint8_t>*>(context);
            auto* begin = static_cast<uint8_t*>(data);
            // Appends, because stb may deliver the output in several pieces.
            target->insert(target->end(), begin, begin + size);
        },
        &bytes, image.width, image.height, 4, image.pixels.data(), image.width * 4);
    return bytes;
}

bool ImageFile::SavePng(const std::string& file, const Bitmap& image, std::string* error,
                        bool makeFolder) {
    std::vector<uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) {
        if (error) *error = "nothing to write (empty picture)";
        return false;
    }
    std::string text(bytes.begin(), bytes.end());
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (makeFolder && !folder.empty()) FileSystem::EnsureDirectory(folder);
    std::string reason;
    if (!FileSystem::WriteAtomic(file, text, false, &reason)) {
        if (error) *error = "cannot write " + file + ": " + reason;
        return false;
    }
    return true;
}

} // namespace platform
