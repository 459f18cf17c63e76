#pragma once
// AutoGun: a gun that fires bursts for as long as the level runs. It only plays its animator's
// "Shoot" state; the animation's event (AutoGunAnimationCallback::SpawnBullet) makes the bullet, so
// the rhythm is set here and the muzzle timing by the animation.
//
// With the defaults it fires at 0.2, 0.4, 0.6 and 0.8 s after it starts, pauses, and fires the next
// burst at 2.5, 2.7, 2.9 and 3.1 s: each shot waits _shootingTimeStep, and after _maxShootInTime
// shots the gun waits _delayTimeShot before the next burst's first wait.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace game {

class AutoGun : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    // Seconds between shots in a burst.
    float _shootingTimeStep = 0.2f;
    // Pause after a burst, seconds.
    float _delayTimeShot = 1.5f;
    // Shots per burst.
    int _maxShootInTime = 4;
    // Shots fired in the current burst.
    int countShoot = 0;

    static constexpr std::string_view animationNameShoot = "Shoot";

    // The firing routine starts when the gun first becomes active.
    void Start() override;
    // Starts another firing routine beside the running one (nothing in the game calls it).
    void StartShooting();
    // One shot: the animator's "Shoot" state.
    void OnShoot();

private:
    engine::Coroutine DelayPlayShoot();
};

}  // namespace game
