/*
 * Drives start-up from the first enable to the loading of the first level, and answers questions
 * about the current level and screen. The remote fetch event leads, after a short delay, to
 * DelayInitPlugin, which copies the remote values into UserData, creates the ad object and starts
 * the loading screen, in that order. When the bar is full the loading screen calls
 * ActionRequestAge, which shows the age popup or runs actionLoadScene at once. One instance is
 * kept; a duplicate neither subscribes nor starts anything.
 */
#include "game/startup/MainController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Registration.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReading.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "game/settings/KeepOnlyFirst.h"
#include "game/startup/LevelSequence.h"
#include "game/startup/LoadingScreenController.h"
#include "game/startup/UserData.h"
#include "toolkit/common/OrbCommonConst.h"
#include "toolkit/firebase/OrbFirebase.h"
#include "toolkit/firebase/OrbRemoteConfig.h"

namespace game {

using engine::Debug;
using engine::FormatInt;
using OrbToolKit::OrbFirebase;
using OrbToolKit::OrbRemoteConfig;

engine::Ref<MainController> MainController::instance;
ENGINE_RESET_STATIC(MainController::instance, nullptr);

namespace {

// One remote value copied into the player data under the same key, read with the typed getter
// of the property's type.
void Copy(OrbRemoteConfig& config, const StoredInt& property) {
    // The property's own key names the remote value, so one call per property in UseDataConfig is
    // enough to bring a value over.
    property = config.GetIntCustomConfig(std::string(property.key()));
}
void Copy(OrbRemoteConfig& config, const StoredFloat& property) {
    property = config.GetFloatCustomConfig(std::string(property.key()));
}
void Copy(OrbRemoteConfig& config, const StoredBool& property) {
    property = config.GetBoolCustomConfig(std::string(property.key()));
}
void Copy(OrbRemoteConfig& config, const StoredString& property) {
    property = config.GetStringCustomConfig(std::string(property.key()));
}

// "1 level", "3 levels".
std::string Levels(int count) {
    return FormatInt(count) + (count == 1 ? " level" : " levels");
}

}  // namespace

// ---- creation and start ----------------------------------------------------------------------

float MainController::ScreenRatio() {
    // The casts keep the fraction: a screen of 1080 by 1920 gives 0.5625.
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
}

void MainController::Awake() {
    // A duplicate stops here, before it measures the screen, and OnEnable turns it away as well.
    if (!KeepOnlyFirst(instance, this)) return;
    // Measured once and stored; OnResize reads the flag and does not measure again.
    isSmallScreen = ObjResize();
    isIpadSize = IsIpad();
}

void MainController::OnEnable() {
    // A duplicate is on its way out: it must not start anything.
    if (instance.Get() != this || enabledOnce_) return;
    enabledOnce_ = true;

    Debug::Log("Init Main Controller");
    engine::Time::SetVSyncCount(0);
    engine::Application::SetTargetFrameRate(60);
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);

    OrbFirebase& firebase = OrbFirebase::Instance();
    firebase.Initialize();
    // The tokens are kept because OnDestroy needs them to unsubscribe.
    initializedToken_ = firebase.OnFirebaseInitializedEvent.Subscribe(
        engine::WeakCall(this, &MainController::HandleFirebaseInitDone));
    fetchDoneToken_ = firebase.OnRemoteFetchDoneEvent.Subscribe(
        engine::WeakCall(this, &MainController::InitPluginsAfterRemoteFetchDone));
    if (!firebase.firebaseSettings) {
        // The toolkit has logged its own line; say what it means for the game.
        engine::Application::FailStart(
            "Start-up stops here: without the settings asset \"FirebaseSettingsData\" (" +
            engine::Resources::DisplayPathOf("settings", "FirebaseSettingsData") +
            ") the remote configuration never becomes ready, so no level is loaded. Restore that file.");
    }

    if (engine::GameObject* debugPanel = _inGameDebugObj.Get())
        debugPanel->SetActive(!OrbToolKit::OrbCommonConst::DisableInGameDebug);
}

void MainController::OnDestroy() {
    // A duplicate never subscribed, so it has nothing to undo.
    if (instance.Get() != this) return;
    // The toolkit object may be gone before this one, hence the null test.
    if (OrbFirebase* firebase = OrbFirebase::instance.Get()) {
        firebase->OnFirebaseInitializedEvent.Unsubscribe(initializedToken_);
        firebase->OnRemoteFetchDoneEvent.Unsubscribe(fetchDoneToken_);
    }
}

// Nothing depends on this event here; start-up goes on from the remote fetch event instead.
void MainController::HandleFirebaseInitDone(bool /*success*/) {}

void MainController::InitPluginsAfterRemoteFetchDone() {
    Invoke(&MainController::DelayInitPlugin, kPluginStartDelay);
}

// The order matters: LoadLevel reads the level list that UseDataConfig fills, and FinishLoading
// can show an ad only if InitAds has created the ad object.
void MainController::DelayInitPlugin() {
    UseDataConfig();
    InitAds();
    if (LoadingScreenController* loading = LoadingScreenController::instance.Get()) {
        loading->LoadLevel();
    } else {
        engine::Application::FailStart(
            "MainController: there is no loading screen (LoadingScreenController) to load the first "
            "level with; the loading scene must hold one");
    }
}

// ---- remote values ---------------------------------------------------------------------------

void MainController::UseDataConfig() {
    OrbRemoteConfig* config = OrbFirebase::RemoteConfig();
    if (!config) {
        Debug::LogError(
            "MainController: the remote configuration store does not exist; the player data keeps "
            "its previous values");
        return;
    }
    Copy(*config, UserData::level_config);
    // The raw text is stored before it is parsed, so a bad value changes the stored string but not
    // the parsed list in LevelConfig. An empty text skips parsing and leaves the list alone.
    const std::string levelConfig = UserData::level_config;
    if (!levelConfig.empty()) {
        std::string error;
        if (std::optional<std::vector<std::string>> names =
                LevelSequence::ParseLevelList(levelConfig, error)) {
            // A valid but empty array is accepted too and replaces the previous list;
            // LoadYourAsyncScene then stops start-up.
            UserData::LevelConfig = std::move(*names);
        } else {
            Debug::LogError("level_config '" + engine::TextExcerpt(levelConfig) +
                            "' is not a level list: " + error + ". Keeping the previous list (" +
                            Levels(static_cast<int>(UserData::LevelConfig.size())) +
                            "). Write it as a JSON array of scene names, e.g. [\"Level1\",\"Level2\"].");
        }
    }
    Copy(*config, UserData::level_start_show_collapsible_banner);
    Copy(*config, UserData::level_start_show_inter_type1);
    Copy(*config, UserData::level_start_show_inter_type2);
    Copy(*config, UserData::session_start_show_open_ads);
    Copy(*config, UserData::level_start_replay);
    Copy(*config, UserData::use_popup_age);
    Copy(*config, UserData::inter_show_on_open_app);
    Copy(*config, UserData::level_start_check_internet);
    Copy(*config, UserData::inter_level_end_type2);
    Copy(*config, UserData::time_show_load_item_trail);
    Copy(*config, UserData::use_video_item_trail);
    Debug::Log("====> time_show_load_item_trail a:" +
               engine::FormatFloat(UserData::time_show_load_item_trail));
    // Runs after the copies because it compares the list, the replay start and the saved level
    // with one another.
    CheckLevelSequence();
}

void MainController::CheckLevelSequence() {
    const int count = static_cast<int>(UserData::LevelConfig.size());
    if (count == 0) return;  // the loading screen reports the empty list when it would load from it

    const int replay = UserData::level_start_replay;
    // With 12 levels, a replay start of 0 becomes 1 and one of 20 becomes 12.
    const int clamped = LevelSequence::ClampReplayStart(replay, count);
    if (clamped != replay) {
        Debug::LogWarning("level_start_replay " + FormatInt(replay) + " is outside 1.." + FormatInt(count) +
                          " (the level list has " + Levels(count) + "); using " + FormatInt(clamped));
        // Written back so that later readers such as AdvanceLevel and GetCurrentLevel start from
        // the corrected value.
        UserData::level_start_replay = clamped;
    }
    // DebugJumpLevel cannot use the last entry as its replay start and takes the one before it, so
    // the two sequences differ here. A single-level list is left out, as its only entry is also
    // its last.
    if (count > 1 && clamped == count) {
        Debug::LogWarning("level_start_replay " + FormatInt(clamped) +
                          " replays only the last level; the debug level jump uses " + FormatInt(count - 1) +
                          " as its replay start");
    }

    const int level = UserData::level;
    // With 5 levels and a replay start of 2, a saved level 8 becomes 2 + 6 % 4 = 4.
    const int inRange = LevelSequence::LevelInRange(level, count, clamped);
    if (inRange != level) {
        Debug::LogWarning("level " + FormatInt(level) + " is outside the level list (" + Levels(count) +
                          "); continuing at level " + FormatInt(inRange));
        UserData::level = inRange;
    }
}

void MainController::InitAds() {
    // The controller owns this object. Until it exists, FinishLoading completes without an ad.
    _adsController = std::make_unique<SolMobileAdImplement>();
}

// ---- queries ---------------------------------------------------------------------------------

std::string MainController::GetCurrentLevel() {
    const std::vector<std::string>& levels = UserData::LevelConfig;
    // LevelInRange needs at least one entry, so an empty list returns an empty name and the caller
    // has to check for it.
    if (levels.empty()) return {};
    const int count = static_cast<int>(levels.size());
    const int level = UserData::level;
    // Mapped again on each call because the counter or the list may have changed since start-up.
    // Only the returned name uses the result; UserData::level is not written.
    const int inRange = LevelSequence::LevelInRange(level, count, UserData::level_start_replay);
    if (inRange != level)
        Debug::LogWarning("level " + FormatInt(level) + " is outside the level list (" + Levels(count) +
                          "); playing level " + FormatInt(inRange));
    // Levels count from 1, so level 1 is the entry at index 0. The mapping above keeps the index
    // inside the list.
    return levels[inRange - 1];
}

bool MainController::IsAvaiLableShowCollapsibleBanner() {
    // Compares the position in the list, not levelCount, so the answer can turn false again when
    // play goes back to the replay start.
    return UserData::level >= UserData::level_start_show_collapsible_banner;
}

bool MainController::SessionAvailableShowAppOpen() {
    // The threshold itself counts: with a value of 3, the third session already qualifies.
    return OrbFirebase::Instance().userActiveData.UserActiveSession >= UserData::session_start_show_open_ads;
}

void MainController::ActionRequestAge() {
    // Both conditions are needed, so a player whose age is already submitted goes straight on to
    // loading.
    if (UserData::use_popup_age && !UserData::is_submitted_age) {
        if (engine::GameObject* popup = PopupAge.Get()) {
            popup->SetActive(true);
            return;  // the popup runs actionLoadScene when it is done
        }
        Debug::LogWarning(
            "The age gate is on but MainController has no PopupAge; loading goes on without it");
    }
    // Reached when the gate is off, already answered or has no popup to show. The handler is the
    // loading screen's FinishLoading.
    if (actionLoadScene) {
        actionLoadScene();
    } else {
        Debug::LogError(
            "MainController: nothing is registered to finish loading (no LoadingScreenController was "
            "enabled); the level stays held back");
    }
}

bool MainController::ObjResize() {
    return ScreenRatio() < kSmallScreenRatio;
}

bool MainController::IsIpad() {
    return ScreenRatio() > kIpadRatio;
}

void MainController::OnResize(engine::GameObject* obj, float scaleValue) const {
    if (!isSmallScreen || !obj) return;
    // Sets the same scale on all three axes and replaces the object's current one, so calling it
    // twice does not shrink or grow the object further.
    obj->transform()->SetLocalScale(engine::Vector3(scaleValue, scaleValue, scaleValue));
}

ENGINE_REGISTER_COMPONENT(MainController) {
    r.Field("_inGameDebugObj", &MainController::_inGameDebugObj)
        .Field("PopupAge", &MainController::PopupAge)
        .Method("ActionRequestAge", &MainController::ActionRequestAge);
}

}  // namespace game
