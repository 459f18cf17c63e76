/*
 * Registers the exit reference that BulletController reads when a bullet enters.
 */
#include "game/hazards/BulletPortal.h"

#include "engine/assets/Registration.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BulletPortal) {
    r.Field("portalExitTarget", &BulletPortal::portalExitTarget);
}

}  // namespace game
