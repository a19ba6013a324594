#pragma once

namespace Construction {

/// Told when content leaves the volume around a load.
class IContentLose {
public:
    virtual ~IContentLose() = default;
    virtual void OnContentLose() = 0;
};

} // namespace Construction
