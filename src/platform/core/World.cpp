/*
 * Owns the live objects of a running game and drives their lifecycle. New trees enter through
 * Adopt, which registers and wakes their behaviours and queues each Start for FlushStarts; Destroy
 * only marks and queues, and FlushDestroyed does the freeing. Lifecycle calls may create or
 * destroy objects, so the loops around them work on collected Ref lists and look each one up
 * again. Freed objects leave null slots that CompactBehaviours closes later. Scene loading builds
 * a tree aside and then uses these same paths to swap it in.
 */
#include "platform/core/World.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineEntry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Tween.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform {

namespace {
// Worlds nest: the constructor saves the previous one and the destructor restores it, so they must
// be destroyed in reverse order of creation.
World* currentWorld = nullptr;

/// The file a scene of this name is read from, inside the content folder.
std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }
} // namespace

StagedTree::StagedTree() = default;
// Defined where GameObject is a complete type, since moving and destroying the owned objects needs
// it.
StagedTree::StagedTree(StagedTree&&) noexcept = default;
StagedTree& StagedTree::operator=(StagedTree&&) noexcept = default;
StagedTree::~StagedTree() {
    // Children before parents, so no object outlives the transform it hangs under.
    while (!objects.empty())
        objects.pop_back();
}

World::World()
    : activeScene_(std::make_unique<Scene>("Untitled")),
      dontDestroyScene_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    previous_ = currentWorld;
    currentWorld = this;
}

// The world makes itself current again first, so that OnDestroy code asking for World::Current()
// reaches the world being torn down.
World::~World() {
    // Everything still alive is switched off and destroyed, the way a quitting game would.
    currentWorld = this;
    // An OnDestroy may create new objects, so several rounds are made; the limit stops a game that
    // would keep doing so forever.
    for (int round = 0; round < 8 && !objects_.empty(); ++round) {
        // Held as Refs because destroying one root may also destroy another.
        std::vector<Ref<GameObject>> roots;
        for (const auto& object : objects_)
            if (object && !object->transform()->parent()) roots.emplace_back(object.get());
        for (auto& root : roots)
            if (GameObject* object = root.get()) DestroyGameObjectNow(object);
        FlushDestroyed();
    }
    routines_.clear();
    tweens_.clear();
    currentWorld = previous_;
}

World& World::Current() {
    if (!currentWorld) {
        Log::Error("No world is running");
        std::abort();
    }
    return *currentWorld;
}

// For callers that can do without a world; Current aborts in that case.
World* World::CurrentOrNull() { return currentWorld; }

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
    // A single object goes in as a tree of one, so that scene choice, indexing and activation have
    // one implementation.
    StagedTree tree;
    tree.objects.push_back(std::make_unique<GameObject>(std::move(name)));
    tree.roots.push_back(tree.objects.back().get());
    return Adopt(std::move(tree), parent).front();
}

// Makes a staged tree live in separate passes: take ownership, link the roots, register the
// behaviours, then wake. Each pass finishes for the whole tree before the next begins.
std::vector<GameObject*> World::Adopt(StagedTree&& tree, Transform* parent, Scene* scene) {
    // An explicit scene wins, then the parent's scene, then the active one.
    Scene* target = scene ? scene : parent ? parent->gameObject()->scene() : activeScene_.get();
    std::vector<GameObject*> roots = tree.roots;
    for (auto& owned : tree.objects) {
        GameObject* object = owned.get();
        object->scene_ = target;
        object->live_ = true;
        // The object's slot in objects_, by which DestroyGameObjectNow finds its owning pointer
        // without a search.
        object->worldIndex_ = objects_.size();
        objects_.push_back(std::move(owned));
    }
    tree.objects.clear();
    tree.roots.clear();
    for (GameObject* root : roots) {
        if (parent) {
            // Keep the local values the tree was built with under its new parent.
            root->transform_->parent_ = parent;
            parent->children_.push_back(root->transform_);
        }
        // A root without a parent counts as standing under an active one. This must precede
        // ActivateTree, which reads the resulting state.
        root->UpdateHierarchyActive(parent ? parent->gameObject()->activeInHierarchy() : true);
    }
    // Register the behaviours of the whole tree before any lifecycle call, so that an Awake
    // that looks for another object of the tree finds it complete.
    for (GameObject* root : roots) {
        std::vector<GameObject*> subtree;
        root->CollectSubtree(subtree);
        for (GameObject* object : subtree)
            for (const auto& component : object->components_)
                RegisterComponent(component.get());
    }
    // Checked root by root at this point, since the Awake of an earlier root may have deactivated
    // or destroyed a later one.
    for (GameObject* root : roots)
        if (root->activeInHierarchy() && !root->destroyPending_) ActivateTree(root);
    return roots;
}

void World::RegisterComponent(Component* component) {
    component->OnAttached();
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    // SIZE_MAX means not yet listed; the test keeps a behaviour from being entered twice.
    if (!behaviour || behaviour->listIndex_ != SIZE_MAX) return;
    // Decides the order of Start calls. Unlike listIndex_, it does not change when the list is
    // compacted.
    behaviour->creationOrder_ = nextCreationOrder_++;
    behaviour->listIndex_ = behaviours_.size();
    behaviours_.push_back(behaviour);
}

void World::OnComponentAdded(Component* component) {
    RegisterComponent(component);
    // Added at run time to an active object: it wakes and enables at once.
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) BehaviourEnabledChanged(behaviour);
}

// Wakes and enables the behaviours of the active objects in a tree. Awake and OnEnable run back to
// back for one behaviour before the next is handled, so an OnEnable cannot count on later
// behaviours being awake. Inactive parts are passed over and can be woken by a later activation.
void World::ActivateTree(GameObject* root) {
    std::vector<GameObject*> subtree;
    root->CollectSubtree(subtree);
    // Collected before any call is made, because an Awake may change the hierarchy or the
    // component lists being walked.
    std::vector<Ref<Behaviour>> order;
    for (GameObject* object : subtree) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components_)
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                order.emplace_back(behaviour);
    }
    for (auto& ref : order) {
        Behaviour* behaviour = ref.get();
        if (!behaviour || behaviour->destroyPending_) continue;
        GameObject* object = behaviour->gameObject();
        if (!object->activeInHierarchy() || object->destroyPending_) continue;
        if (!behaviour->awakeCalled_) {
            // Set before the call, so a nested activation from inside Awake cannot run it a second
            // time.
            behaviour->awakeCalled_ = true;
            GuardedCall("Awake", behaviour, [behaviour] { behaviour->Awake(); });
            // Awake may have destroyed its own behaviour, so the raw pointer is renewed from the
            // Ref before use.
            behaviour = ref.get();
            if (!behaviour || behaviour->destroyPending_ || !object->activeInHierarchy()) continue;
        }
        if (behaviour->enabled_) EnableBehaviour(behaviour);
    }
}

// enableCalled_ pairs the two notifications: OnEnable is not repeated without an OnDisable
// between, and a behaviour that was never enabled gets no OnDisable.
void World::EnableBehaviour(Behaviour* behaviour) {
    if (behaviour->enableCalled_) return;
    behaviour->enableCalled_ = true;
    behaviour->UpdateRunnable();
    // Start is queued once, however often the behaviour is toggled before the flush; startQueued_
    // tells that an entry is already waiting.
    if (!behaviour->started_ && !behaviour->startQueued_) {
        behaviour->startQueued_ = true;
        pendingStart_.emplace_back(behaviour);
    }
    GuardedCall("OnEnable", behaviour, [behaviour] { behaviour->OnEnable(); });
}

void World::DisableBehaviour(Behaviour* behaviour) {
    if (!behaviour->enableCalled_) return;
    behaviour->enableCalled_ = false;
    behaviour->UpdateRunnable();
    GuardedCall("OnDisable", behaviour, [behaviour] { behaviour->OnDisable(); });
}

// Expects the active state to be updated beforehand, as it acts only on objects that now read
// inactive. Routines are stopped during collection, before the first OnDisable runs.
void World::DeactivateTree(GameObject* root) {
    std::vector<GameObject*> subtree;
    root->CollectSubtree(subtree);
    std::vector<Ref<Behaviour>> order;
    for (GameObject* object : subtree) {
        if (object->activeInHierarchy()) continue;
        StopRoutinesOfObject(object);
        for (const auto& component : object->components_)
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
                if (behaviour->enableCalled_) order.emplace_back(behaviour);
    }
    for (auto& ref : order) {
        Behaviour* behaviour = ref.get();
        // An earlier OnDisable may have switched the object on again; its behaviours then stay
        // enabled.
        if (behaviour && !behaviour->gameObject()->activeInHierarchy()) DisableBehaviour(behaviour);
    }
}

// Brings a behaviour in line with its enabled_ flag, both after a change and when it has just been
// added. On an inactive object nothing happens; ActivateTree reads the flag when the object
// becomes active.
void World::BehaviourEnabledChanged(Behaviour* behaviour) {
    GameObject* object = behaviour->gameObject();
    if (!object->activeInHierarchy() || behaviour->destroyPending_) return;
    // An object that is active wakes each of its behaviours once, enabled or not.
    if (!behaviour->awakeCalled_) {
        // Awake may free the behaviour, and only the Ref can tell that afterwards.
        Ref<Behaviour> ref(behaviour);
        behaviour->awakeCalled_ = true;
        GuardedCall("Awake", behaviour, [behaviour] { behaviour->Awake(); });
        if (!ref || behaviour->destroyPending_ || !object->activeInHierarchy()) return;
    }
    // Read after Awake, which may itself have changed the flag.
    if (behaviour->enabled_)
        EnableBehaviour(behaviour);
    else
        DisableBehaviour(behaviour);
}

void World::FlushStarts() {
    // A Start may enable or create further behaviours; they start in the same flush.
    for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(pendingStart_);
        std::sort(batch.begin(), batch.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
            Behaviour* left = a.get();
            Behaviour* right = b.get();
            // Vanished behaviours sort to the end and equal one another, which keeps the ordering
            // consistent as std::sort requires.
            if (!left || !right) return left != nullptr && right == nullptr;
            return left->creationOrder_ < right->creationOrder_;
        });
        for (auto& ref : batch) {
            Behaviour* behaviour = ref.get();
            if (!behaviour) continue;
            // Cleared even if Start is skipped below, so that a behaviour disabled before its turn
            // is queued again when it is next enabled.
            behaviour->startQueued_ = false;
            if (behaviour->started_ || !behaviour->enableCalled_ || behaviour->destroyPending_)
                continue;
            behaviour->started_ = true;
            GuardedCall("Start", behaviour, [behaviour] { behaviour->Start(); });
            // The runnable state is refreshed once Start has returned, and only if the behaviour
            // survived it.
            if ((behaviour = ref.get())) behaviour->UpdateRunnable();
        }
    }
}

// Marks the object now and frees it in FlushDestroyed, so pointers to it stay usable until then.
// The pending flag also prevents a second entry in the queue: a child of a marked object is
// already marked and returns at once.
void World::Destroy(Object* object, float delay) {
    if (!object || object->destroyPending_) return;
    if (delay > 0) {
        // The object is not marked while it waits, so it keeps running and can still be destroyed
        // earlier by another call.
        delayedDestroys_.push_back({Ref<Object>(object), time.time + delay});
        return;
    }
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying a Transform is not allowed; destroy its game object instead");
        return;
    }
    auto markPending = [](Object* target) {
        target->destroyPending_ = true;
        if (auto* behaviour = dynamic_cast<Behaviour*>(target)) behaviour->UpdateRunnable();
    };
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> subtree;
        gameObject->CollectSubtree(subtree);
        for (GameObject* member : subtree) {
            markPending(member);
            for (const auto& component : member->components_)
                markPending(component.get());
        }
    } else {
        markPending(object);
    }
    // Only the requested object is queued; its subtree is collected afresh when it is freed.
    destroyQueue_.emplace_back(object);
}

// Runs the callbacks and frees the object before returning. The null slots it leaves are closed by
// the next compaction.
void World::DestroyImmediate(Object* object) {
    if (!object) return;
    DestroyNow(object);
}

void World::DestroyNow(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(component);
    } else {
        Log::Error("Destroy: assets are not destroyed at run time");
    }
}

void World::FlushDestroyed() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (!delayedDestroys_[i].object) {
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else if (delayedDestroys_[i].time <= time.time + kTimeTolerance) {
            Object* object = delayedDestroys_[i].object.get();
            // The entry is removed first, then Destroy is called without a delay, which puts the
            // object in the queue emptied below within this same flush.
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            Destroy(object);
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; keep going until the queue stays empty.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& ref : batch)
            if (Object* object = ref.get()) DestroyNow(object);
    }
    // Closes all the gaps of this flush in one pass instead of once per object.
    CompactBehaviours();
}

// Tears down a subtree in phases: mark everything, call OnDisable on all, call OnDestroy on all,
// then free. Callbacks therefore still find the other objects of the subtree in memory.
void World::DestroyGameObjectNow(GameObject* root) {
    // Returns at once when an OnDisable or OnDestroy asks to destroy an object already being torn
    // down.
    if (root->destroying_) return;
    std::vector<GameObject*> subtree;
    root->CollectSubtree(subtree);
    std::vector<Ref<Behaviour>> behaviours;
    for (GameObject* object : subtree) {
        object->destroying_ = true;
        object->destroyPending_ = true;
        for (const auto& component : object->components_) {
            component->destroyPending_ = true;
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                behaviour->UpdateRunnable();
                behaviours.emplace_back(behaviour);
            }
        }
        StopRoutinesOfObject(object);
    }
    for (auto& ref : behaviours) {
        if (Behaviour* behaviour = ref.get()) DisableBehaviour(behaviour);
    }
    for (auto& ref : behaviours) {
        Behaviour* behaviour = ref.get();
        // A behaviour that never woke gets no OnDestroy.
        if (behaviour && behaviour->awakeCalled_)
            GuardedCall("OnDestroy", behaviour, [behaviour] { behaviour->OnDestroy(); });
    }
    // Only the root has a parent that survives and must drop it from its child list; links inside
    // the subtree are simply cleared below.
    root->transform_->DetachFromParent();
    // Free children first; each object's components go with it.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* object = *it;
        for (const auto& component : object->components_) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                CancelInvokes(behaviour, nullptr);
                // An unregistered behaviour still has SIZE_MAX here and is skipped. Nulling the
                // slot instead of erasing it keeps the stored indices of all others right.
                if (behaviour->listIndex_ < behaviours_.size()) {
                    behaviours_[behaviour->listIndex_] = nullptr;
                    behavioursHaveHoles_ = true;
                }
            }
        }
        object->transform_->children_.clear();
        object->transform_->parent_ = nullptr;
        // The slot must really hold this object before it is reset, otherwise a stale index would
        // free another one.
        if (object->worldIndex_ < objects_.size() &&
            objects_[object->worldIndex_].get() == object) {
            objects_[object->worldIndex_].reset();
            objectsHaveHoles_ = true;
        } else {
            Log::Error("Destroy: " + object->name + " is not part of a live scene");
        }
    }
}

void World::DestroyComponentNow(Component* component) {
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("Destroying a Transform is not allowed; destroy its game object instead");
        return;
    }
    GameObject* object = component->gameObject();
    // The teardown of the whole object is under way and will release this component with it.
    if (object->destroying_) return;
    component->destroyPending_ = true;
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        Ref<Behaviour> ref(behaviour);
        behaviour->UpdateRunnable();
        StopRoutines(behaviour);
        DisableBehaviour(behaviour);
        // OnDisable may already have freed the component, so the Ref is tested before and after
        // OnDestroy.
        if (ref && behaviour->awakeCalled_)
            GuardedCall("OnDestroy", behaviour, [behaviour] { behaviour->OnDestroy(); });
        if (!ref) return;
        CancelInvokes(behaviour, nullptr);
        if (behaviour->listIndex_ < behaviours_.size()) {
            behaviours_[behaviour->listIndex_] = nullptr;
            behavioursHaveHoles_ = true;
        }
    }
    auto& components = object->components_;
    // Searched only now, because the callbacks may have added or removed components and shifted
    // positions. Erasing the entry frees the component.
    auto found = std::find_if(components.begin(), components.end(),
                              [component](const auto& owned) { return owned.get() == component; });
    if (found != components.end()) components.erase(found);
}

void World::CompactBehaviours() {
    if (objectsHaveHoles_) {
        std::erase(objects_, nullptr);
        // Erasing shifts later entries down, so each stored index is rewritten: of A, null, C, the
        // last moves from slot 2 to 1. Relative order is kept.
        for (size_t i = 0; i < objects_.size(); ++i)
            objects_[i]->worldIndex_ = i;
        objectsHaveHoles_ = false;
    }
    if (!behavioursHaveHoles_) return;
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i)
        behaviours_[i]->listIndex_ = i;
    behavioursHaveHoles_ = false;
}

// Changes only which scene the objects belong to; they stay in objects_ and keep running.
// Unloading the active scene starts from that scene's roots and so passes them by.
void World::MoveToDontDestroy(GameObject* root) {
    if (root->transform()->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root game objects: " + root->name);
        return;
    }
    std::vector<GameObject*> subtree;
    root->CollectSubtree(subtree);
    for (GameObject* object : subtree)
        object->scene_ = dontDestroyScene_.get();
}

void World::UnloadScene(Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
        if (!root->destroying_) DestroyGameObjectNow(root);
    // Also frees whatever the OnDestroy calls queued, so those objects are gone before a new scene
    // comes in.
    FlushDestroyed();
}

void World::RequestSceneLoad(std::string name) {
    // A new request replaces one under way; objects already built aside are dropped.
    pendingScene_ = std::move(name);
    sceneLoadStep_ = SceneLoadStep::Requested;
    builtScene_ = StagedTree();
}

// Gives -1 when no load is under way, so callers can tell that from a load still at 0.
float World::sceneLoadProgress() const {
    switch (sceneLoadStep_) {
    case SceneLoadStep::Requested:
    case SceneLoadStep::Shown:
        return 0;
    case SceneLoadStep::Built:
        // Building the objects is the lesser part; waking them (terrain, physics, machines)
        // takes the rest.
        return 0.4f;
    case SceneLoadStep::None:
        break;
    }
    return -1;
}

// Takes one step per call, so a request needs three calls: mark as shown, build, replace. The
// progress reads 0 after the request and after the first call, 0.4 after the second and -1 after
// the third.
void World::AdvanceSceneLoad() {
    switch (sceneLoadStep_) {
    case SceneLoadStep::None:
        return;
    case SceneLoadStep::Requested:
        // The frame that asked is yet to be drawn; the next one draws the loading screen
        // as it is before the first long step.
        sceneLoadStep_ = SceneLoadStep::Shown;
        return;
    case SceneLoadStep::Shown:
        // The objects are built now; the next frame reads the progress and draws the
        // loading screen with it before the scene is replaced.
        sceneLoadStep_ = SceneLoadStep::Built;
        if (!BuildSceneAside(pendingScene_, builtScene_, builtSceneMilliseconds_)) {
            // A failed build ends the request and leaves the running scene in place.
            sceneLoadStep_ = SceneLoadStep::None;
            pendingScene_.clear();
        }
        return;
    case SceneLoadStep::Built: {
        // Cleared first: the new scene's objects may ask for another load as they wake.
        sceneLoadStep_ = SceneLoadStep::None;
        // Moved into locals so that a request made while the new objects wake can fill these
        // fields without disturbing this load.
        std::string name = std::exchange(pendingScene_, std::string());
        StagedTree tree = std::exchange(builtScene_, StagedTree());
        ReplaceScene(name, std::move(tree), builtSceneMilliseconds_);
        return;
    }
    }
}

// Touches no live object. The tree and the time are written only on success, and a failure is
// logged before returning false.
bool World::BuildSceneAside(const std::string& name, StagedTree& tree, float& milliseconds) {
    auto begin = std::chrono::steady_clock::now();
    auto loaded = SceneLoader::LoadSceneFile(ScenePath(name));
    if (!loaded.ok()) {
        Log::Error(loaded.error);
        return false;
    }
    tree = std::move(loaded.tree);
    milliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - begin).count();
    return true;
}

// The order is visible to game code: OnDestroy of the old objects still sees the old active scene,
// while Awake of the new ones sees the new scene. The sceneLoaded event comes after waking, with
// the Start calls still waiting for FlushStarts.
void World::ReplaceScene(const std::string& name, StagedTree&& tree, float buildMilliseconds) {
    auto begin = std::chrono::steady_clock::now();
    UnloadScene(*activeScene_);
    auto scene = std::make_unique<Scene>(name);
    scene->path = ScenePath(name);
    // Frees the old Scene, so its objects, which point to it, must have been unloaded before.
    activeScene_ = std::move(scene);
    Adopt(std::move(tree), nullptr, activeScene_.get());
    float wake =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - begin).count();
    Log::Info("Scene loaded: " + name);
    Log::Info("Scene " + name + " took " + std::to_string(static_cast<int>(buildMilliseconds)) +
              " ms to build and " + std::to_string(static_cast<int>(wake)) + " ms to wake");
    sceneLoaded.Invoke(*activeScene_);
}

// Does the whole load within the call instead of spreading it over frames. A request made through
// RequestSceneLoad is not cancelled by it.
bool World::LoadSceneNow(const std::string& name) {
    // Build the new scene aside first: a scene that cannot be loaded leaves the running one
    // untouched.
    StagedTree tree;
    float milliseconds = 0;
    if (!BuildSceneAside(name, tree, milliseconds)) return false;
    ReplaceScene(name, std::move(tree), milliseconds);
    return true;
}

// Announces the end once; the flag is set first, so a Quit from inside a handler returns. Objects
// are not destroyed here but in the destructor.
void World::Quit() {
    if (quitRequested_) return;
    quitRequested_ = true;
    // Copied into Refs because a handler may destroy or add behaviours while the calls are made.
    std::vector<Ref<Behaviour>> all;
    for (Behaviour* behaviour : behaviours_)
        if (behaviour && behaviour->awakeCalled_) all.emplace_back(behaviour);
    for (auto& ref : all)
        if (Behaviour* behaviour = ref.get())
            GuardedCall("OnApplicationQuit", behaviour,
                        [behaviour] { behaviour->OnApplicationQuit(); });
    quitting.Invoke();
}

// Hooks of one phase run in the order they were added; the id is what RemoveHook needs to take one
// out again.
int World::AddHook(FrameHook phase, std::function<void()> call) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(call)});
    return id;
}

void World::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const Hook& hook) { return hook.id == id; });
}

void World::RunHooks(FrameHook phase) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase)
            // Services guard each call they make into a behaviour (physics messages, bound
            // calls of the UI); this is the last line for any other, such as a scenario's
            // direct calls, so that the frame always completes.
            GuardedCall("a frame hook", nullptr, [this, i] { hooks_[i].call(); });
}

void World::ScheduleInvoke(Behaviour* owner, const std::string& method, float delay, float repeat) {
    // An unknown name is reported when scheduling, where the mistake was made, not when the call
    // falls due.
    if (!owner->GetType().FindMethod(method)) {
        Log::Error("Trying to Invoke method: " + owner->GetType().name + "." + method +
                   " couldn't be called.");
        return;
    }
    // At time 10 with delay 2 and repeat 0.5 the call is due at 12, then 12.5 and so on. A
    // negative delay counts as none, and a repeat of zero or less means a single call.
    invokes_.push_back({Ref<Behaviour>(owner), method, time.time + std::max(delay, 0.0f), repeat,
                        nextInvokeOrder_++});
}

// A null method matches every pending call of the owner, which is how the destroy paths use it.
void World::CancelInvokes(const Behaviour* owner, const std::string* method) {
    std::erase_if(invokes_, [&](const PendingInvoke& pending) {
        return pending.owner.unchecked() == owner && (!method || pending.method == *method);
    });
}

bool World::HasInvokes(const Behaviour* owner, const std::string* method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& pending) {
        // Entries of a vanished owner linger until RunInvokes drops them, so the owner must also
        // be alive to count.
        return pending.owner.unchecked() == owner && pending.owner &&
               (!method || pending.method == *method);
    });
}

void World::RunInvokes() {
    // Due calls run in order of due time, then of scheduling; a call may schedule more,
    // which run no earlier than the next frame.
    std::vector<PendingInvoke> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (!it->owner) {
            it = invokes_.erase(it);
        } else if (it->due <= time.time + kTimeTolerance) {
            // Copied before its due time moves on, so the sort below sees the time at which this
            // call was due.
            due.push_back(*it);
            if (it->repeat > 0) {
                // Counts from the due time, not from now, so late frames cause no drift: a call
                // due at 1.0 with repeat 0.5, seen at 1.02, is next due at 1.5. After a long frame
                // it runs once per pass until it has caught up.
                it->due += it->repeat;
                ++it;
            } else {
                it = invokes_.erase(it);
            }
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& call : due) {
        Behaviour* owner = call.owner.get();
        // An earlier call of the batch may have destroyed this owner.
        if (!owner || owner->destroyPending_) continue;
        // Taken before the call, since the method may destroy its owner and then throw, and the
        // report still needs to name it.
        const ObjectHandle handle = owner->handle();
        try {
            owner->GetType().CallMethod(*owner, call.method);
        } catch (...) {
            detail::ReportCallException("delayed call " + call.method, handle);
        }
    }
}

} // namespace platform
