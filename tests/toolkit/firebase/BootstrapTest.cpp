// The bootstrap: the start-up chain's timing and order, a second Initialize, the missing settings
// asset, the command line's overrides, the persistent object and the notification permission.

#include <algorithm>

#include "FirebaseTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/PlayerPrefs.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"
#include "toolkit/firebase/OrbLevelTracking.h"
#include "toolkit/firebase/OrbRemoteConfig.h"

namespace firebasetest {
namespace {

using OrbToolKit::OrbAnalytics;
using OrbToolKit::OrbFirebase;
using OrbToolKit::OrbLevelTracking;
using OrbToolKit::OrbRemoteConfig;

// Adds nothing to the fixture. The tests call Initialize and RunFor themselves, so that they can
// look at the chain before, during and after its two seconds.
class BootstrapTest : public FirebaseFixture {};

// What a subscriber sees at the moment of an event. It is captured inside the callback, because by
// the end of the run the merged list exists and the difference between the two events is gone.
struct Raised {
    std::string event;
    int frame;
    double time;
    bool configMerged;  // the store's merged list existed when the event was raised
};

TEST_F(BootstrapTest, BothEventsComeTwoSecondsLaterInOrderInOneFrame) {
    std::vector<Raised> raised;
    Initialize();
    OrbFirebase& firebase = OrbFirebase::Instance();
    // Both subscribers write to the same vector through this lambda, so the order of its entries
    // is the order in which the events were raised.
    auto record = [&](const char* event) {
        raised.push_back({event, engine::Time::frameCount(), engine::Time::timeAsDouble(),
                          OrbFirebase::RemoteConfig()->customRemoteConfigs.has_value()});
    };
    bool outcome = false;
    // Subscribing after Initialize is early enough: the chain raises nothing until its two seconds
    // have passed, and no time runs before the first RunFor.
    firebase.OnFirebaseInitializedEvent.Subscribe([&](bool ok) {
        outcome = ok;
        record("initialized");
    });
    firebase.OnRemoteFetchDoneEvent.Subscribe([&] { record("fetch done"); });

    // The two runs bracket the two-second mark: at 1.95 s nothing may have happened, and at 2.05 s
    // both events must have been raised.
    RunFor(1.95);
    EXPECT_TRUE(raised.empty());
    // The flags must not run ahead of the events, or code that polls them would start before the
    // subscribers are told.
    EXPECT_FALSE(firebase.IsFirebaseInitialized);
    EXPECT_FALSE(OrbAnalytics::Instance()->IsFirebaseInitialized);

    RunFor(0.1);
    // An ASSERT, since the lines below index both entries.
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0].event, "initialized");
    EXPECT_TRUE(outcome);
    EXPECT_FALSE(raised[0].configMerged) << "subscribers run before the configuration is merged";
    EXPECT_EQ(raised[1].event, "fetch done");
    EXPECT_TRUE(raised[1].configMerged);
    EXPECT_EQ(raised[0].frame, raised[1].frame);
    // Events are raised on frames, so the time can miss 2.0 by up to one frame of 1/60 s, about
    // 0.0167 s. The extra 1e-6 absorbs rounding.
    EXPECT_NEAR(raised[0].time, 2.0, 1.0 / 60.0 + 1e-6);

    EXPECT_TRUE(firebase.IsFirebaseInitialized);
    EXPECT_TRUE(firebase.IsCheckDependencyFirebaseDone);
    EXPECT_TRUE(OrbAnalytics::Instance()->IsFirebaseInitialized);
    EXPECT_TRUE(OrbRemoteConfig::Instance()->IsFirebaseInitialized);
    EXPECT_TRUE(OrbRemoteConfig::Instance()->IsFetchDone);

    RunFor(5.0);
    EXPECT_EQ(raised.size(), 2u) << "each event is raised once";
}

TEST_F(BootstrapTest, StartUpDebugLinesInOrder) {
    // The log may already hold lines from before Initialize; remembering its length leaves them
    // out.
    const size_t from = log().Captured().size();
    Initialize();
    RunFor(2.1);
    std::vector<std::string> toolkitLines;
    for (const std::string& line : LinesSince(from))
        if (line.find("<color=") != std::string::npos) toolkitLines.push_back(line);
    // The session line comes first because the session is counted at the start of the chain, not
    // after the wait. A first run gives session 1 and day 0.
    const std::vector<std::string> expected = {
        "<color=white>[User Active] Session 1, Day 0</color>",
        "<color=white>Firebase Debug initialized success!</color>",
        "[<color=green>Firebase</color>] <color=white>Firebase Initialized: True</color>",
        "[<color=green>Remote Config</color>] <color=white>Initialize</color>",
        "[<color=green>Remote Config</color>] <color=white>Fetch Done</color>",
    };
    // The common layer may write lines of its own in between; ours come in this order.
    std::vector<std::string> ours;
    // The filter keeps the order and any repeats, so a missing, doubled or misplaced line makes
    // the comparison fail.
    for (const std::string& line : toolkitLines)
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) ours.push_back(line);
    EXPECT_EQ(ours, expected);
}

TEST_F(BootstrapTest, TheBootstrapPutsItsComponentsOnOnePersistentObject) {
    Initialize();
    OrbFirebase& firebase = OrbFirebase::Instance();
    // The object is reached through the instance, and the static accessors and each component's
    // own Instance() must then lead to the components on this very object. A second copy anywhere
    // would break one of the equalities.
    engine::GameObject* object = firebase.gameObject();
    EXPECT_EQ(object->name(), "OrbFirebase");
    EXPECT_EQ(OrbFirebase::go.Get(), object);
    EXPECT_EQ(OrbFirebase::Analytics(), object->GetComponent<OrbAnalytics>());
    EXPECT_EQ(OrbFirebase::RemoteConfig(), object->GetComponent<OrbRemoteConfig>());
    EXPECT_EQ(OrbFirebase::LevelTracking(), object->GetComponent<OrbLevelTracking>());
    EXPECT_EQ(OrbAnalytics::Instance(), OrbFirebase::Analytics());
    EXPECT_EQ(OrbRemoteConfig::Instance(), OrbFirebase::RemoteConfig());
    EXPECT_EQ(OrbLevelTracking::Instance(), OrbFirebase::LevelTracking());
    EXPECT_TRUE(OrbAnalytics::Instance()->EnableAnalytics);
    EXPECT_TRUE(OrbAnalytics::Instance()->EnableDebug);
    EXPECT_TRUE(OrbRemoteConfig::Instance()->EnableRemoteConfig);

    // The load comes before the two seconds are up, so it tests both that the object survives and
    // that its pending wait does.
    engine::SceneManager::RegisterSceneBuilder("Other", [] { engine::GameObject::Create("Level object"); });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Other"));
    RunFor(0.1);
    // Comparing addresses shows that the same object lived on, not that a new one was made under
    // the same name.
    EXPECT_EQ(&OrbFirebase::Instance(), &firebase);
    EXPECT_NE(engine::GameObject::Find("OrbFirebase"), nullptr);
    // With the 0.1 s above this makes 2.1 s, just past the end of the wait.
    RunFor(2.0);
    EXPECT_TRUE(firebase.IsFirebaseInitialized) << "the chain goes on across a scene load";
}

TEST_F(BootstrapTest, ASecondInitializeChangesNothing) {
    Initialize();
    // Initialize is repeated once while the chain is waiting and once after it has finished. In
    // both states it must neither count another session nor add components again.
    OrbFirebase::Instance().Initialize();
    RunFor(2.1);
    OrbFirebase::Instance().Initialize();
    EXPECT_EQ(OrbFirebase::Instance().userActiveData.UserActiveSession, 1);
    engine::GameObject* object = OrbFirebase::Instance().gameObject();
    EXPECT_EQ(object->GetComponents<OrbAnalytics>().size(), 1u);
    EXPECT_EQ(object->GetComponents<OrbRemoteConfig>().size(), 1u);
    EXPECT_EQ(object->GetComponents<OrbLevelTracking>().size(), 1u);
}

TEST_F(BootstrapTest, EveryRuntimeStartsWithFreshStatics) {
    Initialize();
    RunFor(2.1);
    // Restart gives a new runtime in the same process, so statics would keep their old pointers
    // unless they are reset. The checks come before the next Initialize, which would set them
    // again.
    Restart();
    EXPECT_FALSE(OrbFirebase::initialized);
    EXPECT_EQ(OrbFirebase::instance, nullptr);
    EXPECT_EQ(OrbAnalytics::Instance(), nullptr);
    EXPECT_EQ(OrbRemoteConfig::Instance(), nullptr);
    EXPECT_EQ(OrbLevelTracking::Instance(), nullptr);
    Initialize();
    // The session count is saved data and outlives the restart: the first run was 1, this one is
    // 2.
    EXPECT_EQ(OrbFirebase::Instance().userActiveData.UserActiveSession, 2);
    EXPECT_NE(OrbAnalytics::Instance(), nullptr);
}

TEST_F(BootstrapTest, WithoutItsSettingsTheChainStopsWithoutEvents) {
    // The asset has to be gone before Restart, so that the new runtime starts without it.
    RemoveSettings();
    Restart();
    int events = 0;
    Initialize();
    // Instance() works even though the settings are missing: the bootstrap object is made first,
    // and the chain stops later, before it adds its components.
    OrbFirebase::Instance().OnFirebaseInitializedEvent.Subscribe([&](bool) { ++events; });
    OrbFirebase::Instance().OnRemoteFetchDoneEvent.Subscribe([&] { ++events; });
    RunFor(3.0);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(log().Count("Not Found Mod Setting. Go to SolPlugins > Mod for setting!"), 1);
    EXPECT_TRUE(log().Contains("FirebaseSettingsData")) << "the engine names the missing asset";
    // In this state the three Instance() calls return null, so code that may run without settings
    // has to check for it.
    EXPECT_EQ(OrbAnalytics::Instance(), nullptr);
    EXPECT_EQ(OrbRemoteConfig::Instance(), nullptr);
    EXPECT_EQ(OrbLevelTracking::Instance(), nullptr);
    EXPECT_EQ(OrbFirebase::Instance().userActiveData.UserActiveSession, 0) << "no session is counted";
}

TEST_F(BootstrapTest, CommandLineSettingsOverrideTheDefaultsInTheirOrder) {
    // The same key is given twice on purpose. The first value wins, so level_start_replay is 30,
    // and the later 31 is reported in the log instead of replacing it.
    options.settings = {{"level_start_replay", "30"}, {"extra_key", "7"}, {"level_start_replay", "31"}};
    Restart();
    Initialize();
    RunFor(2.1);
    OrbRemoteConfig* store = OrbRemoteConfig::Instance();
    EXPECT_EQ(store->GetIntCustomConfig("level_start_replay"), 30);
    EXPECT_EQ(store->GetIntCustomConfig("extra_key"), 7);
    EXPECT_TRUE(log().Contains("--set level_start_replay=31 is ignored"));
    EXPECT_TRUE(log().Contains("ERROR: Editor Remote Config Duplicate Key level_start_replay"));
    EXPECT_EQ(store->customRemoteConfigs->front().key, "level_start_replay") << "overrides come first";
}

// A key no configuration has still reaches the store (code may read a key of its own), but a typo
// is named, with the key it most likely meant.
TEST_F(BootstrapTest, CommandLineSettingsWithKeysNoConfigurationHasAreNamed) {
    // One key of each kind: a misspelt one, one that resembles no known key, a shipped default and
    // a toolkit parameter. Only the first two may be reported.
    options.settings = {
        {"use_popup_agee", "true"}, {"extra_key", "7"}, {"level_start_replay", "30"}, {"ads_order", "[]"}};
    Restart();
    Initialize();
    RunFor(2.1);
    EXPECT_EQ(OrbRemoteConfig::Instance()->GetIntCustomConfig("extra_key"), 7);
    // The message contains the full path of the settings file, so the expected text is built from
    // the fixture's own assets folder.
    const std::string settings = (assetsDir_ / "settings" / "FirebaseSettingsData.json").string();
    EXPECT_EQ(
        log().Count("OrbFirebase: --set use_popup_agee=true: no configuration has the key 'use_popup_agee' "
                    "(neither the CustomRemoteConfigs of " +
                    settings + " nor the toolkit's parameters); did you mean 'use_popup_age'?"),
        1);
    EXPECT_EQ(
        log().Count("OrbFirebase: --set extra_key=7: no configuration has the key 'extra_key' (neither the "
                    "CustomRemoteConfigs of " +
                    settings + " nor the toolkit's parameters)"),
        1);
    // The text counted above is also the beginning of a line with a suggestion, so that check
    // alone would not rule one out. A key that resembles nothing must not get a misleading hint.
    EXPECT_FALSE(log().Contains("the key 'extra_key' (neither the CustomRemoteConfigs of " + settings +
                                " nor the toolkit's parameters); did you mean"));
    // A shipped default and a toolkit parameter are keys a configuration has.
    EXPECT_FALSE(log().Contains("the key 'level_start_replay'"));
    EXPECT_FALSE(log().Contains("the key 'ads_order'"));
}

TEST_F(BootstrapTest, DebugModeOffSilencesTheBootstrap) {
    // The setting is changed before Restart so that the new runtime reads it, and the log position
    // is taken after Restart so that only the bootstrap's own lines are judged.
    SetSettingsFields({{"debugMode", false}});
    Restart();
    const size_t from = log().Captured().size();
    Initialize();
    RunFor(2.1);
    for (const std::string& line : LinesSince(from))
        EXPECT_EQ(line.find("Firebase"), std::string::npos) << line;
    // The one setting has to reach both components, which keep a debug switch each.
    EXPECT_FALSE(OrbAnalytics::Instance()->EnableDebug);
    EXPECT_FALSE(OrbRemoteConfig::Instance()->EnableDebug);
}

// Each test starts with the chain complete, because a request logs its events through the
// analytics component and reads a switch of the configuration store. The event checks count on a
// recorder that is still empty at this point.
class NotificationPermissionTest : public FirebaseFixture {
protected:
    void SetUp() override { InitializeAndComplete(); }
    engine::DesktopAndroidDevice& device() { return engine::PlatformServices::Current().android(); }
    // Makes the request and lets 0.1 s pass, which is several frames, so the callers can check the
    // answer's event and log line directly.
    void Request() {
        OrbFirebase::Instance().RequestNotificationPermissionsAndroid13();
        RunFor(0.1);  // the answer comes on a later frame
    }
};

// Neither the API level nor the answer is set here, so the test relies on the defaults: a device
// of Android 13 or later that grants the permission.
TEST_F(NotificationPermissionTest, AnAndroid13DeviceIsAskedOnceAndTheAnswerIsLogged) {
    Request();
    EXPECT_EQ(device().permissionRequestCount(), 1);
    // The list is exact and ordered: the view is logged when the player is asked, the click when
    // the answer is in.
    EXPECT_EQ(recorder_->Names(), (std::vector<std::string>{"permission_view", "allow_access_click"}));
    EXPECT_TRUE(
        log().Contains("android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionGranted ++"));
    // This stored value is what makes the second request below do nothing.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("requestPermissionAndroid13", 0), 1);

    Request();
    EXPECT_EQ(device().permissionRequestCount(), 1) << "asked at most once per install";
}

TEST_F(NotificationPermissionTest, ARefusalIsLoggedWhateverTheDebugSwitch) {
    // Switching debug lines off must not hide the outcome of a request; the log line below is
    // still expected.
    OrbFirebase::Instance().enableDebug = false;
    // The policy refuses whatever permission is asked for. It has to be in place before Request,
    // which also waits for the answer.
    engine::AndroidBridge::SetPermissionPolicy([](const std::string&) { return false; });
    Request();
    EXPECT_EQ(recorder_->Names(), (std::vector<std::string>{"permission_view", "not_allow_click"}));
    EXPECT_TRUE(
        log().Contains("android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionDenied ++"));
}

TEST_F(NotificationPermissionTest, AnAndroid12DeviceIsNeverAskedEvenAfterAnUpgrade) {
    // API level 32 is the last one before Android 13, which is 33 and the first with a runtime
    // permission for notifications.
    engine::AndroidBridge::SetApiLevel(32);
    Request();
    // The request counts as made although no dialog was shown. That is why the same install stays
    // silent after the upgrade to 33 below; storing the value only after a real dialog would
    // change this.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("requestPermissionAndroid13", 0), 1);
    engine::AndroidBridge::SetApiLevel(33);
    Request();
    EXPECT_EQ(device().permissionRequestCount(), 0);
    EXPECT_TRUE(recorder_->events.empty());
}

TEST_F(NotificationPermissionTest, WithTheSwitchOffNothingIsAskedOrStored) {
    // The switch is checked before anything is stored, unlike the API level above. With it off the
    // key stays absent, so the one request of this install is not used up.
    OrbRemoteConfig::Instance()->NotificationPermissionsAndroid = false;
    Request();
    EXPECT_EQ(device().permissionRequestCount(), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("requestPermissionAndroid13"));
}

}  // namespace
}  // namespace firebasetest
