/*
 * Shared support for the io tests: a fixture that gives each test its own folder on disk and
 * resets the process-wide paths, settings and prefs on both sides of it, and a guard that puts
 * environment variables back. Tests build file names with Path, so that what they create lies in
 * the folder TearDown deletes.
 */
#pragma once

#include "platform/core/Log.h"
#include "platform/io/Application.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace platform::testing {

/// Gives each test an empty temporary folder (removed afterwards), a data folder inside it,
/// fresh io settings and a quiet, captured log.
class IoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "groundwork-io-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so the pattern holds the real folder name
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Log::SetConsole(false);
        Log::StartCapture();
        Paths::ResetForTests();
        Application::ResetForTests();
        // Set after the resets, which would otherwise undo it, and before the prefs are reloaded.
        Paths::SetDataFolder(Path("data"));
        PlayerPrefs::ReloadForTests();
    }

    void TearDown() override {
        Paths::ResetForTests();
        Application::ResetForTests();
        PlayerPrefs::ReloadForTests();
        Log::StopCapture();
        // Tests may leave read-only folders behind; make them removable again.
        std::error_code ignored;
        // The iterator enters a folder only when it advances, after the loop body has given the
        // owner full rights to it.
        for (auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored))
            if (entry.is_directory(ignored))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder, ignored);
    }

    std::string Path(const std::string& name) const { return folder + "/" + name; }

    static void WriteFile(const std::string& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }

    // A file that is missing or cannot be opened reads as an empty string.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static bool IsRegularFile(const std::string& path) {
        std::error_code ignored;
        return std::filesystem::is_regular_file(path, ignored);
    }

    std::string folder;
};

/// Sets or unsets environment variables for one scope and restores what was there before.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(std::vector<std::string> names) {
        for (std::string& name : names) {
            // The value is copied at once because a later setenv may invalidate the pointer. An
            // unset variable is kept as nullopt, so it is unset again rather than left empty.
            const char* value = std::getenv(name.c_str());
            saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved)
            Set(name, value);
    }

    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

} // namespace platform::testing
