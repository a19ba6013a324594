#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// An 8-bit RGBA picture in memory, top row first.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; ///< width * height * 4 bytes
    bool empty() const { return width <= 0 || height <= 0; }
};

/// Reading and writing picture files (PNG, and reading what stb_image knows).
class ImageFile {
public:
    /// Decodes a picture file; false with error set when it cannot be read.
    static bool Load(const std::string& file, Bitmap& out, std::string* error = nullptr);
    /// Decodes a picture held in memory.
    static bool Decode(const std::vector<uint8_t>& bytes, Bitmap& out,
                       std::string* error = nullptr);
    /// PNG bytes of the picture (empty when the picture is empty).
    static std::vector<uint8_t> EncodePng(const Bitmap& image);
    /// Writes the picture as a PNG file, atomically; false with error on failure.
    /// With `makeFolder` the folder the file goes into is created first (tool output,
    /// screenshots); without it a missing folder is an error.
    static bool SavePng(const std::string& file, const Bitmap& image, std::string* error = nullptr,
                        bool makeFolder = false);
};

} // namespace platform
