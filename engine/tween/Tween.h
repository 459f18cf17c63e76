#pragma once
// Tween: one animation of a value over time, owned by the current Runtime's TweenSystem (or by
// the Sequence it was added to). Game code never holds a Tween; it holds a TweenHandle, which
// stays safe to use after the tween has ended. This header is for the tween library and for
// layers that write a new kind of tween; most targets only need Tweens::ToFor (Tweens.h).
//
// Timeline of a tween: its delay runs first; when the delay has elapsed the tween starts (the
// subclass captures its start values then, so a delayed tween starts from wherever its target is
// at that moment), OnStart fires, and the value is applied on every update until the last loop
// ends. Time carried past the end of the delay counts toward the tween.
//
// Each update applies the value, then calls OnUpdate, then OnStepComplete once for every loop
// finished by this update, then OnComplete when the last loop has ended. A finished tween that
// plays on its own is then killed (OnKill). A callback may kill or complete this tween or any
// other, or create new tweens: the update in progress stops where it is when its tween is
// killed or moved by a callback, and new tweens start on the next update of the system.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,      // every loop plays from the start value to the end value
    Yoyo,         // loops alternate forward and backward (each direction counts as a loop)
    Incremental,  // every loop continues from where the previous one ended
};

class Sequence;
class SequenceTween;
class TweenHandle;
class TweenSystem;

class Tween {
public:
    // Kept in place up to 48 bytes of captures, so a typical callback allocates nothing.
    using Callback = InlineFunction<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Length of one loop, and of all loops (infinity for infinite loops).
    float duration() const { return duration_; }
    double FullDuration() const;
    bool infiniteLoops() const { return LoopCount() < 0; }
    bool isStarted() const { return started_; }
    bool isComplete() const { return complete_; }
    bool isKilled() const { return killed_; }
    bool isPaused() const { return paused_; }
    // Inside a Sequence: the sequence drives it and it cannot be controlled on its own.
    bool isNested() const { return parent_ != nullptr; }
    // Killed, or an object it is linked to has been destroyed.
    bool IsDead() const;
    // False once an object this tween is linked to (SetLink, or a nested tween's link) is gone.
    virtual bool LinksAlive() const;

protected:
    explicit Tween(float duration);

    // Called once, when the tween starts (after its delay): capture the start values and work
    // out the change. `relative` says whether the end value is an offset from the start.
    virtual void Startup() = 0;
    // Sets the target to the value at `progress` (the eased time of the current loop: 0 = start
    // value, 1 = end value, outside [0, 1] with overshooting curves) in loop number `loop`. Value
    // tweens use `loop` only when the loop type is Incremental (loop k runs from start + k × change).
    virtual void Apply(float progress, int loop) = 0;
    // Called once when the tween is killed, before OnKill.
    virtual void OnKilled(bool /*fireOnKill*/) {}
    bool relative() const { return relative_; }
    LoopType loopType() const { return loopType_; }
    // Whether the update in progress fires callbacks (false while a sequence rewinds).
    bool callbacksEnabled() const { return firing_; }
    // Loops to play: -1 for infinite (only with a positive duration), else at least 1.
    int LoopCount() const;
    // Callbacks guard: run `callback`, logging any exception it throws.
    static void Invoke(const Callback& callback);

private:
    friend class TweenHandle;
    friend class TweenSystem;
    friend class SequenceTween;

    // Advances a tween that plays on its own by `dt` seconds (delay first). No-op when killed.
    void Tick(double dt);
    // Puts the tween at `position` seconds into its loops (clamped to [0, FullDuration()]),
    // starting it first if needed. Callbacks fire only when `fireCallbacks` (sequences rewind
    // their children silently).
    void Goto(double position, bool fireCallbacks);
    // Complete: jump to the end (not for infinite loops). Kill: stop for good and fire OnKill
    // (unless silent: a tween whose target died goes away without a word).
    void Complete();
    void Kill(bool fireOnKill);
    float EasedProgress(float t) const;
    bool Fire(const Callback& callback, uint64_t serial);

    // Settings.
    float duration_ = 0;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    float overshoot_ = Easing::kDefaultOvershoot;
    float period_ = Easing::kDefaultPeriod;
    EaseFunction customEase_;
    bool unscaled_ = false;
    bool relative_ = false;
    ObjectId target_;  // what Tweens::Kill(target) finds
    ObjectId link_;    // the tween dies with this object
    std::string id_;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    // State.
    double elapsedDelay_ = 0;
    double position_ = 0;  // seconds into the loops
    int completedLoops_ = 0;
    uint64_t serial_ = 0;  // bumped by every Goto and Kill, so callbacks can tell they moved us
    bool started_ = false;
    bool startFired_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool firing_ = true;
    SequenceTween* parent_ = nullptr;
};

}  // namespace engine
