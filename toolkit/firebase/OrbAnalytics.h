#pragma once
// OrbAnalytics: the toolkit's single analytics facade. Every analytics call of the game and the
// toolkit goes through it. An operation turns its arguments into an event name and a parameter
// map of the toolkit's vocabulary, applies the campaign filters and first-time flags, hands the
// event to the attached backend (none in the shipped game) and writes its debug line.
//
// The bootstrap (OrbFirebase::Initialize) adds it to the persistent "OrbFirebase" object and sets
// EnableAnalytics and EnableDebug; it lives as long as that object. With EnableAnalytics false
// every event operation returns at once: no backend call, no debug line, no flag written.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/firebase/AnalyticsParams.h"
#include "toolkit/firebase/AnalyticsVocabulary.h"
#include "toolkit/firebase/IAnalyticsBackend.h"
#include "toolkit/firebase/LevelTrackingVocabulary.h"

namespace OrbToolKit {

class OrbLevelTracking;

class OrbAnalytics : public engine::Component {
public:
    // The bootstrap's facade (OrbFirebase::Analytics()), cached. Null before OrbFirebase::Initialize
    // has created it (or when it stopped for want of its settings). The pointer is valid for the
    // current call; the component lives as long as the persistent "OrbFirebase" object.
    static OrbAnalytics* Instance();

    // Set when the bootstrap's start-up chain has completed; adds "Send Firebase Success!!!" to the
    // debug output and gates LogAdImpression.
    bool IsFirebaseInitialized = false;
    // From FirebaseSettings::enableAnalytics.
    bool EnableAnalytics = false;
    // The bootstrap's debug switch: no debug line at all when false.
    bool EnableDebug = false;

    // Milestones of the level and ad-count campaign events, active days and sessions that make a
    // day or session event.
    const std::vector<int32_t> campaignValidArray{1, 3, 8, 10, 15, 20};
    const std::vector<int32_t> campaignDayValid{1, 2, 3, 4, 5, 6, 7};
    const std::vector<int32_t> campaignSessionValid{1, 2, 3, 4, 5};

    // Where events go besides the debug log. The facade shares ownership; null detaches.
    void SetBackend(std::shared_ptr<IAnalyticsBackend> backend) { backend_ = std::move(backend); }
    IAnalyticsBackend* backend() const { return backend_.get(); }

    // Generic events.
    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
    void LogEvent(const std::string& eventName, const std::string& paramName, int32_t paramValue);
    void LogEvent(const std::string& eventName, const std::string& paramName, int64_t paramValue);
    void LogEvent(const std::string& eventName, const std::string& paramName, double paramValue);
    // The game's own events: names with text values, handed on in this order.
    void LogEvent(const std::string& eventName, const TextParams& dicParams);

    void LoadingStart();
    // "loading_end" with the seconds since the bootstrap started (OrbFirebase::TimeStart).
    void LoadingEnd();
    void TutorialBegin();
    void TutorialComplete();
    void TutorialStep(int32_t step);
    void SettingSound(int32_t value);
    void SettingMusic(int32_t value);
    void SettingVibrate(int32_t value);
    void RateShow(const std::string& position);
    void RateNotNow();
    void RateSubmit(int32_t star);
    void SpendVirtualCurrency(int64_t value, const std::string& currencyName, const std::string& itemName);
    void EarnVirtualCurrency(int64_t value, const std::string& currencyName, const std::string& source);

    // User properties; these ignore EnableAnalytics.
    void SetUserPropertiesData(int32_t property, const std::string& value);
    void SetPropertyLevel(int32_t currentLevel);
    void SetPropertyMode(int32_t levelModeType);
    // The active day, then the session, each handed on only when it grew since it was last handed on.
    void SetPropertyUserActive();

    // Campaign milestones: nothing at all unless the number is one of the milestones.
    void CampaignLevelUp(int32_t level);
    void CampaignLevelComplete(int32_t level);
    void CampaignAdTotalView(int32_t value);
    void CampaignAdInterView(int32_t value);
    void CampaignAdVideoView(int32_t value);
    void CampaignDay();
    void CampaignSession();
    void CampaignFirstOpen();
    void GeneralUserActive();

    // Cross-promotion frame and list, shown or tapped at a named position.
    void CrossFrameShow(const std::string& position);
    void CrossListShow(const std::string& position);
    void CrossFrameClick(const std::string& position, const std::string& packageName);
    void CrossListClick(const std::string& position, const std::string& packageName);

    // "level_start" / "level_end" from the tracker's current record (reads its first-time flags).
    void LevelStartEvent(OrbLevelTracking& levelTracking);
    void LevelEndEvent(OrbLevelTracking& levelTracking);
    // "funnel_user" with the checkpoint and whether it is reached for the first time.
    void FunnelUser(const std::string& checkpoint);
    // One step of an ad's life: "<kind>_<action>" (ad_inter_closed) with the ad's platform,
    // placement, source, unit, error message, duration, whether this event is the install's first
    // (ad_first), whether the internet watchdog sees a connection (internet_status) and the distance
    // to the previous show. `adEventData` is the ad manager's AdEventData record: any record with
    // its fields (AdAction, AdPlatForm, AdPlacement, AdSource, AdUnitName, AdErrorMessage,
    // AdDuration, AdDistance) is taken, so that analytics does not depend on the ad layer.
    template <class AdEventRecord>
    void ADSEvent(AdsTrackingEvent adEventKey, const AdEventRecord& adEventData) {
        LogAdEvent(
            adEventKey, adEventData.AdAction,
            {adEventData.AdPlatForm, adEventData.AdPlacement, adEventData.AdSource, adEventData.AdUnitName,
             adEventData.AdErrorMessage, static_cast<int64_t>(adEventData.AdDuration),
             static_cast<int64_t>(adEventData.AdDistance)});
    }
    // The revenue of one paid impression. Only the names are chosen: nothing is sent.
    void LogAdImpression(const std::string& network, const std::string& adType, const std::string& mediation,
                         const std::string& adUnit, double value, double microValue,
                         const std::string& currencyCode);

private:
    // What an ad event reports of its AdEventData, in the order of its parameters.
    struct AdEventFields {
        std::string platform;
        std::string placement;
        std::string source;
        std::string unitName;
        std::string errorMessage;
        int64_t duration = 0;
        int64_t distance = 0;
    };
    void LogAdEvent(AdsTrackingEvent adEventKey, const std::string& adAction, const AdEventFields& fields);

    // Debug sink: the plain line when `desc` is empty, the tagged line otherwise, then the
    // confirmation line once the chain has completed.
    void LogDebug(const std::string& eventName, const std::string& desc);
    void LogDebug(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
    // The map as "{day : 2; session : 5}".
    void LogDebug(const std::string& eventName, const ParamMap* dic);
    void SetPropertyDay();
    void SetPropertySession();
    // "TRUE" the first time a checkpoint (or an ad event) is seen on this install, "FALSE" after.
    std::string IsCheckPointFirst(const std::string& checkpoint);
    std::string IsAdFirst(const std::string& eventName);
    std::string IsInternetAvailability();
    void LogObjectParamEvent(const std::string& eventName, const ParamMap& paramObj);
    // Attribution hooks: no attribution service is attached, so they do nothing.
    void LogAppsFlyerEvent(const std::string& eventName, const std::string& paramName,
                           const ParamValue& paramValue);
    void LogAppsFlyerEvent(const std::string& eventName, const ParamMap& parameters);
    void LogAdjustEvent(const std::string& eventName, const std::string& paramName,
                        const ParamValue& paramValue);
    void LogAdjustEvent(const std::string& eventName, const ParamMap& parameters);

    // The shared paths: one parameter, and a map whose debug line repeats the event name.
    void LogSingleParamEvent(const std::string& eventName, const std::string& paramName,
                             ParamValue paramValue);
    void LogMapEvent(const std::string& eventName, const ParamMap& params);
    // The day and session parameters of the user-activity record, as they are now.
    ParamMap DaySessionParams() const;
    // A campaign milestone event (name prefix + number) when `number` is in `valid`.
    void LogCampaign(EventNameTracking prefix, int32_t number, const std::vector<int32_t>& valid);
    void SendEvent(const std::string& eventName, const ParamMap& params);
    void SendUserProperty(LevelTrackingProperty property, const std::string& value);

    std::shared_ptr<IAnalyticsBackend> backend_;

public:
    static engine::Ref<OrbAnalytics> instance;
};

}  // namespace OrbToolKit
