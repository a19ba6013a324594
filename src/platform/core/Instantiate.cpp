/*
 * Creates objects at run time by copying a live tree or building a template, and forwards
 * destruction and scene persistence to the current world. The Instantiate overloads get a tree
 * from SceneLoader, set the pose of its first root where one is needed, and then move the tree
 * into World::Adopt. The pose has to be written before that move, and the first object Adopt
 * returns is the result.
 */
#include "platform/core/Instantiate.h"

#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace platform {

GameObject* Instantiate(const GameObject& original, Transform* parent,
                        bool instantiateInWorldSpace) {
    LoadResult copy = SceneLoader::Clone(original);
    GameObject* root = copy.tree.roots.front();
    Transform* transform = root->transform();
    // At the root, local and world values are the same, so the original's world pose can be stored
    // as local values. Under a parent without the world-space flag this is skipped and the clone's
    // own local values stand.
    if (!parent || instantiateInWorldSpace) {
        transform->SetLocalPosition(original.transform()->position());
        transform->SetLocalRotation(original.transform()->rotation());
        transform->SetLocalScale(original.transform()->lossyScale());
    }
    if (parent && instantiateInWorldSpace) {
        // Adopt keeps local values; turn the world pose into one relative to the parent.
        transform->SetLocalPosition(parent->InverseTransformPoint(transform->localPosition()));
        // A world rotation is the parent's times the local one, so the parent's inverse goes on
        // the left. With the parent turned 90 degrees about an axis and the original 120 about the
        // same axis, the local turn is 30.
        transform->SetLocalRotation(Quaternion::Inverse(parent->rotation()) *
                                    transform->localRotation());
    }
    return World::Current().Adopt(std::move(copy.tree), parent).front();
}

GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    LoadResult copy = SceneLoader::Clone(original);
    Transform* transform = copy.tree.roots.front()->transform();
    // Position and rotation arrive as world values and are converted only when there is a parent.
    transform->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    transform->SetLocalRotation(parent ? Quaternion::Inverse(parent->rotation()) * rotation
                                       : rotation);
    return World::Current().Adopt(std::move(copy.tree), parent).front();
}

GameObject* Instantiate(const Template& source, Transform* parent) {
    LoadResult built = SceneLoader::BuildTemplate(source);
    // Must come before the tree is used: a failed build is logged and ends here with null.
    if (!built.ok()) {
        Log::Error(built.error);
        return nullptr;
    }
    return World::Current().Adopt(std::move(built.tree), parent).front();
}

GameObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    LoadResult built = SceneLoader::BuildTemplate(source);
    if (!built.ok()) {
        Log::Error(built.error);
        return nullptr;
    }
    Transform* transform = built.tree.roots.front()->transform();
    transform->SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    transform->SetLocalRotation(parent ? Quaternion::Inverse(parent->rotation()) * rotation
                                       : rotation);
    return World::Current().Adopt(std::move(built.tree), parent).front();
}

void Destroy(Object* object, float delay) { World::Current().Destroy(object, delay); }

void DestroyImmediate(Object* object) { World::Current().DestroyImmediate(object); }

// Accepts a game object or one of its components, which stands for its owner. Null and other kinds
// of object are ignored, since both casts then give null.
void DontDestroyOnLoad(Object* object) {
    GameObject* target = dynamic_cast<GameObject*>(object);
    if (!target)
        if (auto* component = dynamic_cast<Component*>(object)) target = component->gameObject();
    if (!target) return;
    World::Current().MoveToDontDestroy(target);
}

} // namespace platform
