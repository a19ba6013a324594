#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Behaviour;
class Component;
class GameObject;
class Scene;
class Transform;
struct RoutineEntry;
struct TweenState;

/// Points of the frame at which platform services (physics, input, drawing) plug in.
enum class FrameHook {
    FrameStart,  ///< before anything else of the frame (input polling)
    PhysicsStep, ///< inside each fixed step, after FixedUpdate (physics and its messages)
    Render,      ///< after LateUpdate
};

/// Objects built but not yet part of a live scene (scene loading, instantiation): no lifecycle
/// call has run on them, and dropping the tree deletes them without any.
struct StagedTree {
    std::vector<std::unique_ptr<GameObject>> objects; ///< every object, parents first
    std::vector<GameObject*> roots;
    StagedTree();
    StagedTree(StagedTree&&) noexcept;
    StagedTree& operator=(StagedTree&&) noexcept;
    ~StagedTree();
};

/// The running engine: owns the scenes and their objects, the clocks, routines, delayed calls
/// and tweens, and drives the frame (Frame.cpp). One world is current at a time; the static
/// engine API (Time, GameObject::Find, Object::Destroy, SceneManager ...) acts on it.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    /// Runs one frame of `deltaTime` real seconds.
    void RunFrame(float deltaTime);
    /// Only the Update calls of one frame (benchmarks and tools measure it on its own).
    void RunUpdatePhase();

    TimeState time;

    // Objects ------------------------------------------------------------------------------
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    /// Makes a staged tree live in the active scene (or under parent), then runs Awake and
    /// OnEnable on it. Returns the roots.
    std::vector<GameObject*> Adopt(StagedTree&& tree, Transform* parent = nullptr,
                                   Scene* scene = nullptr);
    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);
    /// Every live game object, in creation order (inactive ones included); entries of objects
    /// destroyed this frame are null until the end of the frame.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Scenes ------------------------------------------------------------------------------
    Scene& activeScene() { return *activeScene_; }
    Scene& dontDestroyScene() { return *dontDestroyScene_; }
    /// Asks for a scene to replace the running one. The load goes in steps at the ends of
    /// the next frames, so that a loading screen shown with the request is drawn, and drawn
    /// again with its progress between the steps: the ends of this frame and the next only
    /// pass (the screen is drawn), the one after builds the scene's objects aside and the
    /// one after that replaces the scene.
    void RequestSceneLoad(std::string name);
    /// How far a requested load has come, 0 to 1; negative when none is under way.
    float sceneLoadProgress() const;
    /// Moves a requested load on by one step (the frame driver calls this at a frame's end).
    void AdvanceSceneLoad();
    /// Loads a scene now, all steps at once. Returns false and logs when the file is missing
    /// or refused; the running scene then stays.
    bool LoadSceneNow(const std::string& name);
    void MoveToDontDestroy(GameObject* root);
    Event<Scene&> sceneLoaded;

    // Quitting ----------------------------------------------------------------------------
    /// Calls OnApplicationQuit on every behaviour and the quitting event, once.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    Event<> quitting;

    // Platform services -------------------------------------------------------------------
    int AddHook(FrameHook hook, std::function<void()> call);
    void RemoveHook(int id);

    // Used by the object model ----------------------------------------------------------
    void OnComponentAdded(Component* component);
    void RegisterComponent(Component* component);
    void ActivateTree(GameObject* root);
    void DeactivateTree(GameObject* root);
    void BehaviourEnabledChanged(Behaviour* behaviour);
    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Behaviour* owner);
    void StopRoutinesOfObject(const GameObject* object);
    void ScheduleInvoke(Behaviour* owner, const std::string& method, float delay, float repeat);
    void CancelInvokes(const Behaviour* owner, const std::string* method);
    bool HasInvokes(const Behaviour* owner, const std::string* method) const;
    std::vector<std::unique_ptr<TweenState>>& tweens() { return tweens_; }

private:
    friend class SceneManager;

    void FlushStarts();
    void EnableBehaviour(Behaviour* behaviour);
    void DisableBehaviour(Behaviour* behaviour);
    template <class Call> void RunPhase(const char* phase, Call call);
    void RunFixedStep();
    void DropUntakenSteps();
    void RunRoutines(bool afterFixedStep);
    void RunInvokes();
    void RunTweens();
    void FlushDestroyed();
    void DestroyNow(Object* object);
    void DestroyGameObjectNow(GameObject* root);
    void DestroyComponentNow(Component* component);
    void CompactBehaviours();
    void RunHooks(FrameHook hook);
    void UnloadScene(Scene& scene);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_; ///< creation order; null where destroyed
    bool behavioursHaveHoles_ = false;
    bool objectsHaveHoles_ = false;
    std::vector<Ref<Behaviour>> pendingStart_;
    uint64_t nextCreationOrder_ = 1;

    std::vector<Ref<Object>> destroyQueue_;
    struct DelayedDestroy {
        Ref<Object> object;
        double time;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    RoutineId nextRoutineId_ = 1;
    uint64_t fixedStepCount_ = 0;

    struct PendingInvoke {
        Ref<Behaviour> owner;
        std::string method;
        double due;
        float repeat; ///< seconds between calls; negative for a single call
        uint64_t order;
    };
    std::vector<PendingInvoke> invokes_;
    uint64_t nextInvokeOrder_ = 1;

    std::vector<std::unique_ptr<TweenState>> tweens_;

    struct Hook {
        int id;
        FrameHook phase;
        std::function<void()> call;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;

    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> dontDestroyScene_;
    /// Builds a scene's objects aside; false (logged) when the file is missing or refused.
    bool BuildSceneAside(const std::string& name, StagedTree& tree, float& milliseconds);
    /// Replaces the running scene with objects built aside.
    void ReplaceScene(const std::string& name, StagedTree&& tree, float buildMilliseconds);

    std::string pendingScene_;
    enum class SceneLoadStep { None, Requested, Shown, Built };
    SceneLoadStep sceneLoadStep_ = SceneLoadStep::None;
    StagedTree builtScene_;
    float builtSceneMilliseconds_ = 0;
    bool quitRequested_ = false;
    World* previous_ = nullptr;
};

} // namespace platform
