#pragma once
// TweenHandle: a weak handle to a tween. Keep it as long as you like: once the tween has ended
// (completed, killed, or its target destroyed) every call on the handle does nothing and the
// queries answer "not active". Setters return a handle to the same tween, so set-up chains:
//
//     Tweens::Move(transform(), target, 0.3f).SetDelay(0.15f).SetEase(Ease::Linear).OnComplete(done);
//
// Delay, loops and SetRelative only take effect before the tween has started; delay and loops
// not at all once it is inside a sequence (its place on the timeline is fixed then).
// A tween added to a Sequence is driven by it: Kill, Complete, Pause and Play on the nested
// tween's own handle are refused with a warning; control the sequence instead.

#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    // Seconds to wait before starting; the start values are captured when the delay ends.
    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetEase(Ease ease) const;
    // Back: overshoot. Flash: number of flashes. Elastic: amplitude.
    TweenHandle SetEase(Ease ease, float overshootOrAmplitude) const;
    // Elastic: amplitude and period (fraction of the duration). Flash: flashes and decay.
    TweenHandle SetEase(Ease ease, float overshootOrAmplitude, float period) const;
    TweenHandle SetEase(EaseFunction curve) const;
    // loops: -1 plays for ever; 0 and 1 play once.
    TweenHandle SetLoops(int loops, LoopType loopType = LoopType::Restart) const;
    // true: run on the real clock (keeps going while the time scale is 0). Default: game clock.
    TweenHandle SetUpdate(bool unscaledTime) const;
    // The end value is an offset from the start value captured when the tween starts.
    TweenHandle SetRelative(bool relative = true) const;
    // Tags for Tweens::Kill / Tweens::IsTweening. Transform tweens and ToFor tweens are tagged
    // with their object already; SetTarget replaces that tag.
    TweenHandle SetId(std::string id) const;
    TweenHandle SetTarget(const Object* target) const;
    // The tween is killed silently (no callbacks) once `owner` has been destroyed.
    TweenHandle SetLink(const Object* owner) const;

    // Callbacks, one of each kind (setting one again replaces it). OnStart fires once, when the
    // delay has elapsed; OnUpdate after every update that moved the value; OnStepComplete at the
    // end of every loop; OnComplete when the last loop ends (never for infinite loops); OnKill when
    // the tween goes away (after OnComplete, or on Kill), except when its target was destroyed.
    TweenHandle OnStart(Tween::Callback callback) const;
    TweenHandle OnUpdate(Tween::Callback callback) const;
    TweenHandle OnStepComplete(Tween::Callback callback) const;
    TweenHandle OnComplete(Tween::Callback callback) const;
    TweenHandle OnKill(Tween::Callback callback) const;

    // Stops the tween for good. With `complete`, it first jumps to its end (as Complete does).
    void Kill(bool complete = false) const;
    // Jumps to the end value, fires the callbacks due (OnStart if it had not started, OnUpdate,
    // OnStepComplete, OnComplete) and ends the tween. Does nothing with infinite loops.
    void Complete() const;
    void Pause() const;
    void Play() const;

    // Not killed, not finished, target alive (a paused tween is active).
    bool IsActive() const;
    // Active and not paused (also while waiting out its delay).
    bool IsPlaying() const;
    // Share of the time played, in [0, 1]: of all loops, or of the current loop. 0 when inactive.
    float ElapsedPercentage(bool includeLoops = true) const;
    // Seconds: of one loop, or of all loops (infinity for infinite loops). 0 when inactive.
    float Duration(bool includeLoops = true) const;
    // Seconds played so far (after the delay). 0 when inactive.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    // The live tween, or null. For the tween library and layers that add tween kinds.
    Tween* Get() const;
    // Two handles are equal when they name the same tween (dead handles to different tweens differ).
    bool operator==(const TweenHandle& other) const {
        return !tween_.owner_before(other.tween_) && !other.tween_.owner_before(tween_);
    }

private:
    friend class SequenceTween;
    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
