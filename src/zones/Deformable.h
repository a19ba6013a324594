#pragma once

#include "platform/core/Behaviour.h"

namespace Construction {

/// A piece of ground that vehicles push in. For now only the marker with its collider (on the
/// same object) that deform zones watch; the mesh deformation, which rebuilds that collider
/// from the pushed-in mesh, is added to this class with the ground.
class Deformable : public platform::Behaviour {
    GW_OBJECT(Deformable, platform::Behaviour)
};

} // namespace Construction
