#include "platform/ui/Image.h"

#include "platform/core/Reflect.h"

namespace platform {

GW_REFLECT(Image) {
    t.Field("sprite", &Image::sprite);
    t.Field("type", &Image::type);
    t.Field("fillAmount", &Image::fillAmount);
}

} // namespace platform
