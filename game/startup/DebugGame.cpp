/*
 * Turns the text of the panel's input field into a level change by parsing it, checking the level
 * list, writing the player's counters and loading the scene.
 */
#include "game/startup/DebugGame.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StringFormat.h"
#include "game/startup/LevelSequence.h"
#include "game/startup/MainController.h"
#include "game/startup/UserData.h"
#include "toolkit/common/OrbCommonConst.h"

namespace game {

using engine::Debug;

void DebugGame::OnEnable() {
    if (OrbToolKit::OrbCommonConst::DisableInGameDebug) gameObject()->SetActive(false);
}

void DebugGame::OnSelectLevel() {
    const std::string text = inputField ? inputField->text : std::string();
    const std::optional<int> requested = engine::TryParseInt(text);
    if (!requested || *requested < 1) {
        Debug::LogWarning("Debug level jump: '" + text + "' is not a level count (a whole number from 1)");
        return;
    }
    // Both checks come before the first write, so a refused jump leaves the counters untouched.
    const int count = static_cast<int>(UserData::LevelConfig.size());
    if (count == 0) {
        Debug::LogError("Debug level jump: the level list is empty; there is no level to jump to");
        return;
    }
    UserData::levelCount = *requested;
    // With 10 levels and a replay start of 4, a request for 12 keeps levelCount at 12 but sets
    // level to 5. It must be set before GetCurrentLevel, which reads it.
    UserData::level = LevelSequence::DebugJumpLevel(*requested, count, UserData::level_start_replay);
    engine::SceneManager::LoadScene(MainController::GetCurrentLevel());
}

ENGINE_REGISTER_COMPONENT(DebugGame) {
    r.Field("inputField", &DebugGame::inputField).Method("OnSelectLevel", &DebugGame::OnSelectLevel);
}

}  // namespace game
