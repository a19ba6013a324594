/*
 * Holds a node's local pose and its hierarchy links, and works out world values from them when
 * asked. The class has no field for a cached world value, so the local setters are plain writes
 * with nothing to invalidate. Parent and child links are raw pointers that own nothing, and each
 * link is stored on both sides, so code that edits one side must edit the other as well.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string_view>
#include <vector>

namespace platform {

enum class Space { World, Self };

/// Position, rotation and scale of a game object relative to its parent, and its place in
/// the hierarchy. World values are derived from the chain of parents on request.
class Transform final : public Component {
    GW_OBJECT(Transform, Component)
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& value) { localPosition_ = value; }
    Quaternion localRotation() const { return localRotation_; }
    // Normalising on entry keeps the stored rotation at unit length, so callers may pass a product
    // or blend that has drifted slightly.
    void SetLocalRotation(const Quaternion& value) { localRotation_ = value.normalized(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& value) { localScale_ = value; }
    // Angles are recovered from the quaternion, which does not keep whole turns: 370 and 10
    // degrees about one axis are the same orientation.
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        localRotation_ = Quaternion::Euler(degrees);
    }

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& world, const Quaternion& rotation);
    /// Approximate world scale (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;

    // Each of these axes asks for the world rotation again; keep the result when it is needed
    // repeatedly.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

    Transform* parent() const { return parent_; }
    /// Moves this transform under parent (null: the scene root). With worldPositionStays the
    /// world pose is kept, otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // This is the live list. World::Adopt appends to it, so creating a child while iterating can
    // invalidate the iteration; copy it first.
    const std::vector<Transform*>& children() const { return children_; }
    /// A descendant by name or relative path "A/B".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Passes an index beyond any real child count, so it depends on SetSiblingIndex treating that
    // as the end.
    void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Applies rotation alone, so position and scale have no influence on the result.
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void Translate(const Vector3& offset, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());
    // Reads the target's position once; the transform does not keep following it.
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

private:
    // World links and clears parent_ and children_ directly when it adopts or frees a tree.
    friend class GameObject;
    friend class World;
    void DetachFromParent();

    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity();
    // One is the neutral scale; zero would collapse everything below this node.
    Vector3 localScale_ = Vector3::one();
    // Null marks a root, which is what World tests for.
    Transform* parent_ = nullptr;
    // Kept in sibling order; the objects themselves are owned by the world.
    std::vector<Transform*> children_;
};

} // namespace platform
