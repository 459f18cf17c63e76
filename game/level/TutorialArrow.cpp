/*
 * Sets the Idle trigger on a repeating timer, which the first enable starts after looking up the
 * animator.
 */
#include "game/level/TutorialArrow.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Registration.h"

namespace game {

void TutorialArrow::OnEnable() {
    // Later enables must not start a second timer, which would set the trigger twice per interval.
    if (started_) return;
    started_ = true;
    // A child's lookup result replaces any animator set in the data.
    if (transform()->childCount() > 0) animator = transform()->GetChild(0)->GetComponent<engine::Animator>();
    if (!animator)
        engine::Debug::LogWarning("TutorialArrow '" + name() +
                                  "': its first child has no Animator; the arrow stays still");
    InvokeRepeating(&TutorialArrow::PlayIdle, animationDelay, animationTimestep);
}

void TutorialArrow::PlayIdle() {
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Idle");
}

ENGINE_REGISTER_COMPONENT(TutorialArrow) {
    r.Field("animationDelay", &TutorialArrow::animationDelay)
        .Field("animationTimestep", &TutorialArrow::animationTimestep)
        .Field("animator", &TutorialArrow::animator);
}

}  // namespace game
