#pragma once
// The ad mediation's enumerations. Their member names are the texts that go out: analytics
// records, the run report's "ads" keys, the remote ad order's network names and the consent keys.

#include "engine/assets/EnumNames.h"

namespace OrbToolKit {

enum class SupportedAdTypes {
    None = 0,
    Banner = 1,
    Interstitial = 2,
    Rewarded = 3,
    AppOpen = 4,
    Native = 5,
    MREC = 6
};
ENGINE_ENUM(SupportedAdTypes, None, Banner, Interstitial, Rewarded, AppOpen, Native, MREC)

enum class SupportedAdvertisers { Admob = 0, AppLovin = 1 };
ENGINE_ENUM(SupportedAdvertisers, Admob, AppLovin)

enum class SupportedPlatforms { Android = 0, iOS = 1, Windows = 2 };
ENGINE_ENUM(SupportedPlatforms, Android, iOS, Windows)

enum class BannerType { None = 0, Banner = 1, SmartBanner = 2, Adaptive = 3 };
ENGINE_ENUM(BannerType, None, Banner, SmartBanner, Adaptive)

enum class BannerPosition { Top = 0, Bottom = 1 };
ENGINE_ENUM(BannerPosition, Top, Bottom)

enum class MrecPosition {
    BottomCenter = 0,
    TopCenter = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Centered = 6,
    CenterLeft = 7,
    CenterRight = 8,
};
ENGINE_ENUM(MrecPosition, BottomCenter, TopCenter, TopLeft, TopRight, BottomLeft, BottomRight, Centered,
            CenterLeft, CenterRight)

enum class LoadAdsType { Automatic = 0, Manual = 1 };
ENGINE_ENUM(LoadAdsType, Automatic, Manual)

// A stored consent answer; a missing key reads as Unset.
enum class UserConsent { Unset = 0, Accept = 1, Deny = 2 };
ENGINE_ENUM(UserConsent, Unset, Accept, Deny)

enum class NativeAdComponentType {
    Image = 0,
    Icon = 1,
    AdChoices = 2,
    HeadlineText = 3,
    BodyText = 4,
    AdvertiserText = 5,
    CTA = 6,
    Store = 7,
    Price = 8,
};
ENGINE_ENUM(NativeAdComponentType, Image, Icon, AdChoices, HeadlineText, BodyText, AdvertiserText, CTA, Store,
            Price)

// UserConsent and CcpaConsent name the two consent preference keys; the other members name build
// features and are not read at run time.
enum class MobileAdsConstants {
    UserConsent = 0,
    CcpaConsent = 1,
    USE_ADMOB = 2,
    USE_NATIVE_AD = 3,
    USE_MREC_AD = 4,
    USE_APPLOVIN = 5,
    USE_ATT = 6,
};
ENGINE_ENUM(MobileAdsConstants, UserConsent, CcpaConsent, USE_ADMOB, USE_NATIVE_AD, USE_MREC_AD, USE_APPLOVIN,
            USE_ATT)

// The member name as a std::string.
template <engine::NamedEnum E>
std::string AdName(E member) {
    return std::string(engine::EnumName(member));
}

}  // namespace OrbToolKit
