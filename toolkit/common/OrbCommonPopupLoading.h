#pragma once
// A full-screen loading popup that blocks input while an ad is about to show.

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace OrbToolKit {

class OrbCommonPopupLoading : public engine::Component {
public:
    // The "ad" badge, shown only for ad loading.
    engine::Ref<engine::GameObject> IconAds;

    // Shows the popup (with the badge when isHasIconAd) and hides it after timeOut seconds of
    // real time, so it also goes away while the game is paused. A second call restarts the time-out.
    void ShowLoading(bool isHasIconAd, float timeOut);
    void HideLoading();

private:
    engine::Coroutine HideAfter(float timeOut);
    engine::CoroutineHandle timeOutRoutine_;
};

}  // namespace OrbToolKit
