#include "game/popups/PopupReport.h"

#include "engine/app/RunReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticRegistry.h"
#include "game/popups/PopupAge.h"

namespace game {

namespace {

bool watching = false;
ENGINE_RESET_STATIC(watching, false);

bool Showing(const engine::Component* popup) {
    return popup && popup->gameObject()->activeInHierarchy();
}

void Report() {
    engine::RunReport::Set("popups.age", Showing(PopupAge::instance.Get()));
}

}  // namespace

void PopupReport::Watch() {
    if (watching) return;
    watching = true;
    engine::Runtime::Current().Get<engine::RunReport>().collecting.Subscribe(&Report);
}

}  // namespace game
