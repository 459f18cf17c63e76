/*
 * Runs an endless coroutine that groups shots into bursts and has the animator play a state for
 * each one. Start launches the routine even without an animator; it then keeps its rhythm while
 * OnShoot does nothing. The count lives in the component, not in the coroutine.
 */
#include "game/hazards/AutoGun.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"

namespace game {

void AutoGun::Start() {
    if (!animator)
        engine::Debug::LogWarning("AutoGun on '" + name() + "': animator is not set, so the gun never fires");
    StartShooting();
}

void AutoGun::StartShooting() {
    StartCoroutine(DelayPlayShoot());
}

engine::Coroutine AutoGun::DelayPlayShoot() {
    // One burst after another; the pause comes before countShoot is reset, so a routine started
    // beside this one (StartShooting) shares the count.
    for (;;) {
        // The count starts from the loaded value: with 3 in the data and a limit of 4, the first
        // burst is a single shot.
        while (countShoot < _maxShootInTime) {
            co_await engine::WaitForSeconds{_shootingTimeStep};
            ++countShoot;
            OnShoot();
        }
        // With _maxShootInTime at 0 the inner loop is skipped, and this wait alone paces the
        // endless loop.
        co_await engine::WaitForSeconds{_delayTimeShot};
        countShoot = 0;
    }
}

void AutoGun::OnShoot() {
    if (engine::Animator* a = animator.Get()) a->Play(animationNameShoot);
}

ENGINE_REGISTER_COMPONENT(AutoGun) {
    r.Field("animator", &AutoGun::animator)
        .Field("_shootingTimeStep", &AutoGun::_shootingTimeStep)
        .Field("_delayTimeShot", &AutoGun::_delayTimeShot)
        .Field("_maxShootInTime", &AutoGun::_maxShootInTime)
        .Field("countShoot", &AutoGun::countShoot)
        .Method("StartShooting", &AutoGun::StartShooting)
        .Method("OnShoot", &AutoGun::OnShoot);
}

}  // namespace game
