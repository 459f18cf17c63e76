#pragma once
// QuitFromHome: Escape (a desktop's back button) on the home screen ends the game the way closing
// the window does (every component hears OnApplicationQuit). Anywhere else Escape does nothing, so
// a level in play is never lost to a stray key. It sits on the level screens' object beside
// ManagerUI and reads its home group.

#include "engine/core/Component.h"

namespace game {

class QuitFromHome : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
