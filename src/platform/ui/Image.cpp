#include "platform/ui/Image.h"

#include "platform/core/Reflect.h"

namespace platform {

GW_REFLECT(Image) {
    t.Field("sprite", &Image::sprite);
    // "type" names the component in scene files, so the image type goes by another key.
    t.Field("imageType", &Image::type);
    t.Field("fillAmount", &Image::fillAmount);
}

} // namespace platform
