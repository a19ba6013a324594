#pragma once

#include "platform/core/Reflection.h"

#include <memory>
#include <string>

namespace platform {

/// Content loaded from a file and shared by everyone who asks for the same path.
class Asset : public Object {
    GW_OBJECT(Asset, Object)
public:
    std::string path; ///< content path it was loaded from
    std::string GetName() const override { return path; }
};

/// A configuration asset: read-only data whose reflected fields come from a JSON file.
class ScriptableObject : public Asset {
    GW_OBJECT(ScriptableObject, Asset)
};

/// A stored object tree (JSON) that Instantiate copies into the scene.
class Template : public Asset {
    GW_OBJECT(Template, Asset)
public:
    std::shared_ptr<const Json> data;
};

} // namespace platform
