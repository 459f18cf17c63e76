/*
 * Plays an effect by index, or does nothing when no SoundController exists.
 */
#include "game/cat/CatSounds.h"

#include "game/settings/SoundController.h"

namespace game::CatSounds {

void Play(int index) {
    if (SoundController* sound = SoundController::instance.Get()) sound->PlaySound(index);
}

}  // namespace game::CatSounds
