#pragma once
// Shared by the two goals (CarEnd, CatWinCollider): whether the cat reaching a goal wins the level.
//
// Not once the level is lost (ManagerUI::isLose). Not either once the cat is caught, shot or
// electrocuted (CatMovement::isCatched): a guard's catch sets isLose only about 0.85 s after it takes
// the cat, and a cat sliding into the car in that time would otherwise win a level whose lose popup
// is already on its way. And only once: a level already won (ManagerUI::isWin) is not won again, so
// the win sequence and the level advance run a single time.

namespace game {

bool CatMayWin();

}  // namespace game
