/*
 * Resolves a weak handle to its tween on every call, then reads or writes that tween's private
 * state directly. A null from Get turns setters into no-ops and makes queries answer zero or
 * false, while setters still return a copy of the handle, so a chain runs on. Settings that
 * Startup or the loop timeline depend on are locked once the tween has started; the others may
 * change during play.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

// Live tween or null: killed tweens and tweens whose linked object died answer nothing.
Tween* Live(const std::weak_ptr<Tween>& weak) {
    // The system keeps every tween alive until its next update, so the pointer outlives this call.
    Tween* tween = weak.lock().get();
    // IsDead also covers a destroyed link, so the handle goes dead at once, before the system's
    // next update kills the tween.
    return tween && !tween->IsDead() ? tween : nullptr;
}

// True means refused, and the caller must return. Callers test for null first because this takes a
// reference.
bool RefuseNested(const Tween& tween, const char* operation) {
    if (!tween.isNested()) return false;
    Debug::LogWarning(std::string("TweenHandle::") + operation +
                      ": the tween is inside a sequence; control the sequence instead");
    return true;
}

}  // namespace

Tween* TweenHandle::Get() const {
    return Live(tween_);
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // A nested tween's delay and loops are already laid out on its sequence's timeline.
    if (Tween* t = Get(); t && !t->started_ && !t->isNested()) t->delay_ = std::max(0.0f, seconds);
    return *this;
}

// The shorter overloads restore the defaults, so an overshoot or period set earlier does not carry
// over.
TweenHandle TweenHandle::SetEase(Ease ease) const {
    return SetEase(ease, Easing::kDefaultOvershoot, Easing::kDefaultPeriod);
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshootOrAmplitude) const {
    return SetEase(ease, overshootOrAmplitude, Easing::kDefaultPeriod);
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) const {
    if (Tween* t = Get()) {
        t->ease_ = ease;
        t->overshoot_ = overshootOrAmplitude;
        t->period_ = period;
        // EasedProgress prefers a custom curve, so one left here would hide the new ease.
        t->customEase_ = nullptr;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(EaseFunction curve) const {
    if (Tween* t = Get()) t->customEase_ = std::move(curve);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType loopType) const {
    if (Tween* t = Get(); t && !t->started_ && !t->isNested()) {
        // Any negative count becomes -1 and 0 becomes 1, so -5 loops for ever.
        t->loops_ = loops < 0 ? -1 : std::max(loops, 1);
        t->loopType_ = loopType;
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
    if (Tween* t = Get()) t->unscaled_ = unscaledTime;
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    if (Tween* t = Get(); t && !t->started_) t->relative_ = relative;
    return *this;
}

TweenHandle TweenHandle::SetId(std::string id) const {
    if (Tween* t = Get()) t->id_ = std::move(id);
    return *this;
}

TweenHandle TweenHandle::SetTarget(const Object* target) const {
    if (Tween* t = Get()) t->target_ = target ? target->id() : ObjectId{};
    return *this;
}

TweenHandle TweenHandle::SetLink(const Object* owner) const {
    // One link is held: a new owner replaces the old one, and null removes it.
    if (Tween* t = Get()) t->link_ = owner ? owner->id() : ObjectId{};
    return *this;
}

TweenHandle TweenHandle::OnStart(Tween::Callback callback) const {
    if (Tween* t = Get()) t->onStart_ = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(Tween::Callback callback) const {
    if (Tween* t = Get()) t->onUpdate_ = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnStepComplete(Tween::Callback callback) const {
    if (Tween* t = Get()) t->onStepComplete_ = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnComplete(Tween::Callback callback) const {
    if (Tween* t = Get()) t->onComplete_ = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::OnKill(Tween::Callback callback) const {
    if (Tween* t = Get()) t->onKill_ = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) const {
    Tween* t = Get();
    if (!t || RefuseNested(*t, "Kill")) return;
    // For a tween that can finish, Complete already kills it and the Kill below does nothing. With
    // infinite loops Complete returns at once, and only that Kill ends the tween.
    if (complete) t->Complete();
    t->Kill(true);
}

void TweenHandle::Complete() const {
    Tween* t = Get();
    if (!t || RefuseNested(*t, "Complete")) return;
    t->Complete();
}

void TweenHandle::Pause() const {
    Tween* t = Get();
    if (!t || RefuseNested(*t, "Pause")) return;
    // OnLateTick skips paused tweens before Tick, so a pending delay stops too.
    t->paused_ = true;
}

void TweenHandle::Play() const {
    Tween* t = Get();
    if (!t || RefuseNested(*t, "Play")) return;
    t->paused_ = false;
}

bool TweenHandle::IsActive() const {
    Tween* t = Get();
    // During OnComplete the tween is complete but not yet killed, hence the second test.
    return t && !t->complete_;
}

bool TweenHandle::IsPlaying() const {
    Tween* t = Get();
    return t && !t->complete_ && !t->paused_;
}

float TweenHandle::ElapsedPercentage(bool includeLoops) const {
    Tween* t = Get();
    if (!t) return 0.0f;
    if (t->complete_) return 1.0f;
    if (t->duration_ <= 0.0f) return 0.0f;
    if (includeLoops && !t->infiniteLoops()) return static_cast<float>(t->position_ / t->FullDuration());
    // With 2 s loops, three of them, and position 5, two loops are done: this gives 1 s, a share
    // of 0.5, against 5/6 overall.
    const double inLoop = t->position_ - static_cast<double>(t->completedLoops_) * t->duration_;
    // Goto counts a loop slightly early, within its time tolerance, so inLoop can dip just below
    // zero.
    return static_cast<float>(std::clamp(inLoop / t->duration_, 0.0, 1.0));
}

float TweenHandle::Duration(bool includeLoops) const {
    Tween* t = Get();
    if (!t) return 0.0f;
    return includeLoops ? static_cast<float>(t->FullDuration()) : t->duration_;
}

float TweenHandle::Elapsed(bool includeLoops) const {
    Tween* t = Get();
    if (!t) return 0.0f;
    // At the end the subtraction below would give 0 (6 - 3 × 2), not the full loop length.
    if (t->complete_) return includeLoops ? static_cast<float>(t->FullDuration()) : t->duration_;
    if (includeLoops) return static_cast<float>(t->position_);
    return static_cast<float>(t->position_ - static_cast<double>(t->completedLoops_) * t->duration_);
}

int TweenHandle::CompletedLoops() const {
    Tween* t = Get();
    return t ? t->completedLoops_ : 0;
}

}  // namespace engine
