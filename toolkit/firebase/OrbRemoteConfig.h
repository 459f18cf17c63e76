#pragma once
// OrbRemoteConfig: the toolkit's configuration store, text key-value pairs answered through typed
// getters. Its values come from two local sources merged once at start-up by Initialize(): the
// runtime overrides registered before it (SetRuntimeCustomConfig; the bootstrap registers the
// command line's --set pairs first), then the defaults of the settings asset
// (FirebaseSettings::CustomRemoteConfigs). Within each source the first entry of a key wins, and
// an override wins over a default. There is no network fetch: SetFetchDone() declares the merged
// list final and raises OrbFirebase::OnRemoteFetchDoneEvent once.
//
// The bootstrap (OrbFirebase::Initialize) adds it to the persistent "OrbFirebase" object; it lives
// as long as that object.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "toolkit/firebase/AdKey.h"
#include "toolkit/firebase/CustomRemoteConfig.h"

namespace OrbToolKit {

class OrbRemoteConfig : public engine::Component {
public:
    // The bootstrap's store (OrbFirebase::RemoteConfig()), cached; null before
    // OrbFirebase::Initialize has created it. Valid for the current call.
    static OrbRemoteConfig* Instance();

    // The value `key` has once the start-up merge has run, read straight from its sources (the
    // command line's --set pairs, then the settings asset's defaults), for code that runs without
    // the start-up chain (a level started on its own). Nullopt when neither has the key.
    static std::optional<std::string> LocalValue(const std::string& key);

    // Gates every debug line of the store (the toolkit debug switch).
    bool EnableDebug = false;
    // From the settings asset; kept for callers, the store does not consult it.
    bool EnableRemoteConfig = false;
    bool IsFirebaseInitialized = false;
    // True once SetFetchDone() has run: the getters answer from final values.
    bool IsFetchDone = false;
    // Success of a remote fetch; there is none, so nothing sets it.
    bool IsFetchSuccess = false;
    // From FirebaseSettings::notificationPermissionsAndroid, taken by Initialize().
    bool NotificationPermissionsAndroid = false;

    // Slots for the remotely tunable ad parameters (OrbRemoteConfigKey). Nothing writes them: they
    // keep these values for the whole run (the ad manager has its own settings).
    bool EnableShowLoadingAds = false;
    float TimeShowLoadingAds = 0;
    float IntervalAppOpenFromStart = 0;
    float IntervalBetweenAppOpen = 0;
    float IntervalBetweenAppOpenInterstitial = 0;
    float IntervalBetweenAppOpenRewarded = 0;
    float IntervalInterstitialFromStart = 0;
    float IntervalBetweenInterstitial = 0;
    float IntervalBetweenInterstitialRewarded = 0;
    float IntervalBetweenInterstitialAppOpen = 0;
    int32_t MaxRetryLoadAd = 0;
    float WaitAdditionRetryLoadAd = 0;
    std::string BannerType = "Adaptive";
    std::string BannerPosition = "Bottom";
    bool UseCollapsibleBanner = true;
    float IntervalCollapsibleBannerFromStart = 60;
    bool ShowCollapsibleBannerOnRefresh = true;
    bool HideBannerWhenShowAppOpen = true;
    bool HideBannerWhenShowInterstitial = true;
    bool HideBannerWhenShowRewarded = true;
    float IntervalBetweenCollapsibleBanner = 0;
    std::string MrecPosition = "BottomCenter";
    AdKey AdmobKey;
    AdKey ApplovinKey;
    std::string AdOrderJson;
    std::string RateOrderJson;

    // Runtime overrides in registration order; none until the first one is registered.
    std::optional<std::vector<CustomRemoteConfig>> runtimeCustomRemoteConfigs;
    // The merged list every getter reads; none until Initialize().
    std::optional<std::vector<CustomRemoteConfig>> customRemoteConfigs;
    bool isSetFetchDone = false;

    // Builds the merged list: overrides first, then the settings asset's defaults; a key already in
    // the list is skipped (and logged when EnableDebug). Takes NotificationPermissionsAndroid.
    void Initialize();
    // Logs ("Remote Config", "Initialize") and declares the fetch done.
    void InitializeRemote();
    // Once only: IsFetchDone, then OrbFirebase's OnRemoteFetchDoneEvent.
    void SetFetchDone();

    // The value of `key` parsed as the type (invariant culture: "." is the decimal point; bool is
    // "true"/"false" in any case; integers may have surrounding white space). A missing key gives
    // the type's zero value; so does a value that does not parse, with an error line naming the
    // key and the text. The parse happens on every call.
    int32_t GetIntCustomConfig(const std::string& key);
    int64_t GetLongCustomConfig(const std::string& key);
    double GetDoubleCustomConfig(const std::string& key);
    float GetFloatCustomConfig(const std::string& key);
    std::string GetStringCustomConfig(const std::string& key);
    bool GetBoolCustomConfig(const std::string& key);

    // Registers an override for the next Initialize(); false for an empty key or a key already
    // registered (the first registration stays).
    bool SetRuntimeCustomConfig(const std::string& key, const std::string& value);

    // Tests internet access: a GET of the first internet-check address (OrbCommonConfig) with a
    // 5 s time-out, then syncResult(true) for a 2xx answer, syncResult(false) for anything else.
    // Run it with StartCoroutine on this component; stopping it early drops the answer.
    engine::Coroutine CheckInternetConnection(std::function<void(bool)> syncResult);
    static constexpr double kInternetCheckTimeoutSeconds = 5.0;

    static engine::Ref<OrbRemoteConfig> instance;

private:
    void LogDebug(const std::string& msg);
    void LogDebugGameProces(const std::string& logname, const std::string& msg);
    void LogKeyValue(const std::string& key, const std::string& value);
    // The merged value of `key`, or null when there is none. `getter` names the caller in the error
    // line written when the list has not been merged yet. Valid until the list changes.
    const std::string* FindValue(const std::string& key, const char* getter) const;
    // The value of `key` parsed with `parse`; T{} when missing, and T{} with an error line naming
    // the key and the text when it does not parse.
    template <class T, class Parse>
    T GetParsed(const std::string& key, const char* getter, const char* typeName, Parse parse) const;
    // Appends the entries of `source` whose key is not merged yet; logs `duplicateMessage` + key.
    void MergeFrom(const std::vector<CustomRemoteConfig>& source, const char* duplicateMessage);
};

}  // namespace OrbToolKit
