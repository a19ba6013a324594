#pragma once

#include <string>
#include <vector>

namespace platform {

class GameObject;

/// A loaded scene: its name and the objects at its root.
class Scene {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}
    std::string name;
    std::string path; ///< content path of the scene file, empty for a scene built in code
    bool isLoaded = true;
    /// Root objects of this scene in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
};

/// Loads scenes by name from content/scenes/NAME.json at the end of the frame.
class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static Scene& GetActiveScene();
};

} // namespace platform
