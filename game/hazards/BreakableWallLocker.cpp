/*
 * Clears the active lockers in one pass by deactivating their objects, which are not destroyed.
 */
#include "game/hazards/BreakableWallLocker.h"

#include "engine/assets/Registration.h"

namespace game {

void BreakableWallLocker::HideAll() {
    for (BreakableWallLocker* locker : engine::FindObjectsOfType<BreakableWallLocker>())
        locker->gameObject()->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(BreakableWallLocker) {}

}  // namespace game
