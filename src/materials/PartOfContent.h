#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// Marks one visible part of a content (one lump of a heap).
class PartOfContent : public platform::Behaviour {
    GW_OBJECT(PartOfContent, platform::Behaviour)
};

} // namespace Construction
