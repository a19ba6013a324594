/*
 * Looks up the RectTransform among the object's components on each call, caching nothing here.
 */
#include "platform/ui/UIBehaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace platform {

GW_REFLECT(UIBehaviour) {}

RectTransform* UIBehaviour::rectTransform() const { return GetComponent<RectTransform>(); }

} // namespace platform
