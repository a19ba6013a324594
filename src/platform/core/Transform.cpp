/*
 * Keeps position, rotation and scale relative to the parent and derives world values by walking up
 * the parent chain on each call, with no cache to invalidate. World setters convert back into the
 * parent's space. Changing the parent also updates the children lists, the scene and the active
 * state of the moved subtree.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>

namespace platform {

GW_REFLECT(Transform) {}

// Scales, rotates, then moves, and repeats this in each ancestor. Without rotation, scale 2 and
// position (1,0,0) take (3,0,0) to (7,0,0); a parent at (10,0,0) makes that (17,0,0).
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 point = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformPoint(point) : point;
}

// Undoes the steps in reverse, outermost ancestor first: (17,0,0) becomes (7,0,0), then (6,0,0),
// then (3,0,0). An axis with scale 0 has no inverse and gives 0 instead of dividing by zero.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    auto divide = [](float value, float scale) { return scale == 0 ? 0.0f : value / scale; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
            divide(unrotated.z, localScale_.z)};
}

// Like TransformPoint but without the positions, so a vector is scaled and rotated, not moved.
Vector3 Transform::TransformVector(const Vector3& local) const {
    Vector3 vector = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformVector(vector) : vector;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(world) : world;
    Vector3 unrotated = Quaternion::Inverse(localRotation_) * inParent;
    auto divide = [](float value, float scale) { return scale == 0 ? 0.0f : value / scale; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
            divide(unrotated.z, localScale_.z)};
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Normalising keeps rounding errors from building up over repeated updates.
void Transform::SetRotation(const Quaternion& world) {
    localRotation_ =
        (parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world).normalized();
}

void Transform::SetPositionAndRotation(const Vector3& world, const Quaternion& worldRotation) {
    SetPosition(world);
    SetRotation(worldRotation);
}

// Multiplies the scales axis by axis and ignores rotation, so it is only approximate when a
// rotated child sits under a parent with uneven scale.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds: " + std::to_string(index) + " of " + GetName());
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Takes one name per step and follows the first child that matches, without trying later siblings
// of the same name. An empty path or a missing name gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject()->name == part) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// A transform counts as a child of itself, which lets SetParent reject both itself and its
// descendants as a new parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots are ordered by creation in their scene.
        return 0;
    }
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The range is taken after removal. Moving A in [A,B,C] to index 2 leaves [B,C] and gives
    // [B,C,A]; index 99 is clamped to the same place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: cannot move " + GetName() + " under its own descendant " +
                   newParent->GetName());
        return;
    }
    GameObject* object = gameObject();
    if (newParent && object->live_ != newParent->gameObject()->live_) {
        Log::Error("SetParent: " + GetName() + " and " + newParent->GetName() +
                   " do not belong to the same world");
        return;
    }
    // Must be read before detaching, since all of these depend on the old parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = object->activeInHierarchy_;

    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
        // World scale 6 under parent scale 2 gives local scale 3. Where the parent's scale is 0,
        // the world value is kept as the local one.
        auto divide = [](float value, float scale) { return scale == 0 ? value : value / scale; };
        localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
    }

    // The whole subtree moves to the new parent's scene; detaching to no parent keeps the current
    // scene.
    if (newParent && newParent->gameObject()->scene_ != object->scene_) {
        std::vector<GameObject*> subtree;
        object->CollectSubtree(subtree);
        for (GameObject* member : subtree)
            member->scene_ = newParent->gameObject()->scene_;
    }
    // The flags are updated first, then the world is told only if the object is live and its state
    // really changed.
    object->UpdateHierarchyActive(newParent ? newParent->gameObject()->activeInHierarchy_ : true);
    if (object->live_ && wasActive != object->activeInHierarchy_) {
        if (object->activeInHierarchy_)
            World::Current().ActivateTree(object);
        else
            World::Current().DeactivateTree(object);
    }
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + offset);
    else
        SetPosition(position() + TransformDirection(offset));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion delta = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        localRotation_ = (localRotation_ * delta).normalized();
    else
        SetRotation(delta * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        localRotation_ = (localRotation_ * Quaternion::AngleAxis(angle, axis)).normalized();
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion delta = Quaternion::AngleAxis(angle, axis);
    // The offset from the point is rotated, then added back: at (1,0,0), half a turn about the y
    // axis through the origin leads to (-1,0,0).
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 direction = worldTarget - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

} // namespace platform
