/*
 * Runs the finish handler held in MainController's actionLoadScene as soon as the component is
 * enabled; with no controller or handler, only the log line appears.
 */
#include "game/startup/AgePopupPlaceholder.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/startup/MainController.h"

namespace game {

void AgePopupPlaceholder::OnEnable() {
    engine::Debug::Log("Age popup is not built yet: continuing without asking for the birth year");
    MainController* main = MainController::Instance();
    if (main && main->actionLoadScene) main->actionLoadScene();
}

ENGINE_REGISTER_COMPONENT(AgePopupPlaceholder) {}

}  // namespace game
