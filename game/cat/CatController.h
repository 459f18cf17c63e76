#pragma once
// CatController: the cat's end-of-life side. It plays the animations of a lost level (caught by a
// guard, electrocuted, hit by a bullet), hides the caught cat, and hands the lost level to the level
// UI. It sits on the cat object beside CatMovement, which steers.
//
// How a lost level unfolds:
//   caught     the guard calls CatMovement::OnCatched, then its catch clip calls
//              CatMovement::OnCatchedCatAnimation -> OnCatched here: 0.1 s later "Catched" plays
//              with sound 1 and ManagerUI::isLose is set; 0.2 s after that the cat is hidden and the
//              phone vibrates. The guard opens the lose popup itself.
//   shot       "HitByBullet" plays at once with isLose; the lose popup opens 1 s later.
//   electrized "Electrized" plays at once with isLose, the effect shows, sound 4, a vibration; the
//              lose popup opens 1 s later.
// A cat that has already won (ManagerUI::isWin) ignores shots and electrocution.

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CatController : public engine::Component {
public:
    // The Animator that plays the cat's states: the model's (child 0) from creation, the tank's in
    // tank mode (CatMovement::EnableTank).
    engine::Ref<engine::Animator> catAnimator;

    // The animator's state names are data keys: spelled as the data spells them.
    static constexpr std::string_view animationNameCatched = "Catched";
    static constexpr std::string_view animationNameElectrized = "Electrized";
    static constexpr std::string_view animationNameTeleport = "Teleport";
    static constexpr std::string_view animationNameHitByBullet = "HitByBullet";

    static constexpr float kCatchedAnimationDelay = 0.1f;
    static constexpr float kHideAfterCatchedDelay = 0.2f;
    static constexpr float kLosePopupDelay = 1.0f;

    void Awake() override;

    // The guard's catch clip reached the cat: PlayAnimationCatched in 0.1 s.
    void OnCatched();
    // isLose; "Catched"; the cat hidden in 0.2 s (DisableCat); sound 1.
    void PlayAnimationCatched();
    // Hides the cat object and gives a short vibration.
    void DisableCat();
    // The electric trap: see the header comment. Also switches the cat's movement off for good.
    void PlayAnimationElectrized();
    // A bullet: isLose, "HitByBullet", the lose popup in 1 s. Nothing once the level is won.
    void PlayAnimationHitByBullet();
    void PlayAnimationTeleport();
    // ManagerUI's lose sequence.
    void OnLose();

private:
    void Play(std::string_view state);
};

}  // namespace game
