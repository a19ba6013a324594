#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/mesh/PrimitiveMesh.h"
#include "platform/physics/MeshCollider.h"

namespace testing_support {

/// A flat ground 1 km across whose top is at y = 0. A triangle surface, like the terrain's:
/// wheel rays against one huge box shape come back centimetres off, which makes stiff
/// suspensions chatter.
inline platform::GameObject* FlatGround() {
    auto* ground = platform::GameObject::Create("Ground");
    ground->transform()->SetLocalScale({100, 1, 100});
    ground->AddComponent<platform::MeshCollider>()->SetSharedMesh(
        platform::PrimitiveMesh::Get("plane"));
    return ground;
}

} // namespace testing_support
