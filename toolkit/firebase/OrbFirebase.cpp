/*
 * Creates and starts the persistent object that carries the toolkit's analytics, remote
 * configuration and level tracking. Initialize takes effect once: it reads the saved user activity
 * and the settings, counts this session and day, saves the record, adds the three components and
 * starts a coroutine. When that coroutine's wait ends, DebugFetchDone marks start-up as complete,
 * tells the listeners and starts the remote configuration store. The activity record and its two
 * flags are the state the steps share: CalculateUserActive fills them, SaveData stores the record,
 * and LogAnalyticsEventBase turns the flags into campaign events.
 */
#include "toolkit/firebase/OrbFirebase.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReading.h"
#include "engine/core/NameSuggestion.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/math/Mathf.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/WallClock.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConst.h"
#include "toolkit/common/OrbDebugLog.h"
#include "toolkit/firebase/JsonLinesAnalyticsBackend.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebaseData.h"
#include "toolkit/firebase/OrbLevelTracking.h"
#include "toolkit/firebase/OrbRemoteConfig.h"
#include "toolkit/firebase/OrbRemoteConfigKey.h"

namespace OrbToolKit {

engine::Ref<OrbFirebase> OrbFirebase::instance;
engine::Ref<engine::GameObject> OrbFirebase::go;
bool OrbFirebase::initialized = false;
// The three belong together: an `initialized` left true beside an empty `instance` would make
// Initialize return at once on a new object, which would then never get its components.
ENGINE_RESET_STATIC(OrbFirebase::instance, nullptr);
ENGINE_RESET_STATIC(OrbFirebase::go, nullptr);
ENGINE_RESET_STATIC(OrbFirebase::initialized, false);

namespace {

constexpr const char* kSettingsAssetName = FirebaseSettings::kAssetName;
constexpr const char* kNotificationPermission = "android.permission.POST_NOTIFICATIONS";

}  // namespace

// Creates the object on first use but does not start it: until Initialize has run, the object has
// no components and the accessors below return null.
OrbFirebase& OrbFirebase::Instance() {
    if (!instance) {
        engine::GameObject* object = engine::GameObject::Create("OrbFirebase");
        engine::Object::DontDestroyOnLoad(object);
        go = object;
        instance = object->AddComponent<OrbFirebase>();
    }
    return *instance;
}

// Reads `instance` directly instead of calling Instance(), so asking for a component never creates
// the object. Null means either no object yet or a component not yet added; callers have to test
// for both at once.
OrbAnalytics* OrbFirebase::Analytics() {
    return instance ? instance->analytics.Get() : nullptr;
}
OrbRemoteConfig* OrbFirebase::RemoteConfig() {
    return instance ? instance->remoteConfig.Get() : nullptr;
}
OrbLevelTracking* OrbFirebase::LevelTracking() {
    return instance ? instance->levelTracking.Get() : nullptr;
}

// ---- start-up --------------------------------------------------------------------------------

void OrbFirebase::Initialize() {
    if (initialized) return;
    if (OrbCommon* common = OrbCommon::Instance()) common->Initialize();
    // Set before the settings are loaded, so a start that stops at ImportData is not tried again
    // by a later call.
    initialized = true;
    TimeStart = engine::Time::timeAsDouble();
    // Everything below reads firebaseSettings, so a failed import ends here: no component is
    // added, no session is counted and the coroutine does not start.
    if (!ImportData()) return;

    enableFirebase = firebaseSettings->enableFirebase;
    enableRemoteConfig = firebaseSettings->enableRemoteConfig;
    enableAnalytics = firebaseSettings->enableAnalytics;
    enableFCM = firebaseSettings->enableFCM;
    // The global switch wins over the settings. The result has to be known before
    // CalculateUserActive writes its debug line and before the components copy it.
    enableDebug = firebaseSettings->debugMode && !OrbCommonConst::DisableAllDebugLog;

    // Runs before AddAnalytics, which hands the updated record and the first-open flag to the
    // backend's run entry.
    CalculateUserActive();
    // Saved at once as well as on pause and quit: a run that is killed or crashes, which sends
    // neither, still counts its session and day.
    SaveData();

    AddAnalytics();
    AddRemoteConfig();
    AddLevelTracking();
    // Started last because DebugFetchDone works on the components added above.
    StartCoroutine(CheckDependencyFirebase());
}

void OrbFirebase::AddAnalytics() {
    OrbAnalytics* added = gameObject()->AddComponent<OrbAnalytics>();
    added->EnableAnalytics = firebaseSettings->enableAnalytics;
    added->EnableDebug = enableDebug;
    // Without a configured file no backend is attached, and the facade is left with its debug
    // lines only.
    if (std::optional<std::filesystem::path> file =
            JsonLinesAnalyticsBackend::ConfiguredFile(*firebaseSettings)) {
        auto backend = std::make_shared<JsonLinesAnalyticsBackend>(*file);
        if (backend->isOpen()) engine::Debug::Log("Analytics log: appending events to " + file->string());
        // Written before the backend is attached, so the run entry precedes every event the facade
        // sends through it.
        backend->WriteRun(userActiveData, IsUserFirstOpen, engine::WallClock::Today());
        added->SetBackend(std::move(backend));
    }
    analytics = added;
}

namespace {
// Every key some configuration knows: the shipped defaults and the toolkit's parameter names.
std::vector<std::string> KnownConfigurationKeys(const FirebaseSettings& settings) {
    // A key may appear twice when the settings also list a toolkit parameter; that does no harm,
    // as the list is only searched.
    std::vector<std::string> keys;
    for (const CustomRemoteConfig& entry : settings.CustomRemoteConfigs)
        keys.push_back(entry.key);
    for (const auto& parameter : engine::EnumMembers<OrbRemoteConfigKey>())
        keys.push_back(parameter.name);
    return keys;
}
}  // namespace

void OrbFirebase::AddRemoteConfig() {
    OrbRemoteConfig* added = gameObject()->AddComponent<OrbRemoteConfig>();
    added->EnableRemoteConfig = firebaseSettings->enableRemoteConfig;
    added->EnableDebug = enableDebug;
    // The command line's --set pairs, in their order, ahead of anything the game registers before
    // the merge. A pair the store refuses is reported whatever the debug switch says: the person
    // who typed it expects it to take effect.
    const std::vector<std::string> known = KnownConfigurationKeys(*firebaseSettings);
    for (const auto& [key, value] : engine::Runtime::Current().options().settings) {
        const std::string pair = engine::TextExcerpt(key) + "=" + engine::TextExcerpt(value);
        // The first pair for a key wins: with a=1 followed by a=2, the second is refused and
        // reported, and a stays 1.
        if (!added->SetRuntimeCustomConfig(key, value)) {
            engine::Debug::LogWarning(
                "OrbFirebase: --set " + pair + " is ignored: " +
                (key.empty() ? "the key is empty" : "the key was set earlier on the command line"));
        } else if (std::find(known.begin(), known.end(), key) == known.end()) {
            // Kept (code may read a key of its own), but a typo would otherwise change nothing
            // without a word.
            const std::optional<std::string> meant = engine::ClosestName(key, known);
            // Only a warning: the pair has already been stored. The suggestion is left out when no
            // known key is close enough.
            engine::Debug::LogWarning("OrbFirebase: --set " + pair + ": no configuration has the key '" +
                                      engine::TextExcerpt(key) + "' (neither the CustomRemoteConfigs of " +
                                      engine::Resources::DisplayPathOf("settings", kSettingsAssetName) +
                                      " nor the toolkit's parameters)" +
                                      (meant ? "; did you mean '" + *meant + "'?" : ""));
        }
    }
    remoteConfig = added;
}

void OrbFirebase::AddLevelTracking() {
    levelTracking = gameObject()->AddComponent<OrbLevelTracking>();
}

engine::Coroutine OrbFirebase::CheckDependencyFirebase() {
    co_await engine::WaitForSeconds{kDependencyWaitSeconds};
    DebugFetchDone();
}

void OrbFirebase::InitializeFirebaseAndStart() {
    LogDebugGameProces("Firebase", "Start");
}

// Completes the chain in a fixed order: the own flag and the event first, then the store's
// Initialize, then the flags of the facade and the store, and InitializeRemote last. A listener of
// the event therefore still finds the facade's IsFirebaseInitialized unset.
void OrbFirebase::DebugFetchDone() {
    LogDebug("Firebase Debug initialized success!");
    IsCheckDependencyFirebaseDone = true;
    HandleFirebaseInitialized(true);
    if (OrbAnalytics* facade = analytics.Get()) facade->IsFirebaseInitialized = IsFirebaseInitialized;
    if (OrbRemoteConfig* store = remoteConfig.Get()) {
        store->IsFirebaseInitialized = IsFirebaseInitialized;
        store->InitializeRemote();
    }
}

void OrbFirebase::HandleFirebaseInitialized(bool flag) {
    // Set before the event is raised, so a listener that reads the flag sees the same value it is
    // passed.
    IsFirebaseInitialized = flag;
    OnFirebaseInitializedEvent.Raise(flag);
    LogDebugGameProces("Firebase", "Firebase Initialized: " + engine::FormatBool(flag));
    if (OrbRemoteConfig* store = remoteConfig.Get()) store->Initialize();
}

// ---- user activity ---------------------------------------------------------------------------

bool OrbFirebase::ImportData() {
    // Starting from a blank record means that a missing or unreadable save leaves the defaults in
    // place.
    userActiveData = UserActiveData{};
    if (std::optional<std::string> saved = OrbFirebaseData::OrbFirebaseUserActive()) {
        std::string error;
        if (std::optional<UserActiveData> parsed = UserActiveData::FromJson(*saved, error)) {
            userActiveData = *parsed;
        } else {
            engine::Debug::LogWarning(
                "OrbFirebase: the saved user activity under \"OrbFirebaseUserActive\" cannot be read (" +
                error + "); starting a fresh record");
        }
    }
    // Set even when the saved text could not be read or the settings are missing; from here on
    // SaveData may replace what is stored.
    imported_ = true;
    firebaseSettings = engine::Resources::Load<FirebaseSettings>(kSettingsAssetName);
    if (!firebaseSettings) {
        engine::Debug::LogError("Not Found Mod Setting. Go to SolPlugins > Mod for setting!");
        return false;
    }
    return true;
}

void OrbFirebase::CalculateUserActive() {
    userActiveData.UserActiveSession = engine::Mathf::SaturatingAdd(userActiveData.UserActiveSession, 1);
    const engine::DateTime today = engine::WallClock::Today();
    // MinValue marks a record that has never been through a start.
    const bool neverStarted = userActiveData.LastActiveDateTime == engine::DateTime::MinValue();
    // Counts active days, not elapsed ones: last active on the 3rd and started on the 5th adds
    // one. A second start on the same day, or a clock set back, adds none.
    if (!neverStarted && today > userActiveData.LastActiveDateTime) {
        userActiveData.UserActiveDay = engine::Mathf::SaturatingAdd(userActiveData.UserActiveDay, 1);
        IsUserActiveDayChange = true;
    }
    // The first start raises both flags but leaves the day count at its default, so the day event
    // is still sent for the starting day.
    if (neverStarted) {
        IsUserActiveDayChange = true;
        IsUserFirstOpen = true;
    }
    // Has to follow the comparisons above, which need the previous date.
    userActiveData.LastActiveDateTime = today;
    LogDebug("[User Active] Session " + engine::FormatInt(userActiveData.UserActiveSession) + ", Day " +
             engine::FormatInt(userActiveData.UserActiveDay));
}

void OrbFirebase::SaveData() {
    // Before Initialize has read the saved record this one is a blank: writing it would wipe it.
    if (!imported_) return;
    OrbFirebaseData::SetOrbFirebaseUserActive(userActiveData.ToJson());
}

void OrbFirebase::OnApplicationPause(bool paused) {
    // Only entering the pause saves; the call on resume does nothing.
    if (paused) SaveData();
}

void OrbFirebase::OnApplicationQuit() {
    SaveData();
}

void OrbFirebase::OnAppInactive() {
    SaveData();
}

void OrbFirebase::LogAnalyticsEventBase() {
    OrbAnalytics* facade = analytics.Get();
    if (!facade) return;
    if (IsUserFirstOpen) facade->CampaignFirstOpen();
    // Tied to the change of day, so a second session on active day 3 does not repeat that day's
    // event, while the session event below is still tried.
    if (IsUserActiveDayChange) facade->CampaignDay();
    facade->CampaignSession();
    facade->GeneralUserActive();
    facade->SetPropertyUserActive();
}

// ---- notification permission -----------------------------------------------------------------

void OrbFirebase::RequestNotificationPermissionsAndroid13() {
    OrbRemoteConfig* store = remoteConfig.Get();
    // Without a store the switch counts as off.
    CheckVersionAndroid(store && store->NotificationPermissionsAndroid);
}

int OrbFirebase::GetSDKLevel() {
    return engine::AndroidBridge::apiLevel();
}

void OrbFirebase::CheckVersionAndroid(bool enabelCheck) {
    // Leaving here stores nothing, so a call made while the switch is off does not use up the one
    // request; a later call with it on can still ask.
    if (!enabelCheck || OrbFirebaseData::requestPermissionAndroid13()) return;
    // Stored before the device test, so the request is attempted at most once per install, even
    // on devices that never show it.
    OrbFirebaseData::SetRequestPermissionAndroid13(true);
    // The toolkit always runs through the Android bridge (the desktop build's stand-in answers as
    // a device), so the API level is the only test.
    if (GetSDKLevel() < kNotificationPermissionApiLevel) return;
    // Logged before the request, so it comes ahead of the event for the user's answer.
    if (OrbAnalytics* facade = analytics.Get()) facade->LogEvent("permission_view");
    engine::AndroidBridge::RequestPermission(
        kNotificationPermission,
        {engine::WeakCall(this, &OrbFirebase::PermissionCallbacks_PermissionGranted),
         engine::WeakCall(this, &OrbFirebase::PermissionCallbacks_PermissionDenied)});
}

void OrbFirebase::PermissionCallbacks_PermissionGranted(const std::string& permissionName) {
    // The facade is looked up again when the answer arrives, not kept from the time of the
    // request.
    if (OrbAnalytics* facade = analytics.Get()) facade->LogEvent("allow_access_click");
    engine::Debug::Log(permissionName + " PermissionCallbacks_PermissionGranted ++");
}

void OrbFirebase::PermissionCallbacks_PermissionDenied(const std::string& permissionName) {
    if (OrbAnalytics* facade = analytics.Get()) facade->LogEvent("not_allow_click");
    engine::Debug::Log(permissionName + " PermissionCallbacks_PermissionDenied ++");
}

// ---- debug lines -----------------------------------------------------------------------------

void OrbFirebase::LogDebug(const std::string& msg) {
    // The message is already built by the caller, so the switch saves the output but not the
    // formatting.
    if (enableDebug) OrbDebugLog::LogDebug(msg);
}

void OrbFirebase::LogDebugGameProces(const std::string& logname, const std::string& msg) {
    if (enableDebug) OrbDebugLog::LogDebugGameProces(logname, msg);
}

}  // namespace OrbToolKit
