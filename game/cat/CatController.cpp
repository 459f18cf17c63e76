/*
 * Plays the cat's animations and runs the timed steps that follow when it is caught, electrocuted
 * or shot. Each of these marks the level as lost through ManagerUI::isLose, then uses Invoke to
 * schedule what comes next: hiding the cat after a catch, or the lose popup after a trap or
 * bullet. CatMovement is stopped from here only in the electrocution case.
 */
#include "game/cat/CatController.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "game/cat/CatMovement.h"
#include "game/cat/CatParts.h"
#include "game/cat/CatSounds.h"
#include "game/level/LevelOutcome.h"
#include "game/level/ManagerUI.h"
#include "game/settings/SoundController.h"
#include "game/settings/Vibration.h"

namespace game {

void CatController::Awake() {
    // The model's own Animator replaces one assigned in the scene data; the assigned one stays as
    // a fallback, and the warning appears only when both are absent.
    if (engine::Animator* model = CatParts::ModelAnimator(*this)) {
        catAnimator = model;
    } else if (!catAnimator) {
        engine::Debug::LogWarning(
            "CatController on '" + name() +
            "': the cat model (child #0) has no Animator, so the cat plays no animation");
    }
}

void CatController::OnCatched() {
    // The level is not marked lost yet: isLose is set when the delayed call runs.
    Invoke(&CatController::PlayAnimationCatched, kCatchedAnimationDelay);
}

void CatController::PlayAnimationCatched() {
    ManagerUI::isLose = true;
    Play(animationNameCatched);
    Invoke(&CatController::DisableCat, kHideAfterCatchedDelay);
    SoundController::PlayEffect(CatSounds::kCatched);
}

void CatController::DisableCat() {
    gameObject()->SetActive(false);
    Vibration::VibratePeek();
}

void CatController::PlayAnimationElectrized() {
    // A win already recorded stands, so a trap touched afterwards changes nothing.
    if (ManagerUI::isWin) return;
    CatMovement* movement = GetComponent<CatMovement>();
    // A cat that is already caught, shot or electrocuted has its lose sequence running; a trap
    // touched afterwards must not run a second one (a second lose popup and level_end).
    if (movement && movement->IsCatched()) return;
    ManagerUI::isLose = true;
    LevelOutcome::NoteElectrocuted();
    Play(animationNameElectrized);
    if (movement) {
        movement->DisableController();
        movement->PlayAnimationDeadWithDelay();
        movement->isCatched = true;
    }
    Invoke(&CatController::OnLose, kLosePopupDelay);
    CatParts::SetActive(CatParts::ElectricEffect(*this), true);
    SoundController::PlayEffect(CatSounds::kElectrized);
    Vibration::VibratePeek();
}

void CatController::PlayAnimationHitByBullet() {
    if (ManagerUI::isWin) return;
    ManagerUI::isLose = true;
    Play(animationNameHitByBullet);
    // The animation started above has this long to play before the popup opens.
    Invoke(&CatController::OnLose, kLosePopupDelay);
}

void CatController::PlayAnimationTeleport() {
    Play(animationNameTeleport);
}

void CatController::OnLose() {
    // Looked up when the delay has run out, as the UI may have gone since the call was scheduled.
    if (ManagerUI* ui = ManagerUI::instance.Get()) {
        ui->ShowPopupLose();
    } else {
        engine::Debug::LogWarning("CatController on '" + name() +
                                  "': there is no ManagerUI to show the lose popup");
    }
}

void CatController::Play(std::string_view state) {
    // Without an animator this does nothing, and the rest of the sequence still runs.
    if (engine::Animator* animator = catAnimator.Get()) animator->Play(state);
}

ENGINE_REGISTER_COMPONENT(CatController) {
    // Methods are registered under these strings, so renaming one breaks scene data that refers to
    // it.
    r.Field("catAnimator", &CatController::catAnimator)
        .Method("OnCatched", &CatController::OnCatched)
        .Method("PlayAnimationCatched", &CatController::PlayAnimationCatched)
        .Method("DisableCat", &CatController::DisableCat)
        .Method("PlayAnimationElectrized", &CatController::PlayAnimationElectrized)
        .Method("PlayAnimationHitByBullet", &CatController::PlayAnimationHitByBullet)
        .Method("PlayAnimationTeleport", &CatController::PlayAnimationTeleport)
        .Method("OnLose", &CatController::OnLose);
}

}  // namespace game
