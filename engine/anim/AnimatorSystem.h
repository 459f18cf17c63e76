#pragma once
// AnimatorSystem: advances the Animators of one Runtime. Animators join while enabled on an active
// object (OnEnable/OnDisable), so the per-frame walk only sees the ones that play. Normal and
// UnscaledTime animators advance in the late tick (after invokes, routines and tweens, before
// LateUpdate); AnimatePhysics animators advance once per fixed step (the fixed-step hook).

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/WalkCopy.h"

namespace engine {

class Animator;

class AnimatorSystem : public RuntimeSubsystem {
public:
    // After the tweens' hook, so that a parameter set by a tween callback is seen in the same frame.
    int Order() const override { return 10; }
    void OnFixedStep(float fixedDeltaTime) override;
    void OnLateTick(float deltaTime, float unscaledDeltaTime) override;

    void Add(Animator* animator);
    void Remove(Animator* animator);

private:
    template <class F>
    void ForEachPlaying(F&& advance);

    std::vector<Ref<Animator>> animators_;  // in the order they were enabled
    WalkCopy<Ref<Animator>> walk_;
};

}  // namespace engine
