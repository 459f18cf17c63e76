#pragma once
// The records the ad mediation passes around: the event record of one step of an ad's life, the
// details of a failed load and of a paid impression, a native ad's contents, the remote ad order
// and the network entry. Plain values: subscribers get them by reference for the duration of the
// call.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/ads/AdEnums.h"
#include "toolkit/ads/AdSettings.h"

namespace engine {
class Texture2D;
}

namespace OrbToolKit {

class ICustomAds;

// One step of an ad's life, made by an adapter and republished by the manager. Fields an adapter
// does not fill stay empty or 0.
struct AdEventData {
    // The network's SupportedAdvertisers member name.
    std::string AdPlatForm;
    // The placement the game passed to the show request; the manager stamps it.
    std::string AdPlacement;
    // The mediation source the network reports.
    std::string AdSource;
    // The ad unit id.
    std::string AdUnitName;
    std::string AdErrorMessage;
    // Milliseconds the ad was on screen (close steps).
    int64_t AdDuration = 0;
    std::string AdFirst;
    std::string InternetStatus;
    // Milliseconds since the format's previous show (show-request steps).
    int64_t AdDistance = 0;
    // The AdsTrackingEvent action name of the step ("call_show", "closed", ...).
    std::string AdAction;
    double AdPaidValue = 0;
};

struct AdLoadFailedData {
    std::string ErrorDomain;
    std::string ErrorCode;
    std::string ErrorMessage;
    std::string ErrorResponse;
    std::string InternetStatus;
};

struct AdPaidData {
    double DefaultValue = 0;
    double Value = 0;
    double MicroValue = 0;
    std::string CurrencyCode;
    std::string Precision;
    std::string AdUnit;
    std::string Mediation;
};

struct NativeAdData {
    std::shared_ptr<const engine::Texture2D> IconTexture;
    std::shared_ptr<const engine::Texture2D> IconAdChoicesTexture;
    std::vector<std::shared_ptr<const engine::Texture2D>> ImageTextures;
    std::string HeadlineText;
    std::string BodyText;
    std::string CallToActionText;
    std::string AdvertiserText;
    std::string Store;
    double StarRating = 0;
};

// A network order sent from outside: per format, the SupportedAdvertisers names that serve it.
struct AdOrder {
    std::vector<std::string> OrderBanner;
    std::vector<std::string> OrderInterstitial;
    std::vector<std::string> OrderReward;
    std::vector<std::string> OrderAppOpen;
    std::vector<std::string> OrderNative;
    std::vector<std::string> OrderMrec;

    // The list of one format (None has none: null).
    const std::vector<std::string>* ForType(SupportedAdTypes adType) const;

    // Reads the JSON form, an object with the six keys, each an array of network names; a key
    // that is left out is an empty list. Nullopt with `error` saying what is wrong when the text
    // is not such an object or names something that is not a network.
    static std::optional<AdOrder> FromJson(const std::string& text, std::string& error);
};

// One network that takes part in this run. The adapter is a component on the manager's object
// and lives as long as it; `advertiserScript` is valid while the manager is.
struct Advertiser {
    bool useGDPR = false;
    ICustomAds* advertiserScript = nullptr;
    SupportedAdvertisers advertiser = SupportedAdvertisers::Admob;
    MediationSettings mediationSettings;
    std::vector<PlatformSettings> platformSettings;

    Advertiser(bool useGDPR, ICustomAds* advertiserScript, MediationSettings mediationSettings,
               std::vector<PlatformSettings> platformSettings)
        : useGDPR(useGDPR),
          advertiserScript(advertiserScript),
          advertiser(mediationSettings.advertiser),
          mediationSettings(std::move(mediationSettings)),
          platformSettings(std::move(platformSettings)) {}
};

// The manager's error text for a network's error code in decimal ("No Ads Error" for any code it
// does not know, the empty text included).
std::string ConvertErrorMessage(const std::string& ErrorCode);

}  // namespace OrbToolKit
