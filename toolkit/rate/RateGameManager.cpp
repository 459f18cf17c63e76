#include "toolkit/rate/RateGameManager.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Registration.h"
#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticRegistry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "toolkit/rate/SaveValues.h"

namespace OrbToolKit {

engine::Ref<RateGameManager> RateGameManager::instance;
ENGINE_RESET_STATIC(RateGameManager::instance, nullptr);

namespace {

constexpr std::string_view kSettingsName = "RateGameData";
// Canvas sorting orders stay within 16 bits; the prompt takes the top of that range at most.
constexpr int kMaxSortingOrder = 32767;
// The order used when the scene has no canvas at all.
constexpr int kSortingOrderWithoutCanvases = 2;

int SortingOrderAboveEveryCanvas() {
    // Inactive canvases count too: one shown later must not cover the prompt.
    const std::vector<engine::Canvas*> canvases = engine::FindObjectsOfType<engine::Canvas>(true);
    if (canvases.empty()) return kSortingOrderWithoutCanvases;
    int highest = canvases.front()->effectiveSortingOrder();
    for (const engine::Canvas* canvas : canvases)
        highest = std::max(highest, canvas->effectiveSortingOrder());
    return highest >= kMaxSortingOrder ? kMaxSortingOrder : highest + 1;
}

// The reference resolution that matches the screen's orientation.
engine::Vector2 ReferenceResolutionForScreen() {
    return engine::Screen::width() > engine::Screen::height() ? engine::Vector2{1920.0f, 1080.0f}
                                                              : engine::Vector2{1080.0f, 1920.0f};
}

void ReportNotShown(std::string_view field, std::string_view what) {
    engine::Debug::LogError(std::string(kSettingsName) + ": " + std::string(field) + ": " +
                            std::string(what) + "; the rate popup is not shown");
}

// The template of `field`, or a null handle after reporting why it cannot be used.
engine::Prefab LoadTemplate(const DeferredPrefab& prefab, std::string_view field) {
    std::string error;
    engine::Prefab loaded = prefab.Load(error);
    if (!loaded) {
        ReportNotShown(field,
                       prefab.empty() ? error : "prefab '" + prefab.name + "' cannot be loaded: " + error);
    }
    return loaded;
}

}  // namespace

RateGameManager* RateGameManager::Instance() {
    if (instance) return instance.Get();
    if (engine::Runtime::Current().isShuttingDown()) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("RateGame");
    engine::Object::DontDestroyOnLoad(object);
    object->AddComponent<RateGameManager>();
    // The manager comes into being once per app run, so this counts the sessions.
    SaveValues::IncreaseNumberOfSessions();
    return instance.Get();
}

void RateGameManager::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance.Get() != this) {
        engine::Object::Destroy(this);
    }
}

const RateGameData* RateGameManager::rateGameSettings() {
    if (!settingsRead_) {
        settingsRead_ = true;
        // A file that exists but cannot be read gets the loader's error line, which says what is
        // wrong with it; a missing one only the warning below.
        if (engine::Resources::Exists("settings", kSettingsName)) {
            settings_ = engine::Resources::Load<RateGameData>(kSettingsName);
        } else {
            std::string ignored;
            settings_ = engine::Resources::TryLoad<RateGameData>(kSettingsName, ignored);
        }
        if (settings_) {
            DisplayConditions = settings_->displayConditions;
        } else {
            engine::Debug::LogWarning("Rate Popup is not setup");
        }
    }
    return settings_.get();
}

void RateGameManager::ShowRatePopup(ClosedCallback popupClosed, int level) {
    if (!rateGameSettings()) return;
    PopupClosed = std::move(popupClosed);
    if (CanShowRate(level)) DisplayPopup();
}

void RateGameManager::ShowRatePopupWithCallback(ClosedWithParamsCallback popupClosed, int level) {
    if (!rateGameSettings()) return;
    PopupClosedWithParams = std::move(popupClosed);
    if (CanShowRate(level)) DisplayPopup();
}

void RateGameManager::ForceShowRatePopup(ClosedCallback popupClosed) {
    if (!rateGameSettings()) return;
    PopupClosed = std::move(popupClosed);
    DisplayPopup();
}

void RateGameManager::ForceShowRatePopupWithCallback(ClosedWithParamsCallback popupClosed) {
    engine::Debug::Log("FORCE SHOW RATE");
    if (!rateGameSettings()) return;
    PopupClosedWithParams = std::move(popupClosed);
    DisplayPopup();
}

bool RateGameManager::CanShowRate(int level) {
    // Without settings nothing can be shown, so the answer is no.
    if (!rateGameSettings()) return false;
    // The level condition goes last: passing it records the level.
    return !SaveValues::isRated() && IsSessionCountReached() && IsLevelCountReached(level);
}

bool RateGameManager::IsSessionCountReached() const {
    return !DisplayConditions.useSessionsCount ||
           SaveValues::GetNumberOfSessions() >= DisplayConditions.minSessiosnCount;
}

bool RateGameManager::IsLevelCountReached(int level) const {
    if (!DisplayConditions.useLevelCount) return true;
    const int last = SaveValues::GetLastLevelShowRate();
    const bool firstShowing =
        DisplayConditions.firstLevelShowRate <= level && DisplayConditions.firstLevelShowRate > last;
    const bool nextShowing = last + DisplayConditions.numberLevelBetweenShowRate <= level;
    if (!firstShowing && !nextShowing) return false;
    SaveValues::SetLastLevelShowRate(level);
    return true;
}

void RateGameManager::ShowRateNative(int level) {
    if (!rateGameSettings()) return;
    if (!SaveValues::isRated() || SaveValues::nativeRated()) return;
    if (SaveValues::levelRated() + DisplayConditions.levelShowNativeRateAfterRatedSend <= level)
        RequestNativeReview();
}

void RateGameManager::RequestNativeReview() {
    // This build has no platform review service to ask: the request shows nothing.
}

void RateGameManager::DisplayPopup() {
    const RateGameData* settings = rateGameSettings();
    if (!settings) return;
    if (DisplayConditions.rateType == RateType::RateNative) {
        // The platform review request is an empty hook in this build.
        engine::Debug::Log("SHOW NATIVE RATE");
        return;
    }
    engine::Debug::Log("SHOW LOCAL RATE");
    DisplayLocalPopup(*settings);
}

void RateGameManager::DisplayLocalPopup(const RateGameData& settings) {
    // Both templates are checked before anything is created, so a missing one leaves no empty
    // canvas behind.
    engine::Prefab canvasTemplate = LoadTemplate(settings.ratePopupCanvas, "ratePopupCanvas");
    engine::Prefab popupTemplate = LoadTemplate(settings.popupObject, "popupObject");
    if (!canvasTemplate || !popupTemplate) return;

    const int sortingOrder = SortingOrderAboveEveryCanvas();
    engine::GameObject* canvasObject = engine::Instantiate(canvasTemplate);
    if (!canvasObject) return;  // Instantiate has logged why
    engine::Canvas* canvas = canvasObject->GetComponent<engine::Canvas>();
    engine::CanvasScaler* scaler = canvasObject->GetComponent<engine::CanvasScaler>();
    if (!canvas || !scaler) {
        ReportNotShown("ratePopupCanvas", "prefab '" + settings.ratePopupCanvas.name + "' has no " +
                                              (canvas ? "CanvasScaler" : "Canvas") + " on its root object");
        engine::Object::DestroyImmediate(canvasObject);
        return;
    }
    canvas->sortingOrder = sortingOrder;
    scaler->referenceResolution = ReferenceResolutionForScreen();
    canvas->UpdateRootLayout();
    engine::Instantiate(popupTemplate, canvasObject->transform());
}

void RateGameManager::RatePopupWasClosed(RateOptions result, const std::string& message) {
    // A rating is recorded whichever callback the prompt was shown with (or none), so the prompt
    // never asks a player who has rated again.
    if (result == RateOptions::Rated || result == RateOptions::NativeSuccess) SaveValues::SetIsRated(true);
    // Each callback is taken out before it runs, so that it may start a new prompt with a new one.
    if (PopupClosed) {
        ClosedCallback closed = std::move(PopupClosed);
        PopupClosed = nullptr;
        closed();
    }
    if (PopupClosedWithParams) {
        ClosedWithParamsCallback closed = std::move(PopupClosedWithParams);
        PopupClosedWithParams = nullptr;
        closed(result, message);
    }
}

void RateGameManager::NeverShowPopup() {
    SaveValues::SetIsRated(true);
}

void RateGameManager::OpenUrl() {
    engine::Application::OpenURL("market://details?id=" + engine::Application::identifier());
}

ENGINE_REGISTER_COMPONENT(RateGameManager) {
    r.Method("NeverShowPopup", &RateGameManager::NeverShowPopup).Method("OpenUrl", &RateGameManager::OpenUrl);
}

}  // namespace OrbToolKit
