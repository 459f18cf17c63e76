#pragma once
// CatWinCollider: a plain goal volume. When the cat enters it (and the level may still be won, see
// LevelGoal.h) the level is won at once (ManagerUI::isWin) and, 0.25 s later, OnWin takes the cat's
// control and asks the level UI for the win popup.

#include "engine/core/Component.h"

namespace game {

class CatWinCollider : public engine::Component {
public:
    static constexpr float kWinDelay = 0.25f;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnWin();
};

}  // namespace game
