#pragma once

#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace platform {

/// A sprite (a texture by content path) or, without one, a plain rectangle of its colour.
/// A filled image shows only fillAmount of its width (progress bars).
class Image : public Graphic {
    GW_OBJECT(Image, Graphic)
public:
    GW_MEMBER_ENUM(Type, Simple, Filled)

    std::string sprite; ///< content path of the texture ("textures/ui/button.png"), or empty
    Type type = Type::Simple;
    float fillAmount = 1; ///< 0..1, for Filled images
};

} // namespace platform
