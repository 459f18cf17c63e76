/*
 * Reads the level's flags first, then the cat; with no current cat the flags alone decide.
 */
#include "game/gadgets/LevelGoal.h"

#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"

namespace game {

bool CatMayWin() {
    if (ManagerUI::isLose || ManagerUI::isWin) return false;
    const CatMovement* cat = CatMovement::instance.Get();
    return !(cat && cat->isCatched);
}

}  // namespace game
