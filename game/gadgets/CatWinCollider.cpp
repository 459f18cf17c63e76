/*
 * Claims the win on touch and shows it a little later, with OnWin scheduled through Invoke.
 */
#include "game/gadgets/CatWinCollider.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "game/cat/CatMovement.h"
#include "game/cat/CatTriggers.h"
#include "game/gadgets/LevelGoal.h"
#include "game/level/ManagerUI.h"

namespace game {

void CatWinCollider::OnTriggerEnter(engine::Collider* other) {
    if (!HasTag(other, kCatTag) || !CatMayWin()) return;
    // Set now and not in OnWin, so neither a second touch nor the car can win again during the
    // wait.
    ManagerUI::isWin = true;
    Invoke(&CatWinCollider::OnWin, kWinDelay);
}

void CatWinCollider::OnWin() {
    // This class leaves the cat's control alone until here.
    if (CatMovement* cat = CatMovement::instance.Get()) cat->DisableController();
    if (ManagerUI* ui = ManagerUI::instance.Get()) {
        ui->ShowPopupWin();
    } else {
        engine::Debug::LogWarning("CatWinCollider on '" + name() +
                                  "': there is no ManagerUI to show the win popup");
    }
}

ENGINE_REGISTER_COMPONENT(CatWinCollider) {
    r.Method("OnWin", &CatWinCollider::OnWin);
}

}  // namespace game
