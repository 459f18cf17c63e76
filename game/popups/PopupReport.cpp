/*
 * Hooks one callback into the run report and works out each popup's state when the report is
 * collected. The popups push nothing: Report reads their instances, flags and objects at that
 * moment.
 */
#include "game/popups/PopupReport.h"

#include "engine/app/RunReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticRegistry.h"
#include "game/popups/PopupAge.h"
#include "game/popups/PopupInternet.h"
#include "game/popups/PopupNotice.h"
#include "game/popups/RatePopup.h"

namespace game {

namespace {

bool watching = false;
ENGINE_RESET_STATIC(watching, false);

// A popup that does not exist counts as not showing, as does one under an inactive parent.
bool Showing(const engine::Component* popup) {
    return popup && popup->gameObject()->activeInHierarchy();
}

// Goes by the flag, not by the object's active state: the component stays active to poll while
// only its content parts are switched. The spinner counts as showing too.
bool InternetPopupShowing() {
    for (const PopupInternet* popup : engine::FindObjectsOfType<PopupInternet>(true))
        if (popup->isCheckingInternet) return true;
    return false;
}

// A popup already marked for destruction can still be found, so it is skipped.
bool RatePopupShowing() {
    for (const RatePopup* popup : engine::FindObjectsOfType<RatePopup>())
        if (!popup->gameObject()->IsPendingDestroy()) return true;
    return false;
}

void Report() {
    engine::RunReport::Set("popups.age", Showing(PopupAge::instance.Get()));
    engine::RunReport::Set("popups.internet", InternetPopupShowing());
    const PopupNotice* notice = PopupNotice::Instance();
    engine::RunReport::Set("popups.notice", notice != nullptr && notice->isShow);
    engine::RunReport::Set("popups.rate", RatePopupShowing());
}

}  // namespace

// The flag keeps several popups from subscribing Report more than once; its registered reset lets
// a later Runtime subscribe again.
void PopupReport::Watch() {
    if (watching) return;
    watching = true;
    engine::Runtime::Current().Get<engine::RunReport>().collecting.Subscribe(&Report);
}

}  // namespace game
