/*
 * Checks a source tree against declared module layers by reading its #include lines as text,
 * without running a compiler. The parsers turn the module map and the allow-list into plain
 * structs. CheckTree then collects the includes, finds the module at each end by folder prefix,
 * and applies the rules one include at a time. Along the way it builds a graph of folder edges,
 * adds the declared links to it, and searches the result for cycles. Broken rules come back as
 * lines of text, so one run can report many of them. UnusedDependencies takes the same includes
 * and asks the opposite question: which declared links have no include behind them.
 */
#include "layers/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layers {
namespace {

// One matched directive. An empty `resolved` is a normal state: it marks a header from outside the
// tree, and CheckTree uses it to choose between the library rule and the module rules.
struct Include {
    std::string file; ///< below src/, the including file
    int line = 0;
    std::string spelled;  ///< as written between the quotes or brackets
    std::string resolved; ///< below src/ when it names a file of the tree; else empty
};

// The carriage return is in the set so that files with CRLF line ends parse the same way.
std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r");
    // Text of blanks only must leave here, because substr with npos as its start would throw.
    if (begin == std::string::npos) return "";
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// Extraction with >> skips runs of whitespace, so no word is ever empty and a blank line gives an
// empty vector.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The comparison is case-sensitive, and a file with another extension is neither scanned for
// includes nor required to belong to a module.
bool IsSourceFile(const fs::path& path) {
    static const std::set<std::string> extensions{".h", ".hpp", ".inl", ".cpp", ".cc"};
    return extensions.count(path.extension().string()) > 0;
}

// An .inl file counts as a header because its text is compiled into whoever includes it, so the
// PUBLIC link rule applies to it too.
bool IsHeader(const std::string& file) {
    const std::string extension = fs::path(file).extension().string();
    return extension == ".h" || extension == ".hpp" || extension == ".inl";
}

/// The path below the source root, when `path` lies inside it and names a file.
std::string BelowRoot(const fs::path& root, const fs::path& path) {
    // The error_code overload turns a failed lookup into "not a file" instead of an exception that
    // would end the whole check.
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return "";
    // Normalising folds ".." before the comparison: with root /p/src, /p/src/vehicles/../base/A.h
    // becomes base/A.h. The root must already be normalised by the caller, since the comparison is
    // purely textual.
    const std::string relative = path.lexically_normal().lexically_relative(root).generic_string();
    // A path that climbs out of the root starts with "..", so a real file beside the source folder
    // still counts as outside the tree.
    if (relative.empty() || relative.rfind("..", 0) == 0) return "";
    return relative;
}

std::vector<Include> ReadIncludes(const fs::path& root) {
    // Group 1 is the opening mark, which decides the lookup order, and group 2 the spelled path.
    // Blanks may stand around the '#'. Lines are matched without preprocessing, so an include in
    // an inactive #if branch counts as well.
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && IsSourceFile(entry.path())) files.push_back(entry.path());
    // Directory iteration has no specified order. Sorting keeps the fault list stable and fixes
    // which include CheckTree meets first and quotes as the witness of an edge.
    std::sort(files.begin(), files.end());

    std::vector<Include> includes;
    for (const fs::path& path : files) {
        std::ifstream stream(path);
        const std::string file = path.lexically_relative(root).generic_string();
        int lineNumber = 0;
        for (std::string line; std::getline(stream, line);) {
            // Counted before the match test, so lines without an include still advance the number
            // and the first line is 1.
            ++lineNumber;
            std::smatch match;
            if (!std::regex_search(line, match, directive)) continue;
            Include include{file, lineNumber, match[2].str(), ""};
            // A quoted include is looked up beside the including file first, as the compiler
            // does, then from the root; a bracketed one only from the root.
            if (match[1].str() == "\"")
                include.resolved = BelowRoot(root, path.parent_path() / include.spelled);
            if (include.resolved.empty())
                include.resolved = BelowRoot(root, root / include.spelled);
            // Unresolved includes are kept too, because the library header rule works on exactly
            // those.
            includes.push_back(include);
        }
    }
    return includes;
}

// The longest matching folder wins: with modules at "platform" and "platform/core",
// platform/core/Object.h belongs to the second. The result points into `modules`, and callers
// compare these pointers to tell modules apart, so the vector must not change while they are in
// use.
const Module* ModuleOf(const std::vector<Module>& modules, const std::string& file) {
    const Module* best = nullptr;
    for (const Module& module : modules) {
        // The slash stops a folder from claiming a sibling that merely starts the same way:
        // "base/" does not match baseline/A.h.
        const std::string prefix = module.folder + "/";
        if (file.rfind(prefix, 0) == 0 && (!best || module.folder.size() > best->folder.size()))
            best = &module;
    }
    return best;
}

std::string Where(const Include& include) {
    return "src/" + include.file + ":" + std::to_string(include.line) + ": ";
}

/// Groups of folders that reach each other (Tarjan's strongly connected components), each
/// sorted; only groups of two or more.
std::vector<std::vector<std::string>>
Cycles(const std::map<std::string, std::set<std::string>>& edges) {
    // `index` is the order of first visit, and `lowest` the smallest index a node is known to
    // reach among nodes still on the stack. For base -> vehicles -> base, base gets 0 and vehicles
    // 1; vehicles sees base on the stack and drops to 0, so both are popped together when base
    // finishes.
    std::map<std::string, int> index;
    std::map<std::string, int> lowest;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> groups;
    int counter = 0;
    // A std::function held by name lets the lambda call itself; the recursion goes at most as deep
    // as there are folders.
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        index[node] = lowest[node] = counter++;
        stack.push_back(node);
        onStack.insert(node);
        // A folder that is only ever a target may have no entry of its own, and the const map
        // rules out operator[].
        auto found = edges.find(node);
        if (found != edges.end())
            for (const std::string& next : found->second) {
                if (!index.count(next)) {
                    visit(next);
                    lowest[node] = std::min(lowest[node], lowest[next]);
                } else if (onStack.count(next)) {
                    // Only nodes still on the stack count. A visited node that has left it belongs
                    // to a finished group, and using its index would merge groups that do not
                    // reach each other.
                    lowest[node] = std::min(lowest[node], index[next]);
                }
            }
        // This node reaches an earlier one, so it stays on the stack for that node to collect.
        if (lowest[node] != index[node]) return;
        std::vector<std::string> group;
        std::string member;
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            group.push_back(member);
        } while (member != node);
        if (group.size() > 1) {
            std::sort(group.begin(), group.end());
            groups.push_back(group);
        }
    };
    // Starting from each unvisited node covers parts of the graph that are not connected, and the
    // map's order keeps the groups in a repeatable order.
    for (const auto& [node, targets] : edges)
        if (!index.count(node)) visit(node);
    return groups;
}

} // namespace

std::vector<Module> ParseModuleMap(const std::string& text) {
    std::vector<Module> modules;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        const std::vector<std::string> words = Words(line);
        // Blank lines and lines without a folder are skipped silently.
        if (words.size() < 2) continue;
        Module module{words[0], words[1], {}, {}};
        // Points at the set the current keyword selects. Words before the first keyword have no
        // set to go to and are dropped.
        std::set<std::string>* target = nullptr;
        // For "game_base base PUBLIC platform_core PRIVATE", the third word selects the public
        // set, platform_core goes into it, and the closing PRIVATE leaves the private set empty.
        for (size_t i = 2; i < words.size(); ++i) {
            if (words[i] == "PUBLIC")
                target = &module.publicDependencies;
            else if (words[i] == "PRIVATE")
                target = &module.privateDependencies;
            else if (target)
                target->insert(words[i]);
        }
        modules.push_back(module);
    }
    return modules;
}

std::vector<AllowedCycle> ParseAllowedCycles(const std::string& text,
                                             std::vector<std::string>& errors) {
    std::vector<AllowedCycle> cycles;
    std::istringstream stream(text);
    int lineNumber = 0;
    for (std::string line; std::getline(stream, line);) {
        ++lineNumber;
        // Without a '#', find gives npos and substr keeps the whole line. The cut comes first, so
        // a '#' inside a reason ends the reason there.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        // The first colon splits the line, so a reason may contain further colons.
        const auto colon = line.find(':');
        const std::string reason = colon == std::string::npos ? "" : Trim(line.substr(colon + 1));
        const std::vector<std::string> folders = Words(line.substr(0, colon));
        if (reason.empty() || folders.size() < 2) {
            // A bad line is reported and dropped, and parsing goes on, so one pass lists every
            // malformed line.
            errors.push_back("allowed cycles, line " + std::to_string(lineNumber) +
                             ": give two or more folders, a colon and the reason");
            continue;
        }
        // Stored as a set, so the order in which the folders are written does not matter when
        // CheckTree compares cycles.
        cycles.push_back({{folders.begin(), folders.end()}, reason});
    }
    return cycles;
}

bool IsEngineLibraryHeader(const std::string& include) {
    // Each library by every spelling its headers are reachable by on this system: the
    // package's own folder, the bare name its include folder allows, and its file prefixes.
    static const std::regex engineHeader(
        R"(^(SDL2?/.*|SDL[^/]*\.h)$)"                                    // SDL and its add-ons
        R"(|^(GL|GLES[0-9]*|EGL|KHR|glad|GLFW|epoxy)/.*$|^gl[a-z]*\.h$)" // OpenGL and loaders
        R"(|^(bullet|Bullet[A-Za-z0-9]*|LinearMath)/.*$|^bt[A-Z][A-Za-z0-9_]*\.h$)" // Bullet
        R"(|^(imgui|backends)/.*$|^imgui[^/]*\.h$)"                                 // ImGui
        R"(|^stb/.*$|^stb_[^/]*\.h$|^fontconfig/.*$)" // images and fonts
        R"(|^curl/.*$)",                              // downloads
        std::regex::icase);
    // Normalising first lets ./SDL2/SDL.h and extra/../SDL.h match as SDL2/SDL.h and SDL.h.
    std::string path = fs::path(include).lexically_normal().generic_string();
    while (path.rfind("./", 0) == 0)
        path = path.substr(2);
    // The match ignores case, so a bare GlowLamp.h would count as an OpenGL header. CheckTree
    // therefore asks only about includes that resolve to no file of the tree.
    return std::regex_match(path, engineHeader);
}

std::vector<std::string> CheckTree(const fs::path& sourceRoot, const std::vector<Module>& modules,
                                   const std::vector<AllowedCycle>& allowedCycles) {
    std::vector<std::string> faults;
    const fs::path root = sourceRoot.lexically_normal();
    std::map<std::string, const Module*> byName;
    for (const Module& module : modules)
        byName[module.name] = &module;

    // A separate walk is needed because a file without any include never shows up in ReadIncludes.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !IsSourceFile(entry.path())) continue;
        const std::string file = entry.path().lexically_relative(root).generic_string();
        if (!ModuleOf(modules, file))
            faults.push_back("src/" + file + ": belongs to no module; put it in a module's folder");
    }

    // Folder edges, each with the first include that makes it.
    std::map<std::string, std::set<std::string>> edges;
    std::map<std::pair<std::string, std::string>, std::string> edgeWitness;
    for (const Include& include : ReadIncludes(root)) {
        const Module* from = ModuleOf(modules, include.file);
        if (!from) continue;
        // No file of the tree matches, so this is a system or library header; the module rules
        // below need a resolved target.
        if (include.resolved.empty()) {
            if (!from->IsPlatform() && IsEngineLibraryHeader(include.spelled))
                faults.push_back(Where(include) + "game code includes <" + include.spelled +
                                 ">, a library header only the platform may use");
            continue;
        }
        const Module* to = ModuleOf(modules, include.resolved);
        if (!to) continue; // reported above as a file outside every module
        const bool internal = include.resolved.find("/internal/") != std::string::npos;
        // No `continue` follows a fault here or below, so one include can break several rules and
        // be reported for each.
        if (internal && to != from)
            faults.push_back(Where(include) + include.resolved + " is private to " + to->name +
                             " (an internal/ header); " + from->name + " may not include it");
        // Includes within one module need no link and add no edge.
        if (to == from) continue;
        if (from->IsPlatform() && !to->IsPlatform())
            faults.push_back(Where(include) + "platform code includes game code (" +
                             include.resolved + ")");
        if (!from->Declares(to->name))
            faults.push_back(Where(include) + from->name + " includes " + include.resolved +
                             " but does not link " + to->name +
                             " (add it to target_link_libraries)");
        // A module's internal/ headers are part of its sources: only its own files see them,
        // so what they include may be linked PRIVATE.
        else if (IsHeader(include.file) && include.file.find("/internal/") == std::string::npos &&
                 !from->publicDependencies.count(to->name))
            faults.push_back(Where(include) + "a header of " + from->name + " includes " +
                             include.resolved + ", so " + to->name +
                             " must be linked PUBLIC, not PRIVATE");
        // insert reports true only for a new edge, so the witness stays the first include that
        // made it.
        if (edges[from->folder].insert(to->folder).second)
            edgeWitness[{from->folder, to->folder}] =
                "src/" + include.file + ":" + std::to_string(include.line);
    }
    // Declared links join after the includes, so an edge that has both keeps its file and line as
    // the witness.
    for (const Module& module : modules) {
        std::set<std::string> all = module.publicDependencies;
        all.insert(module.privateDependencies.begin(), module.privateDependencies.end());
        for (const std::string& dependency : all) {
            auto found = byName.find(dependency);
            // A link to something that is not in the module map has no folder and cannot be part
            // of a cycle.
            if (found == byName.end()) continue;
            if (edges[module.folder].insert(found->second->folder).second)
                edgeWitness[{module.folder, found->second->folder}] =
                    "declared link " + module.name + " -> " + dependency;
        }
    }

    std::set<std::set<std::string>> seenCycles;
    for (const std::vector<std::string>& group : Cycles(edges)) {
        const std::set<std::string> folders(group.begin(), group.end());
        // Recorded before the allowed test, because the loop over the allow-list below needs
        // allowed cycles marked as seen.
        seenCycles.insert(folders);
        // The sets must be equal: an allowed pair does not cover a group of three that contains
        // it.
        const bool allowed =
            std::any_of(allowedCycles.begin(), allowedCycles.end(),
                        [&](const AllowedCycle& cycle) { return cycle.folders == folders; });
        if (allowed) continue;
        std::string text = "folders include each other in a cycle:";
        for (const std::string& from : group)
            for (const std::string& to : edges[from])
                if (folders.count(to))
                    text += "\n    " + from + " -> " + to + "  (" + edgeWitness[{from, to}] + ")";
        faults.push_back(text + "\n  break it, or name the folders and the reason in the "
                                "allowed cycles file");
    }
    // An entry whose exact group was not found is a fault as well, which keeps the allow-list from
    // outliving its cycles.
    for (const AllowedCycle& cycle : allowedCycles)
        if (!seenCycles.count(cycle.folders)) {
            std::string names;
            for (const std::string& folder : cycle.folders)
                names += " " + folder;
            faults.push_back("allowed cycle" + names +
                             " no longer exists as listed: take it off the allowed list");
        }
    return faults;
}

std::vector<std::string> UnusedDependencies(const fs::path& sourceRoot,
                                            const std::vector<Module>& modules) {
    std::set<std::pair<std::string, std::string>> used;
    for (const Include& include : ReadIncludes(sourceRoot.lexically_normal())) {
        const Module* from = ModuleOf(modules, include.file);
        // An include that resolves to nothing in the tree cannot justify a link between modules.
        const Module* to = include.resolved.empty() ? nullptr : ModuleOf(modules, include.resolved);
        if (from && to && from != to) used.insert({from->name, to->name});
    }
    std::vector<std::string> unused;
    for (const Module& module : modules) {
        // Both kinds of link are merged, since an include uses a link whichever way it was
        // declared.
        std::set<std::string> all = module.publicDependencies;
        all.insert(module.privateDependencies.begin(), module.privateDependencies.end());
        for (const std::string& dependency : all)
            if (!used.count({module.name, dependency}))
                unused.push_back(module.name + " -> " + dependency);
    }
    return unused;
}

} // namespace layers
