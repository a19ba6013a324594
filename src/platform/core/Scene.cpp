/*
 * Finds a scene's root objects by scanning the current world, and hands scene loading and
 * active-scene queries to that world.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    World* world = World::CurrentOrNull();
    if (!world) return roots;
    // The pointers returned do not own their objects; empty slots are skipped.
    for (const auto& object : world->objects())
        if (object && object->scene() == this && !object->transform()->parent())
            roots.push_back(object.get());
    return roots;
}

void SceneManager::LoadScene(const std::string& name) { World::Current().RequestSceneLoad(name); }

Scene& SceneManager::GetActiveScene() { return World::Current().activeScene(); }

} // namespace platform
