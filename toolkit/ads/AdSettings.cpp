/*
 * Finds records inside the ad settings and registers the fields of each settings type with the
 * engine's asset system. The registrations nest: AdSettings holds mediation and advertiser
 * records, which in turn hold format entries, platform records and ids. A caller first picks a
 * network's MediationSettings with GetAdvertiserSettings and then a format's entry with ForType,
 * while GetPlaftormSettings leads to the platform ids. The lookups return pointers into the
 * records themselves, not copies, so these must not outlive the settings they came from.
 */
#include "toolkit/ads/AdSettings.h"

#include "engine/assets/Registration.h"
#include "engine/core/Core.h"

namespace OrbToolKit {

// Reuses the const overload so that the switch exists once. The static_cast is what selects that
// overload; without it this method would call itself without end. Removing const from the result
// is allowed because this object was reached through a non-const pointer. A write through the
// result changes this MediationSettings alone, not one it was copied from.
AdTypeSettings* MediationSettings::ForType(SupportedAdTypes adType) {
    return const_cast<AdTypeSettings*>(static_cast<const MediationSettings*>(this)->ForType(adType));
}

// Chooses by member and does not look at the entry's own adType. An entry with order 0 is returned
// like any other, so the caller has to check the order before using the network for that format.
const AdTypeSettings* MediationSettings::ForType(SupportedAdTypes adType) const {
    switch (adType) {
        case SupportedAdTypes::Banner:
            return &bannerSettings;
        case SupportedAdTypes::Interstitial:
            return &interstitialSettings;
        case SupportedAdTypes::Rewarded:
            return &rewardedSettings;
        case SupportedAdTypes::AppOpen:
            return &appOpenSettings;
        case SupportedAdTypes::Native:
            return &nativeSettings;
        case SupportedAdTypes::MREC:
            return &mrecSettings;
        case SupportedAdTypes::None:
            break;
    }
    // Reached for None and for a number that matches no member of the enum.
    return nullptr;
}

// Searches from the front, so a second entry for the same network is never returned. The pointer
// leads into the vector: adding or removing entries can leave it dangling.
const MediationSettings* AdSettings::GetAdvertiserSettings(SupportedAdvertisers advertiser) const {
    for (const MediationSettings& settings : mediationSettings)
        if (settings.advertiser == advertiser) return &settings;
    // Also the answer when the list is empty.
    return nullptr;
}

// Does not look at useSDK, so a network that is switched off still gives its platforms. A network
// whose entry lists no platforms gives a pointer to an empty vector, while a network without an
// entry gives null.
const std::vector<PlatformSettings>* AdSettings::GetPlaftormSettings(SupportedAdvertisers advertiser) const {
    for (const AdvertiserSettings& settings : advertiserSettings)
        if (settings.advertiser == advertiser) return &settings.platformSettings;
    return nullptr;
}

// Each text is the name a field has in the asset and each pointer the member it belongs to. The
// two are separate: renaming the member leaves the asset's name as it was, but changing the text
// breaks the match with existing assets.
ENGINE_REGISTER_ASSET(AdvertiserId) {
    r.Field("id", &AdvertiserId::id)
        .Field("displayName", &AdvertiserId::displayName)
        .Field("notRequired", &AdvertiserId::notRequired);
}

// The ids are records of their own, each with the three fields registered above, not plain
// strings. The has switches and the ids are independent fields, and nothing here ties hasBanner to
// a filled idBanner.
ENGINE_REGISTER_ASSET(PlatformSettings) {
    r.Field("platform", &PlatformSettings::platform)
        .Field("enabled", &PlatformSettings::enabled)
        .Field("appId", &PlatformSettings::appId)
        .Field("idBanner", &PlatformSettings::idBanner)
        .Field("idInterstitial", &PlatformSettings::idInterstitial)
        .Field("idRewarded", &PlatformSettings::idRewarded)
        .Field("idAppOpen", &PlatformSettings::idAppOpen)
        .Field("idNative", &PlatformSettings::idNative)
        .Field("idMrec", &PlatformSettings::idMrec)
        .Field("hasBanner", &PlatformSettings::hasBanner)
        .Field("hasInterstitial", &PlatformSettings::hasInterstitial)
        .Field("hasRewarded", &PlatformSettings::hasRewarded)
        .Field("hasAppOpen", &PlatformSettings::hasAppOpen)
        .Field("hasNative", &PlatformSettings::hasNative)
        .Field("hasMrec", &PlatformSettings::hasMrec)
        .Field("directedForChildren", &PlatformSettings::directedForChildren);
}

ENGINE_REGISTER_ASSET(AdvertiserSettings) {
    // This is the value GetPlaftormSettings compares, so it has to be distinct in each entry for
    // all of them to be found.
    r.Field("advertiser", &AdvertiserSettings::advertiser)
        .Field("useSDK", &AdvertiserSettings::useSDK)
        .Field("useGDPR", &AdvertiserSettings::useGDPR)
        .Field("preprocessorDirective", &AdvertiserSettings::preprocessorDirective)
        .Field("sdkLink", &AdvertiserSettings::sdkLink)
        .Field("platformSettings", &AdvertiserSettings::platformSettings);
}

// The constructors in MediationSettings give each entry its adType, but the field is registered
// too, so an asset can carry its own value. ForType is not affected by it.
ENGINE_REGISTER_ASSET(AdTypeSettings) {
    r.Field("adType", &AdTypeSettings::adType).Field("order", &AdTypeSettings::order);
}

ENGINE_REGISTER_ASSET(MediationSettings) {
    // The lookup goes by advertiser, not by advertiserName. The constructor that takes a network
    // sets both together, but here they are two separate fields, so an asset that changes one has
    // to change the other.
    r.Field("advertiser", &MediationSettings::advertiser)
        .Field("advertiserName", &MediationSettings::advertiserName)
        .Field("bannerSettings", &MediationSettings::bannerSettings)
        .Field("interstitialSettings", &MediationSettings::interstitialSettings)
        .Field("rewardedSettings", &MediationSettings::rewardedSettings)
        .Field("appOpenSettings", &MediationSettings::appOpenSettings)
        .Field("nativeSettings", &MediationSettings::nativeSettings)
        .Field("mrecSettings", &MediationSettings::mrecSettings);
}

// A new setting needs two steps: a member with its default in AdSettings and a Field line here
// that gives it a name in the asset.
ENGINE_REGISTER_ASSET(AdSettings) {
    // The two lists are matched by their advertiser values, not by position. AppLovin may be
    // second in mediationSettings and first in advertiserSettings, and both lookups still find it.
    r.Field("mediationSettings", &AdSettings::mediationSettings)
        .Field("advertiserSettings", &AdSettings::advertiserSettings)
        .Field("consentCanvas", &AdSettings::consentCanvas)
        .Field("consentPopup", &AdSettings::consentPopup)
        .Field("enableTestAllDevices", &AdSettings::enableTestAllDevices)
        .Field("debugMode", &AdSettings::debugMode)
        .Field("debugLog", &AdSettings::debugLog)
        .Field("enableATT", &AdSettings::enableATT)
        .Field("useAdmobNativeAd", &AdSettings::useAdmobNativeAd)
        .Field("useMrecAd", &AdSettings::useMrecAd)
        .Field("nativePopupText", &AdSettings::nativePopupText)
        .Field("externalFileUrl", &AdSettings::externalFileUrl)
        .Field("IntervalAppOpenFromStart", &AdSettings::IntervalAppOpenFromStart)
        .Field("IntervalBetweenAppOpen", &AdSettings::IntervalBetweenAppOpen)
        .Field("IntervalBetweenAppOpenInterstitial", &AdSettings::IntervalBetweenAppOpenInterstitial)
        .Field("IntervalBetweenAppOpenRewarded", &AdSettings::IntervalBetweenAppOpenRewarded)
        .Field("IntervalInterstitialFromStart", &AdSettings::IntervalInterstitialFromStart)
        .Field("IntervalBetweenInterstitial", &AdSettings::IntervalBetweenInterstitial)
        .Field("IntervalBetweenInterstitialRewarded", &AdSettings::IntervalBetweenInterstitialRewarded)
        .Field("IntervalBetweenInterstitialAppOpen", &AdSettings::IntervalBetweenInterstitialAppOpen)
        .Field("MaxRetryLoadAd", &AdSettings::MaxRetryLoadAd)
        .Field("WaitAdditionRetryLoadAd", &AdSettings::WaitAdditionRetryLoadAd)
        .Field("enableLoadingShow", &AdSettings::enableLoadingShow)
        .Field("timeLoadingShow", &AdSettings::timeLoadingShow)
        .Field("disableAutoShowAppOpenWhenAppPause", &AdSettings::disableAutoShowAppOpenWhenAppPause)
        .Field("bannerType", &AdSettings::bannerType)
        .Field("bannerPosition", &AdSettings::bannerPosition)
        .Field("useAdmobCollapsibleBanner", &AdSettings::useAdmobCollapsibleBanner)
        .Field("intervalCollapsibleBannerFromStart", &AdSettings::intervalCollapsibleBannerFromStart)
        .Field("showCollapsibleBannerOnRefresh", &AdSettings::showCollapsibleBannerOnRefresh)
        .Field("hideBannerWhenShowAppOpen", &AdSettings::hideBannerWhenShowAppOpen)
        .Field("hideBannerWhenShowInterstitial", &AdSettings::hideBannerWhenShowInterstitial)
        .Field("hideBannerWhenShowRewarded", &AdSettings::hideBannerWhenShowRewarded)
        .Field("intervalBetweenCollapsibleBanner", &AdSettings::intervalBetweenCollapsibleBanner)
        .Field("loadAdsType", &AdSettings::loadAdsType)
        .Field("appOpenLoadManual", &AdSettings::appOpenLoadManual)
        .Field("rewardLoadManual", &AdSettings::rewardLoadManual)
        .Field("interLoadManual", &AdSettings::interLoadManual)
        .Field("mrecLoadManual", &AdSettings::mrecLoadManual)
        .Field("nativeLoadManual", &AdSettings::nativeLoadManual)
        .Field("mrecPosition", &AdSettings::mrecPosition)
        .Field("showWatchdogOpenSeconds", &AdSettings::showWatchdogOpenSeconds)
        .Field("showWatchdogCloseSeconds", &AdSettings::showWatchdogCloseSeconds)
        .Field("rewardGraceSeconds", &AdSettings::rewardGraceSeconds)
        .Field("consentTimeOutSeconds", &AdSettings::consentTimeOutSeconds);
}

}  // namespace OrbToolKit
