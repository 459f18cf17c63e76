#pragma once
// OrbFirebase: the toolkit's bootstrap for analytics and remote configuration. The app controller
// calls OrbFirebase::Instance().Initialize() once at start-up and subscribes to its two events in
// the same frame. Initialize then:
//  - initialises the common services and reads the settings asset "FirebaseSettingsData";
//  - counts the session and the active day in the user-activity record;
//  - adds OrbAnalytics, OrbRemoteConfig and OrbLevelTracking to the persistent "OrbFirebase"
//    object (the store gets the command line's --set pairs as runtime overrides, the facade the
//    JSON-lines backend when --analytics-log or FirebaseSettings::analyticsLogFile asks for it);
//  - waits 2 s of game time, then in one frame raises OnFirebaseInitializedEvent(true), merges the
//    configuration and raises OnRemoteFetchDoneEvent.
// Without the settings asset it stops with an error line and raises neither event.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "toolkit/firebase/FirebaseSettings.h"
#include "toolkit/firebase/UserActiveData.h"

namespace OrbToolKit {

class OrbAnalytics;
class OrbRemoteConfig;
class OrbLevelTracking;

class OrbFirebase : public engine::Component {
public:
    // The bootstrap, created on first use on a new object "OrbFirebase" that survives scene loads.
    // The reference is valid for the current call (the object lives for the whole run unless
    // someone destroys it; the next call then makes a new one).
    static OrbFirebase& Instance();
    // The instance's three components; null until Initialize has added them.
    static OrbAnalytics* Analytics();
    static OrbRemoteConfig* RemoteConfig();
    static OrbLevelTracking* LevelTracking();

    // Runs the start-up sequence; only the first call in a run does anything.
    void Initialize();
    // Asks for the Android 13 notification permission, at most once per install, when the store's
    // NotificationPermissionsAndroid allows it and the device's API level is 33 or more.
    void RequestNotificationPermissionsAndroid13();

    // Saves the user-activity record when the app goes to the background and when it quits.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    bool IsFirebaseInitialized = false;
    bool IsCheckDependencyFirebaseDone = false;
    // The analytics side's debug output: the settings' debugMode, off when
    // OrbCommonConst::DisableAllDebugLog is on.
    bool enableDebug = false;
    bool enableFirebase = false;
    bool enableRemoteConfig = false;
    bool enableAnalytics = false;
    bool enableFCM = false;
    engine::Ref<OrbLevelTracking> levelTracking;
    engine::Ref<OrbAnalytics> analytics;
    engine::Ref<OrbRemoteConfig> remoteConfig;
    UserActiveData userActiveData;
    // The settings asset (shared with the Runtime's resource cache); null when it was not found.
    std::shared_ptr<const FirebaseSettings> firebaseSettings;
    // This start began a new active day (the first start included).
    bool IsUserActiveDayChange = false;
    // This is the very first start.
    bool IsUserFirstOpen = false;
    // The game clock at Initialize: the origin of the loading time.
    double TimeStart = 0;
    // Raised once with the outcome of the start-up chain (always true here), before the
    // configuration is merged.
    engine::Event<bool> OnFirebaseInitializedEvent;
    // Raised once (by OrbRemoteConfig) when the typed getters answer from final values.
    engine::Event<> OnRemoteFetchDoneEvent;

    static engine::Ref<OrbFirebase> instance;
    static engine::Ref<engine::GameObject> go;
    static bool initialized;

    // The dependency step's wait before the chain completes, in seconds of game time.
    static constexpr float kDependencyWaitSeconds = 2.0f;
    static constexpr int kNotificationPermissionApiLevel = 33;

private:
    engine::Coroutine CheckDependencyFirebase();
    void InitializeFirebaseAndStart();
    void DebugFetchDone();
    void HandleFirebaseInitialized(bool flag);
    // Loads the user-activity record and the settings asset; false when the settings are missing.
    bool ImportData();
    void SaveData();
    void CalculateUserActive();
    void LogAnalyticsEventBase();
    int GetSDKLevel();
    void CheckVersionAndroid(bool enabelCheck);
    void PermissionCallbacks_PermissionGranted(const std::string& permissionName);
    void PermissionCallbacks_PermissionDenied(const std::string& permissionName);
    void LogDebug(const std::string& msg);
    void LogDebugGameProces(const std::string& logname, const std::string& msg);
    void OnAppInactive();
    // The three sibling components, set up from the settings.
    void AddAnalytics();
    void AddRemoteConfig();
    void AddLevelTracking();

    // The saved record has been read into userActiveData (so saving it cannot wipe it).
    bool imported_ = false;
};

}  // namespace OrbToolKit
