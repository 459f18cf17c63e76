/*
 * Shows and hides the popup by switching its own object, with a coroutine as the time-out.
 */
#include "toolkit/common/OrbCommonPopupLoading.h"

#include "engine/assets/Registration.h"

namespace OrbToolKit {

void OrbCommonPopupLoading::ShowLoading(bool isHasIconAd, float timeOut) {
    gameObject()->SetActive(true);
    if (IconAds) IconAds->SetActive(isHasIconAd);
    // Without this, the earlier countdown would hide the renewed popup too soon: shown for 5 s and
    // again 3 s later, it would vanish after 2 s.
    StopCoroutine(timeOutRoutine_);
    timeOutRoutine_ = StartCoroutine(HideAfter(timeOut));
}

void OrbCommonPopupLoading::HideLoading() {
    // Hiding the object also stops a pending time-out.
    gameObject()->SetActive(false);
}

engine::Coroutine OrbCommonPopupLoading::HideAfter(float timeOut) {
    co_await engine::WaitForSecondsRealtime{timeOut};
    HideLoading();
}

ENGINE_REGISTER_COMPONENT(OrbCommonPopupLoading) {
    r.Field("IconAds", &OrbCommonPopupLoading::IconAds)
        .Method("HideLoading", &OrbCommonPopupLoading::HideLoading);
}

}  // namespace OrbToolKit
