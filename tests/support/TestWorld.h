#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

/// A world for one test: the log is captured (and kept off the console), frames are stepped
/// with a fixed frame time, and a temporary content folder can be filled with files.
class TestWorld {
public:
    explicit TestWorld(float frameTime = 0.02f);
    ~TestWorld();

    platform::World& world() { return *world_; }
    /// Runs frames of the fixed frame time.
    void Step(int frames = 1);
    /// Runs frames until this much real time has passed.
    void Simulate(float seconds);

    /// Writes a file into the test's content folder (which is the content root).
    void WriteContent(const std::string& path, const std::string& text);
    const std::filesystem::path& contentFolder() const { return content_; }

    template <class T> T* Make(const std::string& name, platform::Transform* parent = nullptr) {
        auto* object = platform::GameObject::Create(name, parent);
        return object->AddComponent<T>();
    }

    static bool Logged(platform::LogLevel level, const std::string& text) {
        return platform::Log::HasCaptured(level, text);
    }
    static std::vector<std::string> Errors();

private:
    float frameTime_;
    std::filesystem::path content_;
    std::unique_ptr<platform::World> world_;
};

/// Every lifecycle call of every Recorder, in order, as "name:Call".
std::vector<std::string>& Calls();

/// A behaviour that writes its lifecycle calls into Calls(); hooks let a test act inside one.
class Recorder : public platform::Behaviour {
    GW_OBJECT(Recorder, platform::Behaviour)
public:
    std::string label;
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onDisable, onDestroy;
    int counter = 0;
    platform::Ref<platform::GameObject> other;
    platform::Ref<Recorder> otherRecorder;
    platform::EventList onCount; ///< bound calls run by Count()

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void Count() {
        ++counter;
        onCount.Invoke();
    }
    void Add(int amount) { counter += amount; }

private:
    void Record(const char* call);
};

} // namespace testing_support
