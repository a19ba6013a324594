/*
 * Keeps a game object's components, its active state and the searches for objects by name, path or
 * tag. The object owns its components, and the Transform made in the constructor links it to
 * parent and children. An object's own active flag combines with its parent's to give the state in
 * the hierarchy, which is stored and pushed down the tree on a change. The current World is told
 * of new components and activity changes only while the object is live. Searches walk the World's
 * list and return the first match or all matches.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace platform {

GW_REFLECT(GameObject) { t.Method("SetActive", &GameObject::SetActive); }

GameObject::GameObject() : GameObject("New Game Object") {}

// The Transform is created here and stored first, and AddComponent refuses another. transform_ is
// a plain pointer into components_, taken before ownership moves there.
GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

// A vector does not promise the order in which it destroys its elements, hence the explicit loop.
// transform_ stays valid while the other components are destroyed.
GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform, added first, goes last.
    while (!components_.empty())
        components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateGameObject(std::move(name), parent);
}

// Walks up to the root, putting each parent's name in front: a Wheel below a root Car gives
// "Car/Wheel", without a leading slash.
std::string GameObject::GetPath() const {
    std::string path = name;
    for (Transform* t = transform_->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// Flags of the whole subtree are updated before the World hears of the change. Below an inactive
// parent only activeSelf_ changes, and the World is not called.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    Transform* parent = transform_->parent();
    // A root counts as having an active parent, so its own flag alone decides.
    UpdateHierarchyActive(parent ? parent->gameObject()->activeInHierarchy_ : true);
    if (!live_ || wasActive == activeInHierarchy_) return;
    if (activeInHierarchy_)
        World::Current().ActivateTree(this);
    else
        World::Current().DeactivateTree(this);
}

// Children keep their own activeSelf_. With the parent off, a child set to active becomes inactive
// in the hierarchy, and it returns when the parent does; a child switched off itself stays off.
void GameObject::UpdateHierarchyActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Transform* child : transform_->children_)
        child->gameObject()->UpdateHierarchyActive(activeInHierarchy_);
}

// Appends parents before their children and does not clear out first.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* child : transform_->children_)
        child->gameObject()->CollectSubtree(out);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.isComponent || !type.create) {
        Log::Error("AddComponent: " + type.name + " is not a component that can be created");
        return nullptr;
    }
    // Types are compared by address, which relies on each type having a single TypeInfo.
    if (&type == &Transform::StaticType()) {
        Log::Error("AddComponent: a game object has exactly one Transform");
        return nullptr;
    }
    std::unique_ptr<Component> component(static_cast<Component*>(type.create()));
    return AttachComponent(std::move(component));
}

// The owner is set and the component stored before the World is told, so its handler finds the
// component in place. The returned pointer stays owned by this object.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component* added = component.get();
    components_.push_back(std::move(component));
    if (live_) World::Current().OnComponentAdded(added);
    return added;
}

// Components are tried in the order they were added, and the first match wins.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& component : components_)
        if (type.isInstance(component.get())) return component.get();
    return nullptr;
}

// An unknown type name gives null, just like a component that is not there.
Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    return type ? GetComponent(*type) : nullptr;
}

namespace {

bool MatchesPath(GameObject* object, std::string_view path) {
    // "A/B/C": the object is C, its parent B, whose parent A is a root.
    Transform* t = object->transform();
    while (!path.empty()) {
        auto slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->gameObject()->name != last) return false;
        t = t->parent();
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    }
    // The names must also end at a root: "Car/Wheel" does not match when Car itself has a parent.
    return t == nullptr;
}

} // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    // This is decided before the leading slash is removed, so "/Car" finds only a root named Car,
    // while "Car" finds an object of that name at any depth.
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    if (isPath && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    for (const auto& object : world->objects()) {
        if (!object || !object->activeInHierarchy_ || object->destroyPending_) continue;
        if (isPath ? MatchesPath(object.get(), nameOrPath) : object->name == nameOrPath)
            return object.get();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view wanted) {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    for (const auto& object : world->objects())
        if (object && object->activeInHierarchy_ && !object->destroyPending_ &&
            object->tag == wanted)
            return object.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view wanted) {
    std::vector<GameObject*> found;
    World* world = World::CurrentOrNull();
    if (!world) return found;
    for (const auto& object : world->objects())
        if (object && object->activeInHierarchy_ && !object->destroyPending_ &&
            object->tag == wanted)
            found.push_back(object.get());
    return found;
}

// The targets are copied first because a called method may add or remove components, or even
// destroy this object. Each Ref is checked again just before its call, so a component that has
// gone is skipped, and one added meanwhile does not get this message.
void GameObject::SendMessage(const std::string& methodName, const Argument& argument) {
    std::vector<Ref<Component>> targets;
    for (const auto& component : components_)
        targets.emplace_back(component.get());
    for (auto& target : targets)
        if (Component* component = target.get())
            component->GetType().CallMethod(*component, methodName, argument);
}

} // namespace platform
