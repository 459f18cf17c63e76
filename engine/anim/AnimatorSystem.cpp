/*
 * Keeps a duplicate-free list of animator handles and, on each engine hook, walks a copy of it and
 * advances those whose update mode belongs to that hook. The mode is read during the walk, so an
 * animator that changes it moves to the other hook without being added again.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

void AnimatorSystem::Add(Animator* animator) {
    Ref<Animator> ref(animator);
    if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

void AnimatorSystem::Remove(Animator* animator) {
    // Also drops handles of animators destroyed without being disabled.
    std::erase_if(animators_, [animator](const Ref<Animator>& ref) {
        Animator* a = ref.Get();
        return !a || a == animator;
    });
}

template <class F>
void AnimatorSystem::ForEachPlaying(F&& advance) {
    // Event handlers may enable, disable or destroy animators: walk a copy.
    walk_.Walk(animators_, [&](const Ref<Animator>& ref) {
        Animator* animator = ref.Get();
        // An event handler run earlier in this walk may have destroyed or disabled this animator,
        // so both are tested here, just before it advances.
        if (animator && animator->isActiveAndEnabled()) advance(*animator);
    });
}

void AnimatorSystem::OnFixedStep(float fixedDeltaTime) {
    ForEachPlaying([fixedDeltaTime](Animator& a) {
        if (a.updateMode == AnimatorUpdateMode::AnimatePhysics) a.Advance(fixedDeltaTime);
    });
}

void AnimatorSystem::OnLateTick(float deltaTime, float unscaledDeltaTime) {
    ForEachPlaying([deltaTime, unscaledDeltaTime](Animator& a) {
        if (a.updateMode == AnimatorUpdateMode::Normal) a.Advance(deltaTime);
        if (a.updateMode == AnimatorUpdateMode::UnscaledTime) a.Advance(unscaledDeltaTime);
    });
}

}  // namespace engine
