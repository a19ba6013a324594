#pragma once

// Shared set-up of the fuzz targets: a quiet log, a scratch folder of the process for the
// player's data, and content folders that show the shipped content with one file replaced
// by the fuzzer's input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzzing {

/// The input as text, byte for byte.
inline std::string AsText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Turns the console log off (a target runs millions of inputs) and makes the scratch folder.
/// Safe to call more than once.
void Prepare();

/// A folder of this process, removed when it exits.
const std::filesystem::path& ScratchFolder();

/// An empty data folder for the player's files (profile, preferences, bindings), used by the
/// game from now on; its old files are removed and the preferences are read afresh.
void FreshDataFolder();

/// The shipped content folder of the source tree.
std::filesystem::path ShippedContent();

/// A content root in the scratch folder that shows the shipped content, where the file at
/// relativePath (inside the content folder) is a file of its own; the folders along the way
/// are real folders whose other entries link to the shipped ones. The content root is made
/// the game's content root. Returns the file's full path, for WriteFile.
std::filesystem::path ReplaceContentFile(const std::string& relativePath);

/// Forgets every file replaced so far: the next ReplaceContentFile starts from the shipped
/// content again.
void ResetContent();

/// Writes the file whole; aborts when it cannot (a target must not test a stale file).
void WriteFile(const std::filesystem::path& path, std::string_view contents);

/// Reports a broken property of the code under test and aborts, so that libFuzzer keeps the
/// input as a crash.
[[noreturn]] void Fail(const std::string& what);

} // namespace fuzzing
