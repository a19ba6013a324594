#pragma once

#include "materials/ContentType.h"

namespace Construction {

/// Told about each delivery into an unloading zone it listens to.
class IContentReceiveListener {
public:
    virtual ~IContentReceiveListener() = default;
    virtual void OnContentReceive(ContentType contentType) = 0;
};

} // namespace Construction
