#pragma once

#include "platform/core/Asset.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Content by path relative to the content root: text, JSON, templates and configuration
/// assets. Loaded assets are cached for the life of the process.
class Resources {
public:
    static void SetContentRoot(const std::string& root);
    static const std::string& contentRoot();
    /// The file behind a content path; empty (with error) for paths that leave the root.
    static std::string FullPath(std::string_view path, std::string* error = nullptr);

    static std::optional<std::string> LoadText(std::string_view path, std::string* error = nullptr);
    /// Parsed JSON of a content file, cached.
    static const Json* LoadJson(std::string_view path, std::string* error = nullptr);
    /// A template by content path ("templates/arrow.json") or by bare name ("Arrow", looked up
    /// as "templates/Arrow.json").
    static Template* LoadTemplate(std::string_view pathOrName, std::string* error = nullptr);
    /// A configuration asset of the given type, read through its reflected fields.
    static ScriptableObject* LoadAsset(std::string_view path, const TypeInfo& type,
                                       std::string* error = nullptr);

    template <class T> static T* Load(std::string_view path, std::string* error = nullptr) {
        if constexpr (std::is_same_v<T, Template>)
            return LoadTemplate(path, error);
        else
            return static_cast<T*>(LoadAsset(path, T::StaticType(), error));
    }

    /// Forgets every cached file and asset (tests that rewrite content use it).
    static void ClearCache();
};

} // namespace platform
