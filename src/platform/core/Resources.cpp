/*
 * Turns a content path into text, parsed JSON, a template or a configuration asset. FullPath
 * checks the path, LoadText reads the file, LoadJson parses it, and LoadTemplate and LoadAsset
 * build objects from that JSON. One process-wide cache owns the parsed JSON and the assets, so
 * callers hold plain pointers that end with ClearCache or a change of root. A file that fails to
 * read or parse is not cached and is tried again on the next call.
 */
#include "platform/core/Resources.h"

#include "platform/core/FieldJson.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace platform {

namespace {

// Keys are the path text as given, so "a.json" and "./a.json" are two entries. Templates and
// configuration assets share one map, so a path holds one or the other.
struct Cache {
    std::string root = "content";
    std::map<std::string, std::unique_ptr<Json>, std::less<>> json;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

/// Configuration assets stand alone: they cannot point at scene objects.
class AssetLoadContext final : public LoadContext {
public:
    // Drops the resolver and keeps only the first message; LoadAsset checks it after each field.
    void AddReference(const std::string& id, Resolver) override {
        if (firstError.empty()) firstError = "a configuration asset cannot refer to #" + id;
    }
    std::string firstError;
};

} // namespace

void Resources::SetContentRoot(const std::string& root) {
    Cache& cache = TheCache();
    // Keys are relative to the root, so under a new root they would name other files. Setting the
    // same root again keeps the cache.
    if (cache.root != root) {
        cache.root = root;
        ClearCache();
    }
}

const std::string& Resources::contentRoot() { return TheCache().root; }

std::string Resources::FullPath(std::string_view path, std::string* error) {
    std::filesystem::path relative(path);
    // Content paths come from content files; they must stay inside the content folder.
    bool escapes = relative.is_absolute() || path.empty();
    // Compares whole path parts: "a/../b.json" is refused although it would end inside the root,
    // while "a..b.json" passes.
    for (const auto& part : relative)
        if (part == "..") escapes = true;
    if (escapes) {
        SetError(error,
                 "content path \"" + std::string(path) + "\" is not inside the content folder");
        return {};
    }
    return (std::filesystem::path(TheCache().root) / relative).string();
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* error) {
    std::string full = FullPath(path, error);
    if (full.empty()) return std::nullopt;
    std::error_code ignored;
    // With an error_code this does not throw. A missing file passes both checks below and gets its
    // message from the failed open.
    auto status = std::filesystem::status(full, ignored);
    if (std::filesystem::is_directory(status)) {
        SetError(error, "content path is a folder, not a file: " + full);
        return std::nullopt;
    }
    // Only regular files are opened: a FIFO or a device in the content folder would block
    // the open until something writes to it.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        SetError(error, "content file " + full + " is not a regular file");
        return std::nullopt;
    }
    std::ifstream file(full, std::ios::binary);
    if (!file) {
        SetError(error, std::string(std::filesystem::exists(full, ignored)
                                        ? "content file cannot be read: "
                                        : "content file not found: ") +
                            full);
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets failbit on text, not on file, so it yields an empty string and no error.
    text << file.rdbuf();
    if (file.bad()) {
        SetError(error, "content file cannot be read: " + full);
        return std::nullopt;
    }
    return text.str();
}

const Json* Resources::LoadJson(std::string_view path, std::string* error) {
    Cache& cache = TheCache();
    auto found = cache.json.find(path);
    if (found != cache.json.end()) return found->second.get();
    auto text = LoadText(path, error);
    if (!text) return nullptr;
    std::string where;
    Json parsed = ParseJson(*text, &where, {.allowComments = true});
    if (parsed.is_discarded()) {
        SetError(error, std::string(path) + ": " + where);
        return nullptr;
    }
    auto stored = std::make_unique<Json>(std::move(parsed));
    const Json* result = stored.get();
    cache.json.emplace(std::string(path), std::move(stored));
    return result;
}

Template* Resources::LoadTemplate(std::string_view pathOrName, std::string* error) {
    std::string path(pathOrName);
    // The length test comes first: for a shorter name size() - 5 would wrap around and substr
    // would throw.
    if (path.size() < 5 || path.substr(path.size() - 5) != ".json")
        path = "templates/" + path + ".json";
    Cache& cache = TheCache();
    auto found = cache.assets.find(path);
    if (found != cache.assets.end()) return dynamic_cast<Template*>(found->second.get());
    const Json* json = LoadJson(path, error);
    if (!json) return nullptr;
    if (!json->is_object()) {
        SetError(error, path + ": a template is one object tree (a JSON object)");
        return nullptr;
    }
    auto asset = std::make_unique<Template>();
    asset->path = path;
    // The template gets its own copy, so whoever shares data keeps it after the cache is cleared.
    asset->data = std::make_shared<const Json>(*json);
    Template* result = asset.get();
    cache.assets.emplace(path, std::move(asset));
    return result;
}

ScriptableObject* Resources::LoadAsset(std::string_view path, const TypeInfo& type,
                                       std::string* error) {
    Cache& cache = TheCache();
    auto found = cache.assets.find(path);
    if (found != cache.assets.end()) {
        auto* asset = dynamic_cast<ScriptableObject*>(found->second.get());
        // The cached object may have been loaded as another type: a derived one serves a request
        // for its base, but not the reverse.
        if (asset && asset->GetType().IsA(type)) return asset;
        SetError(error, std::string(path) + " is not a " + type.name);
        return nullptr;
    }
    const Json* json = LoadJson(path, error);
    if (!json) return nullptr;
    std::string file(path);
    if (!json->is_object()) {
        SetError(error, file + ": a configuration asset is a JSON object");
        return nullptr;
    }
    // Without a "type" key the requested type is built; with one, the file may pick a class
    // derived from it.
    const TypeInfo* actual = &type;
    if (auto named = json->find("type"); named != json->end()) {
        actual = named->is_string() ? TypeRegistry::Find(named->get<std::string>()) : nullptr;
        if (!actual || !actual->IsA(type)) {
            SetError(error, file + ": type " + named->dump() + " is not a " + type.name);
            return nullptr;
        }
    }
    // create is empty for abstract classes. The ScriptableObject test makes the static_cast below
    // valid, since create returns a plain Object*.
    if (!actual->create || !actual->IsA(ScriptableObject::StaticType())) {
        SetError(error, file + ": " + actual->name + " is not a configuration asset type");
        return nullptr;
    }
    std::unique_ptr<ScriptableObject> asset(static_cast<ScriptableObject*>(actual->create()));
    asset->path = file;
    AssetLoadContext context;
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (it.key() == "type") continue;
        const TypeInfo* declaring = nullptr;
        const FieldInfo* field = actual->FindField(it.key(), &declaring);
        if (!field) {
            SetError(error, file + ": " + actual->name + " has no field \"" + it.key() + "\"");
            return nullptr;
        }
        // The field may be inherited, and its accessor expects a pointer to the class that
        // declared it, hence declaring and not actual.
        if (auto failure = field->read(declaring->cast(asset.get()), it.value(), context)) {
            SetError(error, file + ": " + actual->name + "." + it.key() + ": " + *failure);
            return nullptr;
        }
        if (!context.firstError.empty()) {
            SetError(error,
                     file + ": " + actual->name + "." + it.key() + ": " + context.firstError);
            return nullptr;
        }
    }
    ScriptableObject* result = asset.get();
    // Stored only after each key was read, so no half-filled object is handed out. After a failure
    // the parsed JSON stays cached, so an edited file is read again only after ClearCache.
    cache.assets.emplace(file, std::move(asset));
    return result;
}

void Resources::ClearCache() {
    Cache& cache = TheCache();
    cache.json.clear();
    cache.assets.clear();
}

} // namespace platform
