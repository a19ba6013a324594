#pragma once

// The glTF reader's types, for the model module's own sources only.
#include <tiny_gltf.h>

#include <optional>
#include <string>

namespace platform::gltf {

using namespace tinygltf;

/// Parses a binary glTF file; an error line for a missing, truncated or malformed file.
std::optional<std::string> ReadGlb(const std::string& fullPath, tinygltf::Model& out);

} // namespace platform::gltf
