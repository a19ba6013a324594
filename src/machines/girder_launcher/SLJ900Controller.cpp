#include "machines/girder_launcher/SLJ900Controller.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(SLJ900Controller) { t.Method("ResetTouching", &SLJ900Controller::ResetTouching); }

} // namespace Construction
