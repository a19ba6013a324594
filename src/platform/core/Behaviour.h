#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <string>

namespace platform {

class Collider;
struct Collision;

/// A component with an enabled flag and the engine's lifecycle calls.
///
/// Order: Awake (once, when its object is first active), OnEnable, Start (before the first
/// FixedUpdate, Update or LateUpdate in which it is enabled), then every frame; OnDisable when
/// it or its object is switched off, OnDestroy at the end of the frame of Destroy. Within one
/// phase behaviours run in creation order. After Destroy a behaviour receives no further calls
/// but OnDisable and OnDestroy.
class Behaviour : public Component {
    GW_OBJECT(Behaviour, Component)
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return enableCalled_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    /// Starts a timed routine owned by this behaviour: it runs at once up to its first wait
    /// and stops when the object is deactivated or destroyed. Returns 0 (and logs) when the
    /// object is inactive.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    /// Calls the method registered under `methodName` after `time` seconds of game time.
    /// Each call schedules one more pending call.
    void Invoke(const std::string& methodName, float time);
    void InvokeRepeating(const std::string& methodName, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& methodName) const;

private:
    friend class World;
    void UpdateRunnable() { runnable_ = enableCalled_ && started_ && !destroyPending_; }

    bool enabled_ = true;
    bool awakeCalled_ = false;
    bool enableCalled_ = false; ///< OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool runnable_ = false; ///< receives FixedUpdate / Update / LateUpdate
    size_t listIndex_ = SIZE_MAX;
    uint64_t creationOrder_ = 0;
};

} // namespace platform
