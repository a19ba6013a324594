/*
 * Creates tweens and steps them in the current world's list. The factory functions only fill in a
 * TweenState and append it; World::RunTweens then advances it by the frame's delta time and writes
 * the eased local value. Killing sets a flag, and the entry leaves the list in the sweep that ends
 * the stepping. Completion callbacks run after that sweep, so they may start or kill tweens.
 */
#include "platform/core/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/core/GuardedCall.h"
#include "platform/core/World.h"

#include <algorithm>

namespace platform {

namespace {

// Starts at 1, so the default id 0 of a TweenState never names an added tween.
TweenId nextTweenId = 1;

TweenState* FindTween(TweenId id) {
    // Killed entries are skipped, so a finished id behaves like an unknown one: Kill does nothing
    // and OnComplete drops its callback.
    for (auto& tween : World::Current().tweens())
        if (tween->id == id && !tween->killed) return tween.get();
    return nullptr;
}

TweenId Add(std::unique_ptr<TweenState> tween) {
    tween->id = nextTweenId++;
    TweenId id = tween->id;
    World::Current().tweens().push_back(std::move(tween));
    return id;
}

} // namespace

float Tween::Evaluate(Ease ease, float t) {
    // RunTweens may pass an overshoot such as 1.3; clamping makes the last step land on the end
    // value.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        // The halves meet at 0.5: 2 * 0.25 and -1 + 3 * 0.5 both give 0.5.
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}

TweenId Tween::LocalMove(Transform* target, const Vector3& to, float duration, Ease ease) {
    auto tween = std::make_unique<TweenState>();
    tween->kind = TweenState::Kind::LocalMove;
    tween->target = target;
    tween->toPosition = to;
    tween->duration = duration;
    tween->ease = ease;
    return Add(std::move(tween));
}

TweenId Tween::LocalRotate(Transform* target, const Vector3& eulerTo, float duration, Ease ease) {
    auto tween = std::make_unique<TweenState>();
    tween->kind = TweenState::Kind::LocalRotate;
    tween->target = target;
    tween->toRotation = Quaternion::Euler(eulerTo);
    tween->duration = duration;
    tween->ease = ease;
    return Add(std::move(tween));
}

void Tween::OnComplete(TweenId id, std::function<void()> callback) {
    if (TweenState* tween = FindTween(id)) tween->onComplete = std::move(callback);
}

void Tween::Kill(TweenId id) {
    if (TweenState* tween = FindTween(id)) tween->killed = true;
}

void Tween::KillAll(const Transform* target) {
    for (auto& tween : World::Current().tweens())
        if (tween->target.unchecked() == target) tween->killed = true;
}

bool Tween::IsActive(TweenId id) {
    TweenState* tween = FindTween(id);
    // A tween whose target is gone stays listed until the next step, so the target is tested too.
    return tween && tween->target;
}

void World::RunTweens() {
    size_t count = tweens_.size();
    // Each completion callback with the object it was animating, to name it if it throws.
    std::vector<std::pair<ObjectHandle, std::function<void()>>> completed;
    for (size_t i = 0; i < count; ++i) {
        TweenState& tween = *tweens_[i];
        Transform* target = tween.target.get();
        if (tween.killed || !target) {
            tween.killed = true;
            continue;
        }
        if (!tween.started) {
            tween.started = true;
            tween.fromPosition = target->localPosition();
            tween.fromRotation = target->localRotation();
        }
        tween.elapsed += time.deltaTime;
        // A duration of zero or less finishes in one step without dividing. With duration 2 and
        // elapsed 0.5, t is 0.25 and OutQuad yields 0.4375.
        float t = tween.duration <= 0 ? 1.0f : tween.elapsed / tween.duration;
        float eased = Tween::Evaluate(tween.ease, t);
        if (tween.kind == TweenState::Kind::LocalMove)
            target->SetLocalPosition(
                Vector3::LerpUnclamped(tween.fromPosition, tween.toPosition, eased));
        else
            target->SetLocalRotation(
                Quaternion::Slerp(tween.fromRotation, tween.toRotation, eased));
        if (t >= 1.0f) {
            tween.killed = true;
            if (tween.onComplete)
                completed.emplace_back(target->gameObject()->handle(), std::move(tween.onComplete));
        }
    }
    // Frees the finished states, which is why their callbacks were moved out beforehand.
    std::erase_if(tweens_, [](const std::unique_ptr<TweenState>& tween) { return tween->killed; });
    for (auto& [object, callback] : completed) {
        try {
            callback();
        } catch (...) {
            detail::ReportCallException("a tween's completion", object);
        }
    }
}

} // namespace platform
