/*
 * Two flags drive this: isCheckingInternet holds from the first offline verdict until a retry
 * finds a connection, and isChecking covers the wait inside that retry. Update only opens the
 * popup and keeps the joystick off; closing it is left to Recheck. A connection that returns by
 * itself therefore leaves the message up until the player taps retry.
 */
#include "game/popups/PopupInternet.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/StringFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/level/ManagerUI.h"
#include "game/popups/PopupReport.h"
#include "game/startup/MainController.h"
#include "game/startup/UserData.h"
#include "toolkit/common/OrbCommon.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* go = part.Get()) go->SetActive(shown);
}

// Without an OrbCommon instance the device counts as online, so play is not blocked for lack of a
// watchdog.
bool InternetAvailable() {
    OrbToolKit::OrbCommon* common = OrbToolKit::OrbCommon::Instance();
    return !common || common->IsInternetAvailability();
}

}  // namespace

void PopupInternet::Awake() {
    PopupReport::Watch();
    SetShown(contentPopup, false);
    SetShown(contentLoading, false);
    if (engine::Button* retry = btnOk.Get()) retry->onClick.AddListener(this, &PopupInternet::OnRetry);
}

void PopupInternet::Update() {
    // A joystick spawned by a level start while the popup is up must not move the cat either.
    if (isCheckingInternet) BlockPlay(true);
    MainController* main = MainController::Instance();
    if (!main || !main->isLoadingDone || InternetAvailable()) return;
    // The threshold level itself is included: with a threshold of 5, level 4 plays on offline and
    // level 5 is stopped. The two flags keep an open popup from being opened again over its
    // spinner.
    if (UserData::level < UserData::level_start_check_internet || isChecking || isCheckingInternet) return;
    isCheckingInternet = true;
    SetShown(contentPopup, true);
    BlockPlay(true);
    engine::Debug::Log("PopupInternet: no internet connection at level " +
                       engine::FormatInt(UserData::level) + ", play waits until it is back");
}

void PopupInternet::OnRetry() {
    if (isChecking) return;
    StartCoroutine(Recheck());
}

// Swaps the message for the spinner, waits, then takes one verdict. isChecking stays true across
// the wait, so further taps on retry start no second coroutine, and it is cleared last on both
// outcomes.
engine::Coroutine PopupInternet::Recheck() {
    isChecking = true;
    SetShown(contentPopup, false);
    SetShown(contentLoading, true);
    co_await engine::WaitForSecondsRealtime{kRecheckSeconds};
    if (InternetAvailable()) {
        // Cleared before the joystick comes back, since Update switches the joystick off in every
        // frame in which this flag is set.
        isCheckingInternet = false;
        SetShown(contentPopup, false);
        SetShown(contentLoading, false);
        BlockPlay(false);
        engine::Debug::Log("PopupInternet: the internet connection is back, play goes on");
    } else {
        SetShown(contentPopup, true);
        SetShown(contentLoading, false);
        engine::Debug::Log("PopupInternet: still no internet connection");
    }
    isChecking = false;
}

// Acts only when the joystick's state is the opposite of the wanted one, so Update can call it
// each frame without repeated switching. Without a level UI or a joystick it does nothing.
void PopupInternet::BlockPlay(bool blocked) {
    ManagerUI* ui = ManagerUI::Instance();
    engine::Joystick* stick = ui ? ui->joystick.Get() : nullptr;
    if (stick && stick->enabled() == blocked) stick->SetEnabled(!blocked);
}

ENGINE_REGISTER_COMPONENT(PopupInternet) {
    r.Field("contentPopup", &PopupInternet::contentPopup)
        .Field("contentLoading", &PopupInternet::contentLoading)
        .Field("btnOk", &PopupInternet::btnOk)
        .Method("OnRetry", &PopupInternet::OnRetry);
}

}  // namespace game
