/*
 * Tests the OrbCommon service: its creation on first access, its overlay canvas, and how
 * Initialize carries the settings file into the static values of OrbCommonConst and
 * OrbCommonConfig. Settings load once per Runtime, so a test changes the scratch file before it
 * first touches the service, and tables of cases build a separate Runtime for each row. Most
 * results are read back from those statics and from the captured log. The later tests cover
 * missing or malformed settings and a service created again after its object was destroyed.
 */
#include "toolkit/common/OrbCommon.h"

#include <gtest/gtest.h>

#include "CommonTestSupport.h"
#include "engine/ui/Canvas.h"
#include "toolkit/common/OrbCommonCanvas.h"
#include "toolkit/common/OrbCommonConfig.h"
#include "toolkit/common/OrbCommonConst.h"
#include "toolkit/common/OrbCommonPopupLoading.h"
#include "toolkit/common/OrbDebugLog.h"
#include "toolkit/common/ToastNoVideo.h"

namespace {

using engine::GameObject;
using OrbToolKit::ConnectionResult;
using OrbToolKit::OrbCommon;
using OrbToolKit::OrbCommonCanvas;
using OrbToolKit::OrbCommonConfig;
using OrbToolKit::OrbCommonConst;

// Must match the logged text exactly, because the tests count the lines that contain it.
constexpr const char* kMissingSettings = "Not Found Common Setting. Go to SolPlugins > Setting!";

class OrbCommonTest : public commontest::CommonServicesTest {};

TEST_F(OrbCommonTest, FirstAccessCreatesOnePersistentServiceWithItsOverlayCanvas) {
    OrbCommon* common = OrbCommon::Instance();
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(OrbCommon::Instance(), common);
    EXPECT_EQ(common->gameObject()->name(), "OrbCommon");
    EXPECT_EQ(OrbCommon::go.Get(), common->gameObject());
    // Living in the persistent scene is what lets the service outlast the scene change at the end
    // of this test.
    EXPECT_EQ(common->gameObject()->scene(), &engine::SceneManager::GetPersistentScene());

    OrbCommonCanvas* canvas = OrbCommon::UI();
    ASSERT_NE(canvas, nullptr);
    // As a child of the service the canvas shares its lifetime, so it needs no handling of its own
    // when scenes change.
    EXPECT_EQ(canvas->transform()->parent(), common->transform());
    ASSERT_TRUE(canvas->PopupLoading);
    ASSERT_TRUE(canvas->goToastNoVideo);
    // Both start inactive, so creating the service puts nothing on the screen until something asks
    // for it.
    EXPECT_FALSE(canvas->PopupLoading->gameObject()->activeSelf());
    EXPECT_FALSE(canvas->goToastNoVideo->gameObject()->activeSelf());
    // Above every game canvas.
    EXPECT_GE(canvas->GetComponent<engine::Canvas>()->sortingOrder, 10000);

    // After a scene change the same object must answer, and the count of one rules out a second
    // service created beside it.
    engine::SceneManager::CreateScene("Level1");
    Frames(2);
    EXPECT_EQ(OrbCommon::Instance(), common);
    EXPECT_EQ(engine::FindObjectsOfType<OrbCommon>().size(), 1u);
}

TEST_F(OrbCommonTest, UiCreatesTheServiceWhenNeeded) {
    // Nothing has called Instance() yet, so UI() itself has to create the service.
    ASSERT_NE(OrbCommon::UI(), nullptr);
    EXPECT_TRUE(OrbCommon::instance);
}

TEST_F(OrbCommonTest, AnUnusableCanvasPrefabLeavesTheServiceRunningWithoutUi) {
    struct Case {
        const char* what;
        const char* prefab;  // null: no prefab file at all
        const char* error;
    };
    const Case cases[] = {
        {"missing", nullptr, ": file not found"},
        {"no canvas component", R"({"name": "OrbCommonCanvas"})",
         "prefab 'OrbCommonCanvas' has no OrbCommonCanvas component on its root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The canvas is loaded when the service is created, so each case needs its own assets and
        // Runtime, with the prefab changed before either is used.
        commontest::ScratchAssets assets;
        const std::filesystem::path file = assets.dir / "prefabs" / "OrbCommonCanvas.json";
        if (c.prefab) {
            std::ofstream(file) << c.prefab;
        } else {
            std::filesystem::remove(file);
        }
        // While this inner Runtime lives, OrbCommon::Instance() works on it instead of the
        // fixture's, so the error is looked for in its log.
        engine::Runtime caseRuntime(commontest::OptionsFor(assets));
        OrbCommon* common = OrbCommon::Instance();
        ASSERT_NE(common, nullptr);
        EXPECT_EQ(OrbCommon::UI(), nullptr);
        // The missing-file message begins with the full path, known only at run time, so it is put
        // in front here; the other message is complete in the table.
        EXPECT_TRUE(caseRuntime.log().Contains(c.prefab ? std::string(c.error) : file.string() + c.error));
        common->Initialize();
        EXPECT_NE(common->commonSettings, nullptr) << "the rest of the service works";
    }
}

TEST_F(OrbCommonTest, ShippedSettingsSuitADevelopmentBuild) {
    OrbCommon::Instance()->Initialize();
    ASSERT_NE(OrbCommon::Instance()->commonSettings, nullptr);
    EXPECT_FALSE(OrbCommonConst::EnableProductBuild);
    EXPECT_FALSE(OrbCommonConst::DisableAllDebugLog);
    EXPECT_EQ(OrbCommonConst::PolicyLink.rfind("https://", 0), 0u);
    EXPECT_EQ(OrbCommonConst::TermOfService.rfind("https://", 0), 0u);
    EXPECT_TRUE(OrbCommonConfig::EnableNetworkReachable);
    EXPECT_TRUE(OrbCommonConfig::EnableInternetConnection);
    EXPECT_EQ(OrbCommonConfig::IntervalCheckInternetConnection, 30);
    EXPECT_EQ(OrbCommonConfig::DomainsCheckInternet, std::vector<std::string>{"https://www.google.com"});
    EXPECT_TRUE(log().Contains("[<color=green>Common</color>] <color=white>Initialize Helper</color>"));
}

TEST_F(OrbCommonTest, ProductBuildForcesEveryDebugSwitchOff) {
    // The expected columns follow one rule: a switch ends up on when its own setting or `product`
    // is on. For example, {false, true, false, true} gives true, false, true, while {true, false,
    // false, false} gives true for all three.
    struct Case {
        bool product;
        bool debugLog, debugMode, inGameDebug;  // the individual "Disable..." switches
        bool expectLog, expectMode, expectInGame;
    };
    const Case cases[] = {
        {false, false, false, false, false, false, false}, {false, true, false, true, true, false, true},
        {false, false, true, false, false, true, false},   {true, false, false, false, true, true, true},
        {true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "product " << c.product << " log " << c.debugLog << " mode "
                                        << c.debugMode << " in-game " << c.inGameDebug);
        // Each case needs its own Runtime: settings load once per Runtime.
        commontest::ScratchAssets assets;
        assets.PatchSettings({{"EnableProductBuild", c.product},
                              {"DisableAllDebugLog", c.debugLog},
                              {"DisableAllDebugMode", c.debugMode},
                              {"DisableInGameDebug", c.inGameDebug}});
        engine::Runtime caseRuntime(commontest::OptionsFor(assets));
        OrbCommon::Instance()->Initialize();
        EXPECT_EQ(OrbCommonConst::EnableProductBuild, c.product);
        EXPECT_EQ(OrbCommonConst::DisableAllDebugLog, c.expectLog);
        EXPECT_EQ(OrbCommonConst::DisableAllDebugMode, c.expectMode);
        EXPECT_EQ(OrbCommonConst::DisableInGameDebug, c.expectInGame);
    }
}

TEST_F(OrbCommonTest, ProductBuildSuppressesToolkitDebugLines) {
    // The fixture's Runtime is already running, but the settings are not read before the service
    // is first used, so this change still takes effect. DisableAllDebugLog is false here, so the
    // silence below must come from the product switch.
    PatchSettings({{"EnableProductBuild", true}, {"DisableAllDebugLog", false}});
    OrbCommon* common = OrbCommon::Instance();
    common->Initialize();
    // Drops what creation and Initialize logged, so that the empty log below speaks for the next
    // three calls alone.
    runtime().log().ClearCaptured();

    common->HandleConnectionResult(ConnectionResult::CannotReachInternet);
    OrbToolKit::OrbDebugLog::LogDebug("Ads", "loaded");
    OrbCommon::LogDebugGameProces("Common", "step");
    EXPECT_TRUE(log().Captured().empty());
    // Just the log line is suppressed; the result itself must still be stored.
    EXPECT_EQ(common->connectionResult, ConnectionResult::CannotReachInternet);
}

TEST_F(OrbCommonTest, SecondInitializeDoesNothing) {
    OrbCommon* common = OrbCommon::Instance();
    common->Initialize();
    const auto settings = common->commonSettings;
    // These values differ from the file, so a second Initialize that read the settings again would
    // overwrite them and be noticed.
    OrbCommonConst::PolicyLink = "https://changed.example.com";
    OrbCommonConfig::IntervalCheckInternetConnection = 60;

    common->Initialize();
    EXPECT_EQ(common->commonSettings, settings);
    EXPECT_EQ(OrbCommonConst::PolicyLink, "https://changed.example.com");
    EXPECT_EQ(OrbCommonConfig::IntervalCheckInternetConnection, 60);
    EXPECT_EQ(log().Count("Initialize Helper"), 1);
}

// An address list in the settings replaces the default as a whole, while an empty one is ignored
// with a warning, so the connection check still has an address to ask.
TEST_F(OrbCommonTest, SettingsAddressListIsCopiedAndAnEmptyOneKeepsTheDefault) {
    struct Case {
        nlohmann::json list;
        std::vector<std::string> expected;
        bool warns;
    };
    const Case cases[] = {
        {nlohmann::json::array({"https://a.example.com", "https://b.example.com"}),
         {"https://a.example.com", "https://b.example.com"},
         false},
        {nlohmann::json::array(), {"https://www.google.com"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.dump());
        commontest::ScratchAssets assets;
        // PatchSettings assigns the whole field and does not merge lists, so the empty array
        // really ends up in the file.
        assets.PatchSettings({{"DomainsCheckInternet", c.list}});
        engine::Runtime caseRuntime(commontest::OptionsFor(assets));
        OrbCommon::Instance()->Initialize();
        EXPECT_EQ(OrbCommonConfig::DomainsCheckInternet, c.expected);
        EXPECT_EQ(caseRuntime.log().Contains("list no address in DomainsCheckInternet"), c.warns);
    }
}

// Without settings the service keeps running with its start values: the watchdog stays off, so
// even a device without any network counts as online, and no request is ever made.
TEST_F(OrbCommonTest, MissingSettingsLogTheErrorAndLeaveTheWatchdogOff) {
    RemoveSettings();
    // Points the check at the local server, so that any request the watchdog made would be counted
    // there.
    OrbCommonConfig::DomainsCheckInternet = {server.Url("/ok")};
    server.SetResponse("/ok", {200, "ok"});
    OrbCommon* common = OrbCommon::Instance();
    common->Initialize();

    EXPECT_EQ(log().Count(kMissingSettings), 1);
    EXPECT_EQ(common->commonSettings, nullptr);
    EXPECT_FALSE(OrbCommonConfig::EnableNetworkReachable);
    SetFlightMode(true);
    // Each stretch of 40 s is longer than the 30 s check interval of the shipped settings, so a
    // running watchdog would have had time to act, both offline and online.
    Advance(40);
    SetFlightMode(false);
    Advance(40);
    EXPECT_TRUE(common->IsInternetAvailability());
    EXPECT_EQ(server.RequestCount("/ok"), 0);
    // Debug lines still work (nothing disabled them).
    EXPECT_TRUE(log().Contains("Initialize Helper"));
}

TEST_F(OrbCommonTest, MalformedSettingsNameTheFileAndCountAsMissing) {
    // Text stands where a number is expected. The log must name the file and the field, and the
    // service then continues as it does with no settings at all, counting as online.
    PatchSettings({{"IntervalCheckConnection", "thirty"}});
    OrbCommon::Instance()->Initialize();
    EXPECT_TRUE(log().Contains("CommonSettingsData"));
    EXPECT_TRUE(log().Contains("IntervalCheckConnection"));
    EXPECT_EQ(log().Count(kMissingSettings), 1);
    EXPECT_TRUE(OrbCommon::Instance()->IsInternetAvailability());
}

TEST_F(OrbCommonTest, ServiceCreatedAgainAfterItsObjectDiedInitializesAgain) {
    OrbCommon::Instance()->Initialize();
    // The destruction takes effect with the next frame, so one frame runs before the statics are
    // checked.
    engine::Object::Destroy(OrbCommon::go.Get());
    Frames(1);
    EXPECT_FALSE(OrbCommon::instance);
    // The flag must be cleared along with the object. If it stayed set, Initialize on the new
    // service would count as a second call and do nothing, leaving `commonSettings` null.
    EXPECT_FALSE(OrbCommon::initialized);
    OrbCommon* again = OrbCommon::Instance();
    again->Initialize();
    EXPECT_NE(again->commonSettings, nullptr);
    // One line from each service shows that the second Initialize ran in full.
    EXPECT_EQ(log().Count("Initialize Helper"), 2);
}

}  // namespace
