/*
 * Answers questions about a component from the game object it is attached to; while unattached it
 * has a null transform and an empty name.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace platform {

GW_REFLECT(Component) {}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

std::string Component::GetName() const { return gameObject_ ? gameObject_->name : std::string(); }

// Call only while attached: the reference points into the game object.
const std::string& Component::tag() const { return gameObject_->tag; }

bool Component::CompareTag(std::string_view otherTag) const {
    return gameObject_ && gameObject_->tag == otherTag;
}

} // namespace platform
