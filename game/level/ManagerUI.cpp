#include "game/level/ManagerUI.h"

#include "engine/app/RunReport.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Registration.h"
#include "engine/assets/Resources.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCall.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/cat/JoystickLevelStart.h"
#include "game/gadgets/BillBoardCam.h"
#include "game/level/LevelAds.h"
#include "game/level/LevelOutcome.h"
#include "game/police/PoliceController.h"
#include "game/popups/RatePopup.h"
#include "game/settings/KeepOnlyFirst.h"
#include "game/settings/SoundController.h"
#include "game/settings/Vibration.h"
#include "game/skins/CatSkin.h"
#include "game/skins/SkinConfig.h"
#include "game/startup/LevelSequence.h"
#include "game/startup/MainController.h"
#include "game/startup/UserData.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"
#include "toolkit/firebase/OrbLevelTracking.h"
#include "toolkit/rate/APIRateGame.h"
#include "toolkit/rate/RateOptions.h"

namespace game {

using engine::Debug;
using engine::FormatInt;
using OrbToolKit::APIRateGame;
using OrbToolKit::LevelTrackingResult;
using OrbToolKit::OrbFirebase;

engine::Ref<ManagerUI> ManagerUI::instance;
bool ManagerUI::isWin = false;
bool ManagerUI::isLose = false;
ENGINE_RESET_STATIC(ManagerUI::instance, nullptr);
ENGINE_RESET_STATIC(ManagerUI::isWin, false);
ENGINE_RESET_STATIC(ManagerUI::isLose, false);

namespace {

// The scene with build index 1 is the tutorial level.
constexpr int kTutorialBuildIndex = 1;
constexpr const char* kJoystickPrefab = "Dynamic Joystick";

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

bool IsShown(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* go = object.Get();
    return go && go->activeInHierarchy();
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->text = std::move(text);
}

bool InTutorialLevel() {
    return engine::SceneManager::GetActiveScene().buildIndex() == kTutorialBuildIndex;
}

void LogAnalyticsEvent(const std::string& name) {
    if (OrbToolKit::OrbAnalytics* analytics = OrbFirebase::Analytics()) analytics->LogEvent(name);
}

void LogLevelEnd(LevelTrackingResult result) {
    if (OrbToolKit::OrbLevelTracking* tracking = OrbFirebase::LevelTracking()) tracking->LogLevelEnd(result);
}

}  // namespace

// ---- creation ----------------------------------------------------------------------------------

void ManagerUI::Awake() {
    // Every level scene places the prefab again; the first one keeps its state.
    KeepOnlyFirst(instance, this);
    if (instance.Get() != this) return;
    // The level's outcome is written into the run report whenever the report is read.
    reportToken_ = engine::Runtime::Current().Get<engine::RunReport>().collecting.Subscribe(
        engine::WeakCall(this, &ManagerUI::ReportOutcome));
}

void ManagerUI::OnDestroy() {
    if (reportToken_)
        engine::Runtime::Current().Get<engine::RunReport>().collecting.Unsubscribe(reportToken_);
}

void ManagerUI::OnEnable() {
    if (instance.Get() != this || soundsAdded_) return;
    soundsAdded_ = true;
    // A sound controller placed in the same scene is awake by now: a scene wakes all its objects
    // before it enables them.
    if (SoundController* sound = SoundController::instance.Get()) sound->AddSoundForButtons(gameObject());
}

// ---- level start -------------------------------------------------------------------------------

void ManagerUI::ActionStartLevel() {
    if (!checkFirstShowBanner) {
        checkFirstShowBanner = true;
        StartCoroutine(SetLoadingDoneAfterDelay());
    }
    StartCoroutine(ShowBannerAfterDelay());

    SpawnJoystick();

    if (SoundController* sound = SoundController::instance.Get()) sound->PlayMusic();

    if (engine::Canvas* canvas = canvasUI.Get()) {
        canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = engine::Camera::main();
    }

    HideAllPopups();
    if (engine::Transform* mask = maskTransformSkin.Get()) mask->gameObject()->SetActive(true);

    isWin = false;
    isLose = false;
    PoliceController::availableToCatch = true;
    LevelOutcome::StartAttempt();
    LevelSequence::AdoptListForLevelStartedAlone(engine::SceneManager::GetActiveScene().name());
    // The report describes this attempt: a catch of the attempt before (replayed or skipped) is over.
    engine::RunReport::Remove("police.catchedBy");
    engine::RunReport::Remove("police.catchTime");

    level = UserData::levelCount;
    isSkinCompleted = false;
    SetText(txtLevelWinProgess, "LEVEL " + FormatInt(level));
    SetText(txtLevelWin, "LEVEL " + FormatInt(level));
    SetText(textLevel, FormatInt(level));

    if (InTutorialLevel()) LogAnalyticsEvent("tutorial_begin");

    Vibration::vibrateOn = UserData::vibrateOn;

    SetShown(goHomeUI, true);
    SetShown(goIngameUI, true);
    SetShown(goStarMenu, true);

    RatePopup::ratePosition = "level_start";
    APIRateGame::ShowNativeRatedWithCondition(level);
    APIRateGame::ShowRatePopup(nullptr, level);
}

engine::Coroutine ManagerUI::SetLoadingDoneAfterDelay() {
    co_await engine::WaitForSeconds{kLoadingDoneDelay};
    if (MainController* main = MainController::Instance()) main->isLoadingDone = true;
}

engine::Coroutine ManagerUI::ShowBannerAfterDelay() {
    co_await engine::WaitForSeconds{kBannerDelay};
    if (MainController::IsAvaiLableShowCollapsibleBanner()) {
        LevelAds::Current().ShowBannerCollap();
    } else {
        LevelAds::Current().ForceShowBanner();
    }
}

void ManagerUI::SpawnJoystick() {
    if (engine::Joystick* previous = joystick.Get()) engine::Object::Destroy(previous->gameObject());
    joystick = nullptr;
    engine::GameObject* hud = goIngameUI.Get();
    if (!hud) {
        Debug::LogError("ManagerUI: goIngameUI is not set, so the level has no joystick");
        return;
    }
    const engine::Prefab prefab = engine::Resources::LoadPrefab(kJoystickPrefab);
    engine::GameObject* created = prefab ? engine::Instantiate(prefab, hud->transform()) : nullptr;
    if (!created) {
        Debug::LogError(std::string("ManagerUI: the prefab \"") + kJoystickPrefab +
                        "\" could not be loaded, so the level has no joystick");
        return;
    }
    // First child: drawn beneath the rest of the HUD, so it only gets the presses nothing else takes.
    created->transform()->SetAsFirstSibling();
    joystick = created->GetComponent<engine::Joystick>();
    if (!joystick) {
        Debug::LogError(std::string("ManagerUI: the prefab \"") + kJoystickPrefab +
                        "\" has no joystick component");
        return;
    }
    // The first press of the level starts play (tracks the level start, hides the home group).
    created->AddComponent<JoystickLevelStart>();
}

void ManagerUI::HideAllPopups() {
    for (const auto* object :
         {&btnBack, &goPopupWin, &goPopupLose, &goPopupUnlockTrail, &goPopupSkinProgress, &goPopupSkinUnlock,
          &goPopupSkinShop, &goStarMenu, &goOverLayWin, &goOverLayLose, &goOverLaySkinProgress,
          &goOverLaySkinUnlock, &goOverLaySkinShop})
        SetShown(*object, false);
}

// ---- win ---------------------------------------------------------------------------------------

void ManagerUI::ShowPopupWin() {
    LevelOutcome::Won();
    AfterInterstitial(!UserData::inter_level_end_type2, "Level_Completed", &ManagerUI::ActionShowPopupWin);
}

void ManagerUI::ActionShowPopupWin() {
    SetShown(goIngameUI, false);
    ShowEndLevelPopups();
    SoundController::PlayEffect(kSoundWin);
    if (InTutorialLevel()) LogAnalyticsEvent("tutorial_complete");
    if (OrbToolKit::OrbAnalytics* analytics = OrbFirebase::Analytics())
        analytics->CampaignLevelComplete(UserData::levelCount);
    LogLevelEnd(LevelTrackingResult::win);
    AdvanceLevel();
}

void ManagerUI::AdvanceLevel() {
    const int before = UserData::level;
    LevelSequence::AdvanceLevel();
    // Any move other than one step forward is the wrap to the replay tail, which leaves the
    // analytics level property alone.
    if (UserData::level != engine::Mathf::SaturatingAdd(before, 1)) return;
    if (OrbToolKit::OrbAnalytics* analytics = OrbFirebase::Analytics())
        analytics->SetPropertyLevel(UserData::levelCount);
}

// ---- lose --------------------------------------------------------------------------------------

void ManagerUI::ShowPopupLose() {
    LevelOutcome::Lost();
    DeactiveBillBoard();
    AfterInterstitial(!UserData::inter_level_end_type2, "Level_Lose", &ManagerUI::ActionShowPopupLose);
}

void ManagerUI::ActionShowPopupLose() {
    SetShown(goIngameUI, false);
    SetShown(goPopupLose, true);
    SetShown(goOverLayLose, true);
    SoundController::PlayEffect(kSoundLose);
    LogLevelEnd(LevelTrackingResult::lose);
}

// ---- popup buttons -----------------------------------------------------------------------------

void ManagerUI::OnNextLevel() {
    AfterInterstitial(UserData::inter_level_end_type2, "Next_Level", &ManagerUI::ActionNextLevel);
}

void ManagerUI::ActionNextLevel() {
    LoadCurrentLevelScene();
}

void ManagerUI::OnReplay() {
    AfterInterstitial(UserData::inter_level_end_type2, "Replay_Level", &ManagerUI::ActionReplay);
}

void ManagerUI::ActionReplay() {
    LoadCurrentLevelScene();
}

void ManagerUI::OnNextLevelLose() {
    engine::Ref<ManagerUI> self(this);
    LevelAds::Current().ShowRewardedVideo("level_lose", [self] {
        if (!self) return;
        self->AdvanceLevel();
        self->ActionNextLevel();
    });
}

void ManagerUI::AfterInterstitial(bool withAd, const char* position, void (ManagerUI::*action)()) {
    if (!withAd) {
        (this->*action)();
        return;
    }
    LevelAds::Current().ShowInterstitial(position, engine::WeakCall(this, action));
}

void ManagerUI::LoadCurrentLevelScene() {
    const std::string scene = MainController::GetCurrentLevel();
    if (scene.empty()) {
        Debug::LogError("ManagerUI: the level list is empty, so there is no level " +
                        FormatInt(UserData::level) + " to load");
        return;
    }
    engine::SceneManager::LoadScene(scene);
}

void ManagerUI::OnButtonSkinTapped() {
    SetShown(goPopupSkinShop, true);
    SetShown(goOverLaySkinShop, true);
}

// ---- rate prompt -------------------------------------------------------------------------------

void ManagerUI::OnSettingRateTapped() {
    RatePopup::ratePosition = "popup_settings";
    RatePopup::actionClose = nullptr;
    ForceShowRatePopup();
}

void ManagerUI::ForceShowRatePopup() {
    APIRateGame::ForceShowRatePopupWithCallback(engine::WeakCall(this, &ManagerUI::PopupClosedMethod));
}

void ManagerUI::ShowPopup() {
    APIRateGame::ShowRatePopup(nullptr, level);
}

void ManagerUI::PopupClosedMethod(OrbToolKit::RateOptions result, const std::string& message) {
    Debug::Log("Popup Closed-> Result: " + std::string(engine::EnumName(result)) + ", Message: " + message +
               " -> Resume Game");
}

void ManagerUI::DeactiveBillBoard() {
    if (BillBoardCam* billboard = BillBoardCam::instance.Get()) billboard->gameObject()->SetActive(false);
}

// ---- run report --------------------------------------------------------------------------------

void ManagerUI::ReportOutcome() const {
    if (instance.Get() != this) return;
    using engine::RunReport;
    RunReport::Set("level.isWin", isWin);
    RunReport::Set("level.isLose", isLose);
    RunReport::Set("level.level", level);
    RunReport::Set("level.scene", engine::SceneManager::GetActiveScene().name());
    RunReport::Set("UserData.level", static_cast<int>(UserData::level));
    RunReport::Set("UserData.levelCount", static_cast<int>(UserData::levelCount));
    RunReport::Set("popups.win", IsShown(goPopupWin));
    RunReport::Set("popups.lose", IsShown(goPopupLose));
    RunReport::Set("popups.unlockTrail", IsShown(goPopupUnlockTrail));
    RunReport::Set("popups.skinProgress", IsShown(goPopupSkinProgress));
    RunReport::Set("popups.skinUnlock", IsShown(goPopupSkinUnlock));
    RunReport::Set("popups.skinShop", IsShown(goPopupSkinShop));
    RunReport::Set("popups.home", IsShown(goHomeUI));
    ReportSkins();
}

// ---- registration ------------------------------------------------------------------------------

ENGINE_REGISTER_COMPONENT(ManagerUI) {
    r.Field("joystick", &ManagerUI::joystick)
        .Field("goPopupWin", &ManagerUI::goPopupWin)
        .Field("goPopupLose", &ManagerUI::goPopupLose)
        .Field("goPopupUnlockTrail", &ManagerUI::goPopupUnlockTrail)
        .Field("goPopupSkinProgress", &ManagerUI::goPopupSkinProgress)
        .Field("goPopupSkinUnlock", &ManagerUI::goPopupSkinUnlock)
        .Field("goPopupSkinShop", &ManagerUI::goPopupSkinShop)
        .Field("goStarMenu", &ManagerUI::goStarMenu)
        .Field("goOverLayWin", &ManagerUI::goOverLayWin)
        .Field("goOverLayLose", &ManagerUI::goOverLayLose)
        .Field("goOverLaySkinProgress", &ManagerUI::goOverLaySkinProgress)
        .Field("goOverLaySkinUnlock", &ManagerUI::goOverLaySkinUnlock)
        .Field("goOverLaySkinShop", &ManagerUI::goOverLaySkinShop)
        .Field("goHomeUI", &ManagerUI::goHomeUI)
        .Field("goIngameUI", &ManagerUI::goIngameUI)
        .Field("btnBack", &ManagerUI::btnBack)
        .Field("imageTrailIcon", &ManagerUI::imageTrailIcon)
        .Field("textSkinProgress", &ManagerUI::textSkinProgress)
        .Field("txtLevelWin", &ManagerUI::txtLevelWin)
        .Field("txtLevelWinProgess", &ManagerUI::txtLevelWinProgess)
        .Field("textLevel", &ManagerUI::textLevel)
        .Field("maskTransformSkin", &ManagerUI::maskTransformSkin)
        .Field("catSkinUnlock", &ManagerUI::catSkinUnlock)
        .Field("catSkinUnlockProgress", &ManagerUI::catSkinUnlockProgress)
        .Field("skinConfig", &ManagerUI::skinConfig)
        .Field("level", &ManagerUI::level)
        .Field("trailTryOutId", &ManagerUI::trailTryOutId)
        .Field("isSkinCompleted", &ManagerUI::isSkinCompleted)
        .Field("checkFirstShowBanner", &ManagerUI::checkFirstShowBanner)
        .Field("canvasUI", &ManagerUI::canvasUI)
        .Method("OnNextLevel", &ManagerUI::OnNextLevel)
        .Method("ActionNextLevel", &ManagerUI::ActionNextLevel)
        .Method("OnReplay", &ManagerUI::OnReplay)
        .Method("ActionReplay", &ManagerUI::ActionReplay)
        .Method("OnNextLevelLose", &ManagerUI::OnNextLevelLose)
        .Method("OnButtonSkinTapped", &ManagerUI::OnButtonSkinTapped)
        .Method("OnSettingRateTapped", &ManagerUI::OnSettingRateTapped)
        .Method("ForceShowRatePopup", &ManagerUI::ForceShowRatePopup)
        .Method("ShowPopup", &ManagerUI::ShowPopup)
        .Method("ShowPopupWin", &ManagerUI::ShowPopupWin)
        .Method("ShowPopupLose", &ManagerUI::ShowPopupLose)
        .Method("ActionStartLevel", &ManagerUI::ActionStartLevel)
        .Method("ShowEndLevelPopups", &ManagerUI::ShowEndLevelPopups)
        .Method("CheckPopupSkin", &ManagerUI::CheckPopupSkin)
        .Method("ShowPopupSkinProgress", &ManagerUI::ShowPopupSkinProgress)
        .Method("ShowPopupSkinUnlock", &ManagerUI::ShowPopupSkinUnlock)
        .Method("ShowPopupTrailUnlock", &ManagerUI::ShowPopupTrailUnlock)
        .Method("UnlockTryTrail", &ManagerUI::UnlockTryTrail)
        .Method("OnUnlockTrailTapped", &ManagerUI::OnUnlockTrailTapped)
        .Method("OnUnlockSkinTapped", &ManagerUI::OnUnlockSkinTapped)
        .Method("OnLoseNewSkinTapped", &ManagerUI::OnLoseNewSkinTapped);
}

}  // namespace game
