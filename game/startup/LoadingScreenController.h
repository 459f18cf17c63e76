#pragma once
// LoadingScreenController: the loading screen of the loading scene. MainController starts its
// routine (LoadLevel) once the remote values are in: the current level's scene loads with its
// activation held back, the bar waits 1 s and fills over 7 s while the label shows the percentage,
// then the age gate and the opening ad run, and the finish step lets the level scene replace the
// loading scene. The controller ends with the loading scene.
//
// If the level list is empty, or the level's scene cannot be loaded, the routine stops with an
// error line that says what to fix; the label keeps showing "Loading...".

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class LoadingScreenController : public engine::Component {
public:
    static engine::Ref<LoadingScreenController> instance;

    // Set in the scene: the label and the bar (a filled image whose fill amount is the progress).
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Image> loadingSlider;
    // The held-back load of the level scene; null until the routine has started it.
    std::shared_ptr<engine::AsyncOperation> asyncOperation;

    // Starts the loading routine (once: a second call while it runs is ignored with a warning).
    void LoadLevel();
    // The last step: reports the loading end, releases the ad loads held back for the first level
    // and lets the level scene activate. Only the first call does anything.
    void ActionLoadCompleted();

    // Which opening ad the finish step asks for: with inter_show_on_open_app an interstitial once
    // the session threshold is met (before it, none); without it an app-open ad.
    enum class OpeningAd { None, Interstitial, AppOpen };
    static OpeningAd ChooseOpeningAd();

    // The label for a bar at `fillAmount`: "Waiting Data..." above 0.99, else the percentage as a
    // whole number with group separators ("{0:n0}%").
    static std::string ProgressText(float fillAmount);

    void Awake() override;
    void OnEnable() override;

    static constexpr float kWaitBeforeBar = 1.0f;
    static constexpr float kBarDuration = 7.0f;
    static constexpr float kWaitingDataAbove = 0.99f;

private:
    engine::Coroutine LoadYourAsyncScene();
    void StartBar();
    // The finish step, registered as MainController::actionLoadScene: the opening interstitial or
    // app-open ad, then ActionLoadCompleted.
    void FinishLoading();

    bool enabledOnce_ = false;
    bool loading_ = false;
    bool completed_ = false;
};

}  // namespace game
