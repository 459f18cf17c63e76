/*
 * Sets up the ad manager for tests, with scripted adapters or with the real AdMob adapter over the
 * simulated network. A scripted adapter writes each request into its call list as text and keeps
 * the callback until the test runs it, so the test decides when an ad closes or pays its reward.
 * AdsFixture stores test settings in the resource cache and installs the adapter factory, both
 * before StartAds(). AdmobFixture goes through its whole start sequence in StartAdmob().
 */
#include "AdTestSupport.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConfig.h"

namespace adstest {

// Compares whole entries: "ShowInterstitial" does not count "ShowInterstitial(name)", and calls
// logged with arguments need them in the text, as in "InitializeAds 2 0".
int ScriptedAdapter::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void ScriptedAdapter::InitializeAds(UserConsent consent, UserConsent ccpa,
                                    const std::vector<PlatformSettings>&) {
    calls.push_back("InitializeAds " + std::to_string(static_cast<int>(consent)) + " " +
                    std::to_string(static_cast<int>(ccpa)));
}

// The suffix tells this overload from the one without a callback. A second show replaces a pending
// callback without running it.
void ScriptedAdapter::ShowAppOpenAd(std::function<void()> closed) {
    calls.push_back("ShowAppOpenAd(callback)");
    appOpenClosed = std::move(closed);
}

void ScriptedAdapter::ShowRewardVideo(std::function<void(bool)> done) {
    calls.push_back("ShowRewardVideo");
    rewardDone = std::move(done);
}

void ScriptedAdapter::ShowRewardVideo(std::function<void(bool, std::string)> done) {
    calls.push_back("ShowRewardVideo(name)");
    // Wrapped to fit the same member as the other overload, so a test calls rewardDone(true)
    // either way and the adapter adds the network's name, taken at the time of the show.
    rewardDone = [done = std::move(done), name = AdName(network)](bool earned) { done(earned, name); };
}

void ScriptedAdapter::ShowInterstitial(std::function<void()> closed) {
    calls.push_back("ShowInterstitial");
    interstitialClosed = std::move(closed);
}

void ScriptedAdapter::ShowInterstitial(std::function<void(std::string)> closed) {
    calls.push_back("ShowInterstitial(name)");
    interstitialClosed = [closed = std::move(closed), name = AdName(network)] { closed(name); };
}

void ScriptedAdapter::ShowBanner(std::function<void(bool)> result) {
    calls.push_back("ShowBanner");
    // Set on the request, not on the result, so a banner that then fails still counts as used
    // until ResetBannerUsage().
    bannerUsed = true;
    bannerResult = std::move(result);
}

void ScriptedAdapter::AnswerBanner(bool displayed) {
    // Taken out and cleared before the call, because the callback may ask for another banner;
    // clearing afterwards would wipe the new pending result. Without a pending show this does
    // nothing.
    std::function<void(bool)> result = std::move(bannerResult);
    bannerResult = nullptr;
    if (result) result(displayed);
}

void ScriptedAdapter::NativeAdRegisterObject(engine::GameObject* obj) {
    // A null object is logged as "null", so a test can check for that call as well.
    calls.push_back("NativeAdRegisterObject " + (obj ? obj->name() : std::string("null")));
}

void ScriptedAdapter::NativeAdRegisterObject(NativeAdComponentType type, engine::GameObject* obj) {
    calls.push_back("NativeAdRegisterObject " + AdName(type) + " " +
                    (obj ? obj->name() : std::string("null")));
}

void ScriptedAdapter::UpdateConsent(UserConsent consent, UserConsent ccpa) {
    calls.push_back("UpdateConsent " + std::to_string(static_cast<int>(consent)) + " " +
                    std::to_string(static_cast<int>(ccpa)));
}

void ScriptedAdapter::ShowBuiltInConsentWindow(std::function<void()> closed) {
    calls.push_back("ShowBuiltInConsentWindow");
    consentClosed = std::move(closed);
}

AdSettings NetworkSettings(std::vector<SupportedAdvertisers> networks) {
    AdSettings settings;
    for (SupportedAdvertisers network : networks) {
        // Follows the enum value, not the position in the argument: value 0 gives order 1, value 1
        // gives order 2, however the networks are listed.
        const int order = static_cast<int>(network) + 1;
        MediationSettings mediation(network);
        // Other formats keep the default order. The entry must be complete before push_back(),
        // which stores a copy.
        for (SupportedAdTypes format : {SupportedAdTypes::Banner, SupportedAdTypes::Interstitial,
                                        SupportedAdTypes::Rewarded, SupportedAdTypes::AppOpen})
            mediation.ForType(format)->order = order;
        settings.mediationSettings.push_back(mediation);
        AdvertiserSettings switches;
        switches.advertiser = network;
        switches.useSDK = true;
        PlatformSettings android;
        android.platform = SupportedPlatforms::Android;
        // The ids carry the network's name, so a test can tell whose unit was used. The banner id
        // keeps its default.
        android.idInterstitial.id = "inter-" + AdName(network);
        android.idRewarded.id = "reward-" + AdName(network);
        android.idAppOpen.id = "open-" + AdName(network);
        switches.platformSettings.push_back(android);
        settings.advertiserSettings.push_back(switches);
    }
    settings.IntervalAppOpenFromStart = 0;
    settings.IntervalBetweenAppOpen = 0;
    settings.IntervalBetweenAppOpenInterstitial = 0;
    settings.IntervalBetweenAppOpenRewarded = 0;
    settings.IntervalInterstitialFromStart = 0;
    settings.IntervalBetweenInterstitial = 0;
    settings.IntervalBetweenInterstitialRewarded = 0;
    settings.IntervalBetweenInterstitialAppOpen = 0;
    // A test can change the returned settings before using them; AdFaultMatrixTest turns the
    // loading popup back on this way.
    settings.enableLoadingShow = false;
    return settings;
}

void AdsFixture::UseSettings(AdSettings settings) {
    // Type and name must match those the shipped asset is loaded by, or the stored settings are
    // not the ones found.
    runtime().Get<engine::ResourceCache>().Store(std::type_index(typeid(AdSettings)), "AdSettingsData",
                                                 std::make_shared<const AdSettings>(std::move(settings)));
}

void AdsFixture::UseScriptedAdapters() {
    Advertisements::SetAdapterFactory(
        [](SupportedAdvertisers network, engine::GameObject& owner) -> ICustomAds* {
            // The adapter is a component of the owner object; the factory returns a plain pointer
            // to it. Its network is set only after creation and is Admob until then.
            ScriptedAdapter* adapter = owner.AddComponent<ScriptedAdapter>();
            adapter->network = network;
            return adapter;
        });
}

void AdsFixture::StartAds() {
    Ads().Initialize();
    RuntimeFixture::Step();
}

ScriptedAdapter* AdsFixture::Adapter(SupportedAdvertisers network) {
    for (const auto& entry : Ads().allAdvertisers)
        if (entry->advertiser == network) return dynamic_cast<ScriptedAdapter*>(entry->advertiserScript);
    return nullptr;
}

AdEventData AdsFixture::Record(const std::string& action) {
    AdEventData data;
    data.AdPlatForm = "Admob";
    data.AdAction = action;
    return data;
}

AdSettings AdmobSettings() {
    AdSettings settings = NetworkSettings({SupportedAdvertisers::Admob});
    settings.debugLog = true;
    return settings;
}

void AdmobFixture::SetOnline(bool online) {
    // Overrides only what the engine reports; the machine's own connection is untouched.
    engine::Application::SetReachabilityOverride(
        online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
               : engine::NetworkReachability::NotReachable);
}

void AdmobFixture::StartAdmob(AdSettings settings, const std::vector<std::string>& simulator) {
    OrbCommon::Instance()->Initialize();
    OrbCommonConfig::EnableInternetConnection = false;
    SetOnline(true);
    // An answer the test stored beforehand is kept, so consent cases can set theirs before calling
    // this.
    if (!engine::PlayerPrefs::HasKey("UserConsent")) engine::PlayerPrefs::SetInt("UserConsent", 1);
    UseSettings(std::move(settings));
    // Has to come before StartAds(), so the faults are in place when the network starts. A failed
    // ASSERT leaves only this function, not the calling test.
    for (const std::string& assignment : simulator)
        ASSERT_TRUE(Network().Apply(assignment)) << assignment;
    StartAds();
    // The settings must name one network only, since the next line takes the first entry as the
    // AdMob adapter.
    ASSERT_EQ(Ads().allAdvertisers.size(), 1u);
    admob = dynamic_cast<CustomAdmob*>(Ads().allAdvertisers[0]->advertiserScript);
    ASSERT_TRUE(admob);
    // The network may start some frames after the adapter, so this waits up to a second; an
    // adapter that is not initialized skips the wait.
    if (admob->initialized) ASSERT_TRUE(RunUntil([&] { return Network().initialized(); }, 1));
    Frames(2);
}

bool AdmobFixture::RunUntil(const std::function<bool()>& done, double seconds) {
    return runtime().RunUntil(done, seconds);
}

}  // namespace adstest
