// The ad manager's start-up: one persistent manager started once; the settings asset, the network
// entries and their order lists; the consent values, the consent step and the toolkit's own
// consent popup; the remote network order, from code and from the remote configuration.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "AdTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/TestHttpServer.h"
#include "toolkit/ads/ConsentPopup.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConfig.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace adstest {
namespace {

using engine::PlayerPrefs;

class AdvertisementsTest : public AdsFixture {};

TEST_F(AdvertisementsTest, OneManagerOnAPersistentObject) {
    Advertisements* ads = Advertisements::Instance();
    ASSERT_TRUE(ads);
    EXPECT_EQ(Advertisements::Instance(), ads);
    EXPECT_EQ(ads->gameObject()->name(), "ZiravAdsScripts");
    EXPECT_EQ(Advertisements::go.Get(), ads->gameObject());
    EXPECT_EQ(ads->gameObject()->scene(), &engine::SceneManager::GetPersistentScene());
}

// The first call has no subscriber and must simply pass. The count of 1 at the end also shows that
// it is not made up for when someone subscribes later.
TEST_F(AdvertisementsTest, LoadAdsManualRaisesItsEvent) {
    Ads().LoadAdsManual();  // to no one
    int raised = 0;
    Ads().ActionLoadAdManual.Subscribe([&] { ++raised; });
    Ads().LoadAdsManual();
    EXPECT_EQ(raised, 1);
}

// Follows a first start step by step: Initialize creates the adapter and asks for AdMob's window,
// the scripted adapter keeps the window's close callback in consentClosed, and calling that stands
// for the user closing it. Only then does the network start.
TEST_F(AdvertisementsTest, StartsOnceAlsoWhileTheConsentWindowIsOpen) {
    UseSettings(NetworkSettings({SupportedAdvertisers::Admob}));
    UseScriptedAdapters();
    Ads().Initialize();
    ScriptedAdapter* admob = Adapter();
    ASSERT_TRUE(admob);
    ASSERT_TRUE(admob->consentClosed) << "no consent stored and online: AdMob's window is shown";
    Ads().Initialize();
    EXPECT_EQ(log().Count("======> Start Init Ads"), 1);
    EXPECT_EQ(Ads().allAdvertisers.size(), 1u);
    EXPECT_EQ(admob->Count("InitializeAds 0 0"), 0) << "networks start when the window closes";

    admob->consentClosed();
    admob->consentClosed();  // a window that closes twice starts the networks once
    RuntimeFixture::Step();
    EXPECT_EQ(admob->Count("InitializeAds 0 0"), 1);
    // True because a window was shown; the start without a connection further down leaves it
    // false.
    EXPECT_TRUE(Ads().isGDPRAvailable);
    ASSERT_EQ(Ads().interstitialAdvertisers.size(), 1u);
}

TEST_F(AdvertisementsTest, WithoutTheSettingsAssetNoNetworkStartsAndRequestsAnswerAtOnce) {
    // Marks the settings asset as failed to load, so the manager looks it up and gets none.
    // UseSettings must not be called here.
    runtime().Get<engine::ResourceCache>().MarkFailed(std::type_index(typeid(AdSettings)), "AdSettingsData",
                                                      "test: no file");
    UseScriptedAdapters();
    StartAds();
    EXPECT_TRUE(log().Contains("Sol Ads Plugin is not properly configured."));
    EXPECT_TRUE(Ads().allAdvertisers.empty());
    // Both requests count into the same variable and no frame runs before the check, so 2 means
    // that each ran its callback inside the call and a game that waits for the close can go on.
    int closed = 0;
    Ads().ShowInterstitial("Level_Completed", [&] { ++closed; });
    Ads().ShowAppOpenWhenLoading("loading", [&] { ++closed; });
    EXPECT_EQ(closed, 2);
}

TEST_F(AdvertisementsTest, NetworksAreCreatedAdmobFirstAndOnlyWhenTheirSdkIsUsed) {
    // AppLovin is listed first, so Admob at the front below can only come from the manager's own
    // order of creation.
    AdSettings settings = NetworkSettings({SupportedAdvertisers::AppLovin, SupportedAdvertisers::Admob});
    UseSettings(settings);
    UseScriptedAdapters();
    // A stored answer skips the consent window; without it the start would wait for the window to
    // close.
    PlayerPrefs::SetInt("UserConsent", 1);
    StartAds();
    ASSERT_EQ(Ads().allAdvertisers.size(), 2u);
    EXPECT_EQ(Ads().allAdvertisers[0]->advertiser, SupportedAdvertisers::Admob);
    EXPECT_EQ(Ads().allAdvertisers[1]->advertiser, SupportedAdvertisers::AppLovin);
    ASSERT_TRUE(Ads().GetPlatformSettings(SupportedAdvertisers::Admob));
    EXPECT_EQ(Ads().GetPlatformSettings(SupportedAdvertisers::Admob)->idInterstitial.id, "inter-Admob");
}

TEST_F(AdvertisementsTest, ANetworkSwitchedOffOrWithoutAndroidIdsIsHandled) {
    AdSettings settings = NetworkSettings({SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin});
    settings.advertiserSettings[1].useSDK = false;
    settings.advertiserSettings[0].platformSettings[0].platform = SupportedPlatforms::iOS;
    UseSettings(settings);
    UseScriptedAdapters();
    PlayerPrefs::SetInt("UserConsent", 1);
    StartAds();
    ASSERT_EQ(Ads().allAdvertisers.size(), 1u);
    // Null for two different reasons: Admob runs but has no Android entry, AppLovin is switched
    // off. Callers have to check the pointer before they read an id.
    EXPECT_EQ(Ads().GetPlatformSettings(SupportedAdvertisers::Admob), nullptr);
    EXPECT_EQ(Ads().GetPlatformSettings(SupportedAdvertisers::AppLovin), nullptr);
}

// ---- consent -----------------------------------------------------------------------------------

struct ConsentCase {
    const char* name;
    int userConsent;  // stored value, -1 for none
    int ccpaConsent;
    // The call the scripted adapters must record: InitializeAds, the user consent, the CCPA
    // consent. A value that was not stored arrives as 0.
    const char* started;
};

class ConsentValuesTest : public AdsFixture, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentValuesTest, StoredValuesReachEveryNetworkAtStart) {
    const ConsentCase& c = GetParam();
    if (c.userConsent >= 0) PlayerPrefs::SetInt("UserConsent", c.userConsent);
    if (c.ccpaConsent >= 0) PlayerPrefs::SetInt("CcpaConsent", c.ccpaConsent);
    UseSettings(NetworkSettings({SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin}));
    UseScriptedAdapters();
    StartAds();
    // Only a missing user consent opens the window. A missing CCPA value alone does not, so the
    // DeniedWithoutCcpa case runs through without it.
    if (c.userConsent < 0) Adapter()->consentClosed();  // the window a first start shows
    RuntimeFixture::Step();
    for (SupportedAdvertisers network : {SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin})
        EXPECT_EQ(Adapter(network)->Count(c.started), 1) << AdName(network);
}

// AcceptedAndCcpaDenied, for example, stores 1 and 2, which arrive unchanged as "InitializeAds 1
// 2"; NothingStored has -1 twice, stores nothing and gives "InitializeAds 0 0".
INSTANTIATE_TEST_SUITE_P(Cases, ConsentValuesTest,
                         ::testing::Values(ConsentCase{"DeniedWithoutCcpa", 2, -1, "InitializeAds 2 0"},
                                           ConsentCase{"AcceptedAndCcpaDenied", 1, 2, "InitializeAds 1 2"},
                                           ConsentCase{"NothingStored", -1, -1, "InitializeAds 0 0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first answer comes before there is a network to tell, so it is only stored. The second comes
// after the start and goes out at once as an update with both values: the stored 2 for the user
// and the new 1 for CCPA.
TEST_F(AdvertisementsTest, SetConsentStoresAndReachesTheNetworksOnlyOnceStarted) {
    Ads().SetUserConsent(false);
    EXPECT_EQ(PlayerPrefs::GetInt("UserConsent"), 2);
    EXPECT_EQ(Ads().GetUserConsent(), UserConsent::Deny);
    EXPECT_FALSE(Ads().CCPAConsentWasSet());

    UseSettings(NetworkSettings({SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin}));
    UseScriptedAdapters();
    StartAds();
    Ads().SetCCPAConsent(true);
    EXPECT_EQ(PlayerPrefs::GetInt("CcpaConsent"), 1);
    for (SupportedAdvertisers network : {SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin})
        EXPECT_EQ(Adapter(network)->Count("UpdateConsent 2 1"), 1) << AdName(network);

    // A value that is not an answer reads as none.
    PlayerPrefs::SetInt("UserConsent", 7);
    // GetUserConsent accepts only known answers, while UserConsentWasSet looks at whether
    // something is stored, so a 7 is Unset for the one and set for the other.
    EXPECT_EQ(Ads().GetUserConsent(), UserConsent::Unset);
    EXPECT_TRUE(Ads().UserConsentWasSet());
}

TEST_F(AdvertisementsTest, StoredConsentOrNoConnectionSkipsTheWindow) {
    UseSettings(NetworkSettings({SupportedAdvertisers::Admob}));
    UseScriptedAdapters();
    // No connection: the watchdog must have seen it before the manager starts.
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    OrbCommon::Instance()->Initialize();
    // The watchdog needs time to notice, hence the 1.5 seconds and the check that it did; started
    // too early, the manager would still take the device for online and open the window.
    RunFor(1.5);
    ASSERT_FALSE(OrbCommon::Instance()->IsInternetAvailability());
    StartAds();
    // An empty callback means the window was not asked for. The network starts all the same, with
    // 0 for both values, and isGDPRAvailable stays false.
    EXPECT_FALSE(Adapter()->consentClosed);
    EXPECT_TRUE(log().Contains("GDPR was consent and auto pass"));
    EXPECT_EQ(Adapter()->Count("InitializeAds 0 0"), 1);
    EXPECT_FALSE(Ads().isGDPRAvailable);
}

// The toolkit's popup asks for a network that needs consent and has no window of its own.
class ConsentPopupTest : public AdsFixture {
protected:
    // Without AdMob there is no window that a network brings along; useGDPR then makes the manager
    // put up the toolkit's popup from these two prefabs. No consent is stored, so StartAds returns
    // with the popup open.
    void StartWithAppLovinOnly() {
        AdSettings settings = NetworkSettings({SupportedAdvertisers::AppLovin});
        settings.advertiserSettings[0].useGDPR = true;
        settings.consentCanvas = engine::Resources::LoadPrefab("ConsentCanvas");
        settings.consentPopup = engine::Resources::LoadPrefab("ConsentPopup");
        settings.nativePopupText = "May we?";
        UseSettings(settings);
        UseScriptedAdapters();
        StartAds();
    }
    static ConsentPopup* Popup() {
        std::vector<ConsentPopup*> popups = engine::FindObjectsOfType<ConsentPopup>();
        return popups.empty() ? nullptr : popups.front();
    }
};

// While the popup is open the game's time stands still and the network may not start. Rejecting
// stores the answer, lets time run again, starts the network with that answer and removes the
// popup, all within two frames.
TEST_F(ConsentPopupTest, AsksAboveEveryCanvasPausesAndStartsTheNetworksWhenAnswered) {
    StartWithAppLovinOnly();
    ConsentPopup* popup = Popup();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->popupText->text, "May we?");
    EXPECT_EQ(engine::Time::timeScale(), 0);
    engine::Canvas* canvas = popup->GetComponentInParent<engine::Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->sortingOrder, 30001) << "above the toolkit's own canvas at 30000";
    EXPECT_EQ(Adapter(SupportedAdvertisers::AppLovin)->Count("InitializeAds 0 0"), 0);

    popup->Reject();
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt("UserConsent"), 2);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(Adapter(SupportedAdvertisers::AppLovin)->Count("InitializeAds 2 0"), 1);
    EXPECT_FALSE(Popup());
}

// The popup normally takes the highest order plus one. 32767 is the largest value of a signed
// 16-bit number, so one more would not fit and the order stays at the top instead.
TEST_F(ConsentPopupTest, SortingOrderStopsAtTheHighestThereIs) {
    // The canvas has to exist before the start, because the popup picks its order when it is put
    // up.
    engine::GameObject* top = engine::GameObject::Create("Top");
    top->AddComponent<engine::Canvas>()->sortingOrder = 32767;
    StartWithAppLovinOnly();
    ASSERT_TRUE(Popup());
    EXPECT_EQ(Popup()->GetComponentInParent<engine::Canvas>()->sortingOrder, 32767);
}

// ---- order lists -------------------------------------------------------------------------------

struct ListCase {
    const char* name;
    int admobOrder;
    int appLovinOrder;
    std::vector<SupportedAdvertisers> expected;
};

class OrderListTest : public AdsFixture, public ::testing::WithParamInterface<ListCase> {};

// Sorts by the order numbers in the settings, with the networks' creation order as the starting
// point, so equal numbers leave Admob ahead of AppLovin.
TEST_P(OrderListTest, InterstitialListFollowsTheOrdersStably) {
    const ListCase& c = GetParam();
    AdSettings settings = NetworkSettings({SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin});
    settings.mediationSettings[0].interstitialSettings.order = c.admobOrder;
    settings.mediationSettings[1].interstitialSettings.order = c.appLovinOrder;
    UseSettings(settings);
    UseScriptedAdapters();
    PlayerPrefs::SetInt("UserConsent", 1);
    StartAds();
    std::vector<SupportedAdvertisers> got;
    for (const auto& entry : Ads().GetInterstitialAdvertisers())
        got.push_back(entry->advertiser);
    EXPECT_EQ(got, c.expected);
}

// In LowerFirst the numbers 2 and 1 turn the creation order round; in ZeroServesNothing 0 and 4
// leave AppLovin alone, as 0 takes a network out instead of putting it first.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderListTest,
    ::testing::Values(
        ListCase{"LowerFirst", 2, 1, {SupportedAdvertisers::AppLovin, SupportedAdvertisers::Admob}},
        ListCase{
            "TiesKeepCreationOrder", 3, 3, {SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin}},
        ListCase{"ZeroServesNothing", 0, 4, {SupportedAdvertisers::AppLovin}},
        ListCase{"NoneServes", 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// UseOrder goes by the list's order and returns the first adapter that is ready. AppLovin becomes
// ready first and is chosen although it stands second; as soon as Admob is ready too, its earlier
// place decides.
TEST_F(AdvertisementsTest, UseOrderPicksTheFirstReadyNetworkAndNativeAndMrecByNetwork) {
    UseSettings(NetworkSettings({SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin}));
    UseScriptedAdapters();
    PlayerPrefs::SetInt("UserConsent", 1);
    StartAds();
    ScriptedAdapter* admob = Adapter(SupportedAdvertisers::Admob);
    ScriptedAdapter* appLovin = Adapter(SupportedAdvertisers::AppLovin);
    EXPECT_EQ(Ads().UseOrder(Ads().interstitialAdvertisers, SupportedAdTypes::Interstitial), nullptr);
    appLovin->ready[SupportedAdTypes::Interstitial] = true;
    EXPECT_EQ(Ads().UseOrder(Ads().interstitialAdvertisers, SupportedAdTypes::Interstitial), appLovin);
    admob->ready[SupportedAdTypes::Interstitial] = true;
    EXPECT_EQ(Ads().UseOrder(Ads().interstitialAdvertisers, SupportedAdTypes::Interstitial), admob);
    // Native is AdMob's and MREC AppLovin's, ready or not; None never passes.
    EXPECT_EQ(Ads().UseOrder(Ads().allAdvertisers, SupportedAdTypes::Native), admob);
    EXPECT_EQ(Ads().UseOrder(Ads().allAdvertisers, SupportedAdTypes::MREC), appLovin);
    EXPECT_EQ(Ads().UseOrder(Ads().allAdvertisers, SupportedAdTypes::None), nullptr);
}

// ---- remote order ------------------------------------------------------------------------------

struct RemoteOrderCase {
    const char* name;
    const char* json;
    std::vector<SupportedAdvertisers> banner;
    std::vector<SupportedAdvertisers> rewarded;
    // Whether the log must mention the order as refused; a refused order leaves the lists as the
    // settings made them.
    bool refused;
};

class RemoteOrderTest : public AdsFixture, public ::testing::WithParamInterface<RemoteOrderCase> {
protected:
    std::vector<SupportedAdvertisers> Networks(const Advertisements::AdvertiserList& list) {
        std::vector<SupportedAdvertisers> out;
        for (const auto& entry : list)
            out.push_back(entry->advertiser);
        return out;
    }
};

// SetAdOrder before the start only keeps the text, which is applied once the lists have been built
// from the settings. That is why a refused order still leaves usable lists behind: the ones from
// the settings.
TEST_P(RemoteOrderTest, AppliesAtTheEndOfStartUpOrKeepsTheSettings) {
    const RemoteOrderCase& c = GetParam();
    AdSettings settings = NetworkSettings({SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin});
    // The settings put AppLovin first for banners.
    settings.mediationSettings[0].bannerSettings.order = 5;
    UseSettings(settings);
    UseScriptedAdapters();
    PlayerPrefs::SetInt("UserConsent", 1);
    Ads().SetAdOrder(c.json);
    StartAds();
    EXPECT_EQ(Networks(Ads().bannerAdvertisers), c.banner);
    EXPECT_EQ(Networks(Ads().rewardedAdvertisers), c.rewarded);
    EXPECT_EQ(log().Contains("the remote ad order"), c.refused);
}

// A list that names at least one network leaves both in service: OrderReward with AppLovin alone
// still gives Admob, then AppLovin. An empty list clears its format. One unknown name spoils the
// whole order, so the known Admob beside it has no effect either.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteOrderTest,
                         ::testing::Values(
                             // Named networks get their network's own rank, whatever their place in the list.
                             RemoteOrderCase{
                                 "OrderByNetworkNotByPlace",
                                 R"({"OrderBanner":["AppLovin","Admob"],"OrderReward":["AppLovin"]})",
                                 {SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin},
                                 {SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin},
                                 false},
                             RemoteOrderCase{"EmptyListServesNothing",
                                             R"({"OrderBanner":["Admob"],"OrderReward":[]})",
                                             {SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin},
                                             {},
                                             false},
                             RemoteOrderCase{"MalformedKeepsTheSettings",
                                             R"({"OrderBanner":["Admob")",
                                             {SupportedAdvertisers::AppLovin, SupportedAdvertisers::Admob},
                                             {SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin},
                                             true},
                             RemoteOrderCase{"UnknownNetworkKeepsTheSettings",
                                             R"({"OrderBanner":["Admob","IronSource"]})",
                                             {SupportedAdvertisers::AppLovin, SupportedAdvertisers::Admob},
                                             {SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin},
                                             true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An order from outside may be of any length: the refusal quotes its start, not all of it.
TEST_F(AdvertisementsTest, ARefusedRemoteOrderIsQuotedByItsStart) {
    UseSettings(NetworkSettings({SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin}));
    UseScriptedAdapters();
    PlayerPrefs::SetInt("UserConsent", 1);
    // 10u << 20 makes 10,485,760 letters in one network name, far over the accepted length.
    Ads().SetAdOrder(R"({"OrderBanner": [")" + std::string(10u << 20, 'a') + R"("]})");
    StartAds();
    const engine::LogLine* refusal = nullptr;
    for (const engine::LogLine& line : log().Captured())
        if (line.text.find("the remote ad order") != std::string::npos) refusal = &line;
    ASSERT_NE(refusal, nullptr);
    EXPECT_NE(refusal->text.find("too long"), std::string::npos) << refusal->text.substr(0, 300);
    EXPECT_LT(refusal->text.size(), 1000u) << refusal->text.substr(0, 300);
    EXPECT_EQ(Ads().bannerAdvertisers.size(), 2u) << "the settings' order stays";
}

class RemoteConfigOrderTest : public AdsFixture {
protected:
    static engine::RuntimeOptions WithOrder() {
        engine::RuntimeOptions options;
        options.settings = {{"ads_order", R"({"OrderInterstitial":["Admob"],"OrderReward":["Admob"]})"}};
        return options;
    }
    // The runtime gets its settings when it is created, so the value goes in through the fixture's
    // constructor, ahead of the test body.
    RemoteConfigOrderTest() : AdsFixture(WithOrder()) {}
};

TEST_F(RemoteConfigOrderTest, TheConfigurationValueAdsOrderIsTheRemoteOrder) {
    // The order reaches the manager here without SetAdOrder, so the configuration has to be final
    // before StartAds; hence the wait in between.
    OrbFirebase::Instance().Initialize();
    RunFor(2.1);  // the configuration is final
    UseSettings(NetworkSettings({SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin}));
    UseScriptedAdapters();
    PlayerPrefs::SetInt("UserConsent", 1);
    StartAds();
    EXPECT_EQ(Ads()._adOrderJson, R"({"OrderInterstitial":["Admob"],"OrderReward":["Admob"]})");
    EXPECT_EQ(Ads().interstitialAdvertisers.size(), 2u);
    EXPECT_TRUE(Ads().appOpenAdvertisers.empty()) << "a format the order leaves out is served by none";
}

// The one-shot connection check the consent step may ask for: success or failure, once.
TEST_F(AdvertisementsTest, CheckInternetAvailabilityAnswersWithOneOfItsTwoCallbacks) {
    testsupport::TestHttpServer server;
    ASSERT_TRUE(server.Start());
    server.SetResponse("/ok", {200, "fine"});
    // A reply with status 500 counts as a failure although the server was reached.
    server.SetResponse("/broken", {500, "oops"});
    // Returns the callbacks' marks joined together, so a second callback would show as
    // "successfail" or "failsuccess" and not go unnoticed.
    auto check = [&](std::vector<std::string> addresses) {
        OrbCommonConfig::DomainsCheckInternet = std::move(addresses);
        std::string answer;
        Ads().CheckInternetAvailability([&] { answer += "success"; }, [&] { answer += "fail"; });
        // The server answers in real time, not in the simulated time of RunFor, so the loop steps
        // frames against a clock of its own. After 5 seconds without an answer the text stays
        // empty and the comparison fails.
        const auto start = std::chrono::steady_clock::now();
        while (answer.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            RuntimeFixture::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Frames(2);
        return answer;
    };
    EXPECT_EQ(check({server.Url("/ok")}), "success");
    EXPECT_EQ(check({server.Url("/broken"), server.Url("/ok")}), "fail") << "only the first address is asked";
    // With no address there is nothing to ask, which counts as no connection.
    EXPECT_EQ(check({}), "fail");
}

}  // namespace
}  // namespace adstest
