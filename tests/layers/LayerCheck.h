#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layers {

/// One module library as the build declares it: its folder below src/ and the modules it links.
struct Module {
    std::string name;   ///< the CMake target, "game_vehicles"
    std::string folder; ///< below src/, "vehicles" or "platform/core"
    std::set<std::string> publicDependencies;
    std::set<std::string> privateDependencies;

    bool IsPlatform() const { return folder.rfind("platform/", 0) == 0; }
    bool Declares(const std::string& module) const {
        return publicDependencies.count(module) || privateDependencies.count(module);
    }
};

/// A cycle between module folders that the project keeps on purpose.
struct AllowedCycle {
    std::set<std::string> folders;
    std::string reason;
};

/// Reads the module map the build writes: one line per module,
/// "name folder PUBLIC a b PRIVATE c d".
std::vector<Module> ParseModuleMap(const std::string& text);
/// Reads the allow-list: one cycle per line, "folder folder ...: reason"; '#' starts a comment.
/// A line without a reason is reported in `errors`.
std::vector<AllowedCycle> ParseAllowedCycles(const std::string& text,
                                             std::vector<std::string>& errors);

/// True when an include names a header of one of the libraries the platform keeps to itself
/// (SDL, OpenGL and its loaders, Bullet, ImGui, stb, fontconfig), in any of the spellings the
/// compiler accepts.
bool IsEngineLibraryHeader(const std::string& include);

/// Every fault of the source tree under `sourceRoot` (the src/ folder) against the modules and
/// the layering rules, one readable line each, "file:line: what is wrong". Empty when the tree
/// keeps the rules:
/// - every source file belongs to a module;
/// - game code never includes an engine library header (IsEngineLibraryHeader);
/// - platform code never includes game code;
/// - a header below an `internal/` folder is included only from inside its own module;
/// - a module includes another module's header only when it links it, PUBLIC when the
///   including file is a header (its users compile that include too);
/// - the folders form no cycle, counting includes and declared links, except the allowed ones.
std::vector<std::string> CheckTree(const std::filesystem::path& sourceRoot,
                                   const std::vector<Module>& modules,
                                   const std::vector<AllowedCycle>& allowedCycles);

/// Declared links that no include uses, "module -> module", for the report: harmless, but a
/// sign that a declaration has outlived its use.
std::vector<std::string> UnusedDependencies(const std::filesystem::path& sourceRoot,
                                            const std::vector<Module>& modules);

} // namespace layers
