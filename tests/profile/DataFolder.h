#pragma once

#include "platform/io/Application.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

/// An empty temporary data folder for one test (profile, preferences), removed afterwards;
/// io settings are reset on both ends so that tests do not see each other's files.
class DataFolder {
public:
    DataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "groundwork-data-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        platform::Paths::ResetForTests();
        platform::Application::ResetForTests();
        platform::Paths::SetDataFolder(folder_);
        platform::PlayerPrefs::ReloadForTests();
    }
    ~DataFolder() {
        platform::Paths::ResetForTests();
        platform::Application::ResetForTests();
        platform::PlayerPrefs::ReloadForTests();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& path() const { return folder_; }
    std::string File(const std::string& name) const { return folder_ + "/" + name; }

    static void Write(const std::string& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// Names of the files in the folder that start with prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) found.push_back(name);
        }
        return found;
    }

private:
    std::string folder_;
};

} // namespace testing_support
