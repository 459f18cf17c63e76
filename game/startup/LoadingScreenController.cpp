/*
 * Loads the level scene behind a progress bar and holds back its activation until the finish step.
 * Control leaves this class when the bar is full: MainController runs the age gate and comes back
 * through actionLoadScene, which OnEnable registers. FinishLoading then picks an ad or none and
 * passes on ActionLoadCompleted, which releases the scene. Three flags keep set-up, loading and
 * completion from being repeated, and none of them is ever cleared.
 */
#include "game/startup/LoadingScreenController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Registration.h"
#include "engine/assets/Resources.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/StringFormat.h"
#include "engine/core/WeakCall.h"
#include "engine/platform/Application.h"
#include "engine/ui/UITweens.h"
#include "game/startup/MainController.h"
#include "game/startup/UserData.h"
#include "toolkit/ads/Advertisements.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace game {

using engine::Debug;

engine::Ref<LoadingScreenController> LoadingScreenController::instance;
ENGINE_RESET_STATIC(LoadingScreenController::instance, nullptr);

namespace {
constexpr const char* kLoadingLabel = "Loading...";
constexpr const char* kWaitingDataLabel = "Waiting Data...";
constexpr const char* kAdPosition = "loading";
}  // namespace

std::string LoadingScreenController::ProgressText(float fillAmount) {
    // At 0.5 the label reads "50%"; a full bar shows the waiting text, never "100%".
    if (fillAmount > kWaitingDataAbove) return kWaitingDataLabel;
    return engine::FormatNumberGrouped(fillAmount * 100.0f, 0) + "%";
}

void LoadingScreenController::Awake() {
    instance = this;
}

void LoadingScreenController::OnEnable() {
    // Enabling the object again would otherwise put the label back to its starting text in the
    // middle of loading.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (engine::Image* bar = loadingSlider.Get()) bar->gameObject()->SetActive(true);
    if (engine::Text* label = loadingText.Get()) label->text = kLoadingLabel;
    if (MainController* main = MainController::Instance()) {
        // Has to be registered before the bar fills, because ActionRequestAge only logs an error
        // when the handler is missing.
        main->actionLoadScene = engine::WeakCall(this, &LoadingScreenController::FinishLoading);
    } else {
        Debug::LogError("LoadingScreenController: there is no MainController to finish loading through");
    }
}

void LoadingScreenController::LoadLevel() {
    if (loading_) {
        Debug::LogWarning("LoadingScreenController: the level is already loading");
        return;
    }
    StartCoroutine(LoadYourAsyncScene());
}

engine::Coroutine LoadingScreenController::LoadYourAsyncScene() {
    // Checked first because GetCurrentLevel returns an empty name for an empty list.
    if (UserData::LevelConfig.empty()) {
        engine::Application::FailStart(
            "No level to load: the level list is empty. Give \"level_config\" a JSON array of level scene "
            "names, e.g. [\"Level1\",\"Level2\"], in the CustomRemoteConfigs of " +
            engine::Resources::DisplayPathOf("settings", "FirebaseSettingsData") +
            " (or with --set level_config=...).");
        co_return;
    }
    const std::string scene = MainController::GetCurrentLevel();
    asyncOperation = engine::SceneManager::LoadSceneAsync(scene);
    if (!asyncOperation) {
        engine::Application::FailStart(
            "The level scene '" + scene + "' (level " + engine::FormatInt(UserData::level) +
            " of level_config) could not be loaded; start-up stops here. Check the "
            "scene file and the names in level_config.");
        co_return;
    }
    // Set before the first wait, so the level cannot replace this scene as soon as it has loaded.
    // ActionLoadCompleted turns it on again.
    asyncOperation->allowSceneActivation = false;
    // Set only once a load has really begun, so a failed attempt does not make LoadLevel refuse
    // the next call.
    loading_ = true;
    co_await engine::WaitForSeconds{kWaitBeforeBar};
    StartBar();
}

void LoadingScreenController::StartBar() {
    engine::Image* bar = loadingSlider.Get();
    if (!bar) {
        Debug::LogError("LoadingScreenController: no loading bar (loadingSlider) is set; skipping the bar");
        // The age gate still has to run without a bar, or nothing would go on to release the
        // held-back level.
        if (MainController* main = MainController::Instance()) main->ActionRequestAge();
        return;
    }
    engine::Ref<LoadingScreenController> self(this);
    engine::Ref<engine::Image> barRef(bar);
    engine::Tweens::FillAmount(bar, 1.0f, kBarDuration)
        .OnUpdate([self, barRef] {
            // The callbacks hold references, not raw pointers, and skip the update once the
            // controller or the bar is gone.
            if (!self || !barRef) return;
            if (engine::Text* label = self->loadingText.Get())
                label->text = ProgressText(barRef->fillAmount());
        })
        .OnComplete([] {
            // Looks the controller up when the bar is full and captures nothing from this object.
            if (MainController* main = MainController::Instance()) main->ActionRequestAge();
        });
}

LoadingScreenController::OpeningAd LoadingScreenController::ChooseOpeningAd() {
    // The session threshold matters only for the interstitial; the app-open choice is returned
    // without checking it.
    if (!UserData::inter_show_on_open_app) return OpeningAd::AppOpen;
    return MainController::SessionAvailableShowAppOpen() ? OpeningAd::Interstitial : OpeningAd::None;
}

void LoadingScreenController::FinishLoading() {
    MainController* main = MainController::Instance();
    SolMobileAdImplement* ads = main ? main->adsController() : nullptr;
    // All three branches below use this one callback, so the level is released the same way with
    // or without an ad.
    auto completed = engine::WeakCall(this, &LoadingScreenController::ActionLoadCompleted);
    const OpeningAd ad = ChooseOpeningAd();
    // Before the ad glue exists nothing can show an ad, and nobody is kept waiting for one.
    if (ad == OpeningAd::None || !ads) {
        completed();
    } else if (ad == OpeningAd::Interstitial) {
        ads->ShowInterOnOpenApps(kAdPosition, completed);
    } else {
        ads->ShowAppOpen(kAdPosition, completed);
    }
}

void LoadingScreenController::ActionLoadCompleted() {
    // This is reachable from an ad callback and as a registered method; a repeat must not report
    // the loading end or start the ad loads twice.
    if (completed_) return;
    completed_ = true;
    if (OrbToolKit::OrbAnalytics* analytics = OrbToolKit::OrbFirebase::Analytics()) analytics->LoadingEnd();
    if (OrbToolKit::Advertisements* ads = OrbToolKit::Advertisements::Instance()) ads->LoadAdsManual();
    // Comes last, since activation lets the level replace the scene this object lives in.
    // Analytics or ads being absent does not hold it up.
    if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

ENGINE_REGISTER_COMPONENT(LoadingScreenController) {
    r.Field("loadingText", &LoadingScreenController::loadingText)
        .Field("loadingSlider", &LoadingScreenController::loadingSlider)
        .Method("LoadLevel", &LoadingScreenController::LoadLevel)
        .Method("ActionLoadCompleted", &LoadingScreenController::ActionLoadCompleted);
}

}  // namespace game
