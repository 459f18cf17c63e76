#pragma once
// The ad settings asset "AdSettingsData" (assets/settings/AdSettingsData.json) and the records it
// holds. Resources owns the loaded asset for the Runtime's life; the manager copies what it needs
// at start-up, and each network entry keeps its own copy of its mediation settings (the remote ad
// order changes that copy, never the asset).

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "toolkit/ads/AdEnums.h"

namespace OrbToolKit {

// A network's ad unit or app id.
struct AdvertiserId {
    std::string id;
    std::string displayName;
    bool notRequired = false;

    AdvertiserId() = default;
    explicit AdvertiserId(std::string displayName) : displayName(std::move(displayName)) {}
    // An id the network does not need.
    static AdvertiserId NotRequired() {
        AdvertiserId id;
        id.notRequired = true;
        return id;
    }
};

// One platform's ids and switches of a network. The adapters read the Android entry.
struct PlatformSettings {
    SupportedPlatforms platform = SupportedPlatforms::Android;
    bool enabled = false;
    AdvertiserId appId{"App ID"};
    AdvertiserId idBanner{"Banner ID"};
    AdvertiserId idInterstitial{"Interstitial ID"};
    AdvertiserId idRewarded{"Rewarded Video ID"};
    AdvertiserId idAppOpen{"App Open ID"};
    AdvertiserId idNative{"Native ID"};
    AdvertiserId idMrec{"MREC ID"};
    bool hasBanner = false;
    bool hasInterstitial = false;
    bool hasRewarded = false;
    bool hasAppOpen = false;
    bool hasNative = false;
    bool hasMrec = false;
    bool directedForChildren = false;
};

// A network's switches: whether it takes part at all and whether it needs the consent step.
struct AdvertiserSettings {
    SupportedAdvertisers advertiser = SupportedAdvertisers::Admob;
    bool useSDK = false;
    bool useGDPR = false;
    // Editor information, not read at run time.
    std::string preprocessorDirective;
    std::string sdkLink;
    std::vector<PlatformSettings> platformSettings;
};

// A network's place in one format's priority list: 0 means the network does not serve the format,
// any other value is its priority there, lower first.
struct AdTypeSettings {
    SupportedAdTypes adType = SupportedAdTypes::None;
    int order = 0;

    AdTypeSettings() = default;
    explicit AdTypeSettings(SupportedAdTypes adType) : adType(adType) {}
    int Order() const { return order; }
};

// A network's order in each format's list.
struct MediationSettings {
    SupportedAdvertisers advertiser = SupportedAdvertisers::Admob;
    // The network's member name.
    std::string advertiserName = "Admob";
    AdTypeSettings bannerSettings{SupportedAdTypes::Banner};
    AdTypeSettings interstitialSettings{SupportedAdTypes::Interstitial};
    AdTypeSettings rewardedSettings{SupportedAdTypes::Rewarded};
    AdTypeSettings appOpenSettings{SupportedAdTypes::AppOpen};
    AdTypeSettings nativeSettings{SupportedAdTypes::Native};
    AdTypeSettings mrecSettings{SupportedAdTypes::MREC};

    MediationSettings() = default;
    explicit MediationSettings(SupportedAdvertisers advertiser)
        : advertiser(advertiser), advertiserName(AdName(advertiser)) {}
    SupportedAdvertisers GetAdvertiser() const { return advertiser; }
    // The entry of one format (None has none: null).
    AdTypeSettings* ForType(SupportedAdTypes adType);
    const AdTypeSettings* ForType(SupportedAdTypes adType) const;
};

struct AdSettings {
    std::vector<MediationSettings> mediationSettings;
    std::vector<AdvertiserSettings> advertiserSettings;
    // The canvas and the popup of the toolkit's own consent popup (a ConsentPopup on its root).
    engine::Prefab consentCanvas;
    engine::Prefab consentPopup;
    bool enableTestAllDevices = false;
    // Ad debug mode: show requests are answered at once without showing any ad.
    bool debugMode = false;
    // The manager's and the adapters' debug lines.
    bool debugLog = false;
    // Build features, not read at run time.
    bool enableATT = false;
    bool useAdmobNativeAd = false;
    bool useMrecAd = false;
    std::string nativePopupText = "We will use your data to provide a better and personalized ad experience.";
    std::string externalFileUrl = "Paste your external config file url here";
    // Spacing of full-screen ads, seconds of the game clock.
    float IntervalAppOpenFromStart = 5;
    float IntervalBetweenAppOpen = 5;
    float IntervalBetweenAppOpenInterstitial = 5;
    float IntervalBetweenAppOpenRewarded = 5;
    float IntervalInterstitialFromStart = 5;
    float IntervalBetweenInterstitial = 5;
    float IntervalBetweenInterstitialRewarded = 5;
    float IntervalBetweenInterstitialAppOpen = 5;
    // Load retries of the adapters.
    int MaxRetryLoadAd = 10;
    float WaitAdditionRetryLoadAd = 0;
    // The loading popup before a full-screen ad, and how long it shows first (real seconds).
    bool enableLoadingShow = true;
    float timeLoadingShow = 1;
    bool disableAutoShowAppOpenWhenAppPause = false;
    BannerType bannerType = BannerType::Adaptive;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    bool useAdmobCollapsibleBanner = false;
    float intervalCollapsibleBannerFromStart = 15;
    bool showCollapsibleBannerOnRefresh = false;
    bool hideBannerWhenShowAppOpen = false;
    bool hideBannerWhenShowInterstitial = false;
    bool hideBannerWhenShowRewarded = false;
    float intervalBetweenCollapsibleBanner = 5;
    LoadAdsType loadAdsType = LoadAdsType::Automatic;
    bool appOpenLoadManual = false;
    bool rewardLoadManual = false;
    bool interLoadManual = false;
    bool mrecLoadManual = false;
    bool nativeLoadManual = false;
    MrecPosition mrecPosition = MrecPosition::BottomCenter;
    // How long the manager waits for a full-screen ad before it gives up and completes the caller's
    // continuation itself (real seconds): for the ad to report its opening after it was asked to
    // show, for an opened ad to report its close, and for a rewarded video's reward to arrive after
    // its close.
    float showWatchdogOpenSeconds = 5;
    float showWatchdogCloseSeconds = 40;
    float rewardGraceSeconds = 1;
    // How long start-up waits for the consent SDK's answers (real-clock seconds) before it goes on
    // with the consent stored before; a form on screen waits for the user.
    float consentTimeOutSeconds = 10;

    // The first mediation settings of `advertiser`, or null.
    const MediationSettings* GetAdvertiserSettings(SupportedAdvertisers advertiser) const;
    // The platform list of the first advertiser settings of `advertiser`, or null. (Spelled so.)
    const std::vector<PlatformSettings>* GetPlaftormSettings(SupportedAdvertisers advertiser) const;
};

}  // namespace OrbToolKit
