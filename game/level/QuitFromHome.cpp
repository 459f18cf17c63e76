/*
 * Polls for Escape and quits with exit code 0 only while the home group is active in the
 * hierarchy; without a ManagerUI or home reference the key does nothing.
 */
#include "game/level/QuitFromHome.h"

#include "engine/app/Input.h"
#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/level/ManagerUI.h"

namespace game {

void QuitFromHome::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    const ManagerUI* ui = ManagerUI::Instance();
    const engine::GameObject* home = ui ? ui->goHomeUI.Get() : nullptr;
    if (home && home->activeInHierarchy()) engine::Runtime::Current().Quit(0);
}

ENGINE_REGISTER_COMPONENT(QuitFromHome) {}

}  // namespace game
