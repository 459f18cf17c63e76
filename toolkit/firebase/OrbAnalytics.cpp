/*
 * Turns calls from the game into named events with typed parameters, passes them to the attached
 * backend and then writes debug lines. Simple events go through LogEvent, which tests
 * EnableAnalytics itself; events with several parameters are built by their own method, which
 * tests the switch first, and go through LogMapEvent. Day and session numbers come from the
 * activity record in OrbFirebase, and the marks for "first time" and for properties already sent
 * are kept in OrbFirebaseData. Asking for a first-time flag uses it up, so the order of switch
 * test and flag matters.
 */
#include "toolkit/firebase/OrbAnalytics.h"

#include <algorithm>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Time.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbDebugLog.h"
#include "toolkit/firebase/LevelTrackingVocabulary.h"
#include "toolkit/firebase/OrbFirebase.h"
#include "toolkit/firebase/OrbFirebaseData.h"
#include "toolkit/firebase/OrbLevelTracking.h"

namespace OrbToolKit {

// An empty handle is what makes Instance() look the component up, so resetting it to null is
// enough to start afresh.
engine::Ref<OrbAnalytics> OrbAnalytics::instance;
ENGINE_RESET_STATIC(OrbAnalytics::instance, nullptr);

namespace {

using engine::FormatBool;
using engine::FormatInt;

// One overload per vocabulary lets the code below write Name(...) for any of these four. Some
// members, such as ad_platform, exist in two enums; both give the same text, so the enum used does
// not change the key.
std::string Name(EventNameTracking e) {
    return TrackingName(e);
}
std::string Name(ParamEventTracking p) {
    return TrackingName(p);
}
std::string Name(LevelTrackingEvent e) {
    return TrackingName(e);
}
std::string Name(AdsTrackingEvent e) {
    return TrackingName(e);
}

// Membership is exact, not a range: with a list of 3 and 5, the number 4 is refused.
bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// "TRUE" the first time `key` is asked for on this install (and remembers it), "FALSE" after.
std::string FirstTimeFlag(const std::string& key) {
    // This is a question that changes its own answer. Call it once per event, and only when the
    // event will be sent, or the "TRUE" is spent on nothing.
    return OrbFirebaseData::TakeFirstTime(key) ? "TRUE" : "FALSE";
}

// The names a paid impression of one network is reported under.
struct AdImpressionNames {
    std::string genericEvent;  // "ad_impression"
    std::string networkParam;  // "Admob", "Applovin", "ironSource"
    std::string networkEvent;  // "ad_impression_admob", "ad_impression_max", "ad_impression_iron"
};

// Exact, case-sensitive network names; nullopt for any other network.
std::optional<AdImpressionNames> AdImpressionNamesOf(const std::string& network) {
    auto names = [](ParamEventTracking param, ParamEventTracking event) {
        return AdImpressionNames{Name(ParamEventTracking::ad_impression), Name(param), Name(event)};
    };
    if (network == "Admob") return names(ParamEventTracking::Admob, ParamEventTracking::ad_impression_admob);
    // The name that comes in and the names that go out are spelled differently: "AppLovin" is
    // reported as "Applovin" and "ad_impression_max". Matching against the outgoing spelling would
    // find nothing.
    if (network == "AppLovin")
        return names(ParamEventTracking::Applovin, ParamEventTracking::ad_impression_max);
    if (network == "IronSource")
        return names(ParamEventTracking::ironSource, ParamEventTracking::ad_impression_iron);
    return std::nullopt;
}

// Hands out a reference to the shared record, not a copy, so each event reads the counts as they
// stand when it is logged.
const UserActiveData& UserActivity() {
    return OrbFirebase::Instance().userActiveData;
}

}  // namespace

OrbAnalytics* OrbAnalytics::Instance() {
    // The lookup is repeated only while the handle is empty; after that the stored one is used.
    if (!instance) instance = OrbFirebase::Analytics();
    return instance.Get();
}

// ---- generic events --------------------------------------------------------------------------

void OrbAnalytics::LogEvent(const std::string& eventName) {
    if (!EnableAnalytics) return;
    SendEvent(eventName, {});
    // The typed null pointer selects the map overload of LogDebug, which then prints the event
    // name without a description.
    LogDebug(eventName, static_cast<const ParamMap*>(nullptr));
}

void OrbAnalytics::LogEvent(const std::string& eventName, const std::string& paramName,
                            const std::string& paramValue) {
    // The four single-parameter overloads differ only in the type they put into ParamValue.
    // Keeping them apart means a backend receives a number as a number and a text as a text.
    LogSingleParamEvent(eventName, paramName, paramValue);
}
void OrbAnalytics::LogEvent(const std::string& eventName, const std::string& paramName, int32_t paramValue) {
    LogSingleParamEvent(eventName, paramName, paramValue);
}
void OrbAnalytics::LogEvent(const std::string& eventName, const std::string& paramName, int64_t paramValue) {
    LogSingleParamEvent(eventName, paramName, paramValue);
}
void OrbAnalytics::LogEvent(const std::string& eventName, const std::string& paramName, double paramValue) {
    LogSingleParamEvent(eventName, paramName, paramValue);
}

void OrbAnalytics::LogEvent(const std::string& eventName, const TextParams& dicParams) {
    if (!EnableAnalytics) return;
    // Values enter the map as texts, in the order in which dicParams is walked, so a number passed
    // this way reaches the backend as text.
    ParamMap params;
    for (const auto& [name, value] : dicParams)
        params.Set(name, value);
    LogMapEvent(eventName, params);
}

void OrbAnalytics::LogSingleParamEvent(const std::string& eventName, const std::string& paramName,
                                       ParamValue paramValue) {
    if (!EnableAnalytics) return;
    // The text for the debug line must be taken before the value is moved into the map; afterwards
    // paramValue no longer holds it reliably.
    const std::string text = ParamValueText(paramValue);
    ParamMap params;
    params.Set(paramName, std::move(paramValue));
    SendEvent(eventName, params);
    LogDebug(eventName, paramName, text);
}

// The switch is not tested here. Methods such as FunnelUser test it before they build their map,
// because building it may use up a first-time flag.
void OrbAnalytics::LogMapEvent(const std::string& eventName, const ParamMap& params) {
    SendEvent(eventName, params);
    LogDebug(eventName, eventName);
}

void OrbAnalytics::LogObjectParamEvent(const std::string& eventName, const ParamMap& paramObj) {
    LogMapEvent(eventName, paramObj);
}

// ---- toolkit events --------------------------------------------------------------------------

ParamMap OrbAnalytics::DaySessionParams() const {
    const UserActiveData& activity = UserActivity();
    return {{Name(ParamEventTracking::day), activity.UserActiveDay},
            {Name(ParamEventTracking::session), activity.UserActiveSession}};
}

void OrbAnalytics::GeneralUserActive() {
    if (!EnableAnalytics) return;
    LogMapEvent(Name(EventNameTracking::general_user_active), DaySessionParams());
}

void OrbAnalytics::LoadingStart() {
    LogEvent(Name(EventNameTracking::loading_start));
}

void OrbAnalytics::LoadingEnd() {
    // Tested here as well as in LogEvent, so that the clock and OrbFirebase are not touched while
    // analytics is off.
    if (!EnableAnalytics) return;
    // Seconds of engine time since TimeStart: with a start at 0.5 and a current time of 4.25, the
    // event reports 3.75.
    const double loadingTime = engine::Time::timeAsDouble() - OrbFirebase::Instance().TimeStart;
    LogEvent(Name(EventNameTracking::loading_end), Name(ParamEventTracking::loading_time), loadingTime);
}

void OrbAnalytics::TutorialBegin() {
    LogEvent(Name(EventNameTracking::tutorial_begin));
}
void OrbAnalytics::TutorialComplete() {
    LogEvent(Name(EventNameTracking::tutorial_complete));
}
void OrbAnalytics::TutorialStep(int32_t step) {
    // The number becomes part of the event name, so step 3 is sent as "tutorial_step_3" and each
    // step is an event of its own.
    LogEvent(Name(EventNameTracking::tutorial_step_) + FormatInt(step));
}

void OrbAnalytics::SettingSound(int32_t value) {
    // The value is passed on as given, without a range check; this holds for the music and
    // vibration settings and for the star rating too.
    LogEvent(Name(EventNameTracking::setting_sound), Name(ParamEventTracking::value), value);
}
void OrbAnalytics::SettingMusic(int32_t value) {
    LogEvent(Name(EventNameTracking::setting_music), Name(ParamEventTracking::value), value);
}
void OrbAnalytics::SettingVibrate(int32_t value) {
    LogEvent(Name(EventNameTracking::setting_vibrate), Name(ParamEventTracking::value), value);
}

void OrbAnalytics::RateShow(const std::string& position) {
    LogEvent(Name(EventNameTracking::rate_show), Name(ParamEventTracking::rate_position), position);
}
void OrbAnalytics::RateNotNow() {
    LogEvent(Name(EventNameTracking::rate_notnow));
}
void OrbAnalytics::RateSubmit(int32_t star) {
    LogEvent(Name(EventNameTracking::rate_submit), Name(ParamEventTracking::rate_star), star);
}

// The parameters are day, session, value, currency name and item name. The amount stays a 64-bit
// integer down to the backend, so large sums are not cut.
void OrbAnalytics::SpendVirtualCurrency(int64_t value, const std::string& currencyName,
                                        const std::string& itemName) {
    if (!EnableAnalytics) return;
    ParamMap params = DaySessionParams();
    params.Set(Name(ParamEventTracking::value), value);
    params.Set(Name(ParamEventTracking::virtual_currency_name), currencyName);
    params.Set(Name(ParamEventTracking::item_name), itemName);
    LogMapEvent(Name(EventNameTracking::spend_virtual_currency), params);
}

// Mirrors SpendVirtualCurrency, but the last parameter is "source", where the currency came from,
// instead of "item_name".
void OrbAnalytics::EarnVirtualCurrency(int64_t value, const std::string& currencyName,
                                       const std::string& source) {
    if (!EnableAnalytics) return;
    ParamMap params = DaySessionParams();
    params.Set(Name(ParamEventTracking::value), value);
    params.Set(Name(ParamEventTracking::virtual_currency_name), currencyName);
    params.Set(Name(ParamEventTracking::source), source);
    LogMapEvent(Name(EventNameTracking::earn_virtual_currency), params);
}

// Only numbers in the given list are reported; others end here without an event or a debug line.
// With 5 in the list, campaign_level_complete_ and 5 give "campaign_level_complete_5", with day
// and session as parameters.
void OrbAnalytics::LogCampaign(EventNameTracking prefix, int32_t number, const std::vector<int32_t>& valid) {
    if (!EnableAnalytics || !Contains(valid, number)) return;
    LogMapEvent(Name(prefix) + FormatInt(number), DaySessionParams());
}

// The two level events and the three ad view events share campaignValidArray, so a change to that
// list affects all five.
void OrbAnalytics::CampaignLevelComplete(int32_t level) {
    LogCampaign(EventNameTracking::campaign_level_complete_, level, campaignValidArray);
}
void OrbAnalytics::CampaignLevelUp(int32_t level) {
    LogCampaign(EventNameTracking::campaign_levelup_, level, campaignValidArray);
}
void OrbAnalytics::CampaignAdTotalView(int32_t value) {
    LogCampaign(EventNameTracking::campaign_ad_total_view_, value, campaignValidArray);
}
void OrbAnalytics::CampaignAdInterView(int32_t value) {
    LogCampaign(EventNameTracking::campaign_ad_inter_view_, value, campaignValidArray);
}
void OrbAnalytics::CampaignAdVideoView(int32_t value) {
    LogCampaign(EventNameTracking::campaign_ad_video_view_, value, campaignValidArray);
}

void OrbAnalytics::CampaignFirstOpen() {
    LogEvent(Name(EventNameTracking::campaign_first_open));
}

// Does not use LogCampaign: it has a list of its own, and its event goes out without parameters,
// since the day is already in the name.
void OrbAnalytics::CampaignDay() {
    if (!EnableAnalytics) return;
    const int32_t day = UserActivity().UserActiveDay;
    if (!Contains(campaignDayValid, day)) return;
    LogEvent(Name(EventNameTracking::campaign_day_) + FormatInt(day));
}

void OrbAnalytics::CampaignSession() {
    if (!EnableAnalytics) return;
    // The session number is read from the activity record, so that record must have counted the
    // current start before this is called.
    const int32_t session = UserActivity().UserActiveSession;
    if (!Contains(campaignSessionValid, session)) return;
    LogEvent(Name(EventNameTracking::campaign_session_) + FormatInt(session));
}

void OrbAnalytics::CrossFrameShow(const std::string& position) {
    LogEvent(Name(EventNameTracking::cross_frame_show), Name(ParamEventTracking::cross_frame_position),
             position);
}
void OrbAnalytics::CrossListShow(const std::string& position) {
    LogEvent(Name(EventNameTracking::cross_list_show), Name(ParamEventTracking::cross_list_position),
             position);
}
void OrbAnalytics::CrossFrameClick(const std::string& position, const std::string& packageName) {
    if (!EnableAnalytics) return;
    LogMapEvent(Name(EventNameTracking::cross_frame_click),
                {{Name(ParamEventTracking::cross_frame_position), position},
                 {Name(ParamEventTracking::package_name), packageName}});
}
void OrbAnalytics::CrossListClick(const std::string& position, const std::string& packageName) {
    if (!EnableAnalytics) return;
    LogMapEvent(Name(EventNameTracking::cross_list_click),
                {{Name(ParamEventTracking::cross_list_position), position},
                 {Name(ParamEventTracking::package_name), packageName}});
}

void OrbAnalytics::FunnelUser(const std::string& checkpoint) {
    // This test must stay ahead of IsCheckPointFirst below. Asking for the flag marks the
    // checkpoint as seen, and with analytics off the first visit would be lost to the reports.
    if (!EnableAnalytics) return;
    LogMapEvent(Name(LevelTrackingEvent::funnel_user),
                {{Name(LevelTrackingEvent::checkpoint), checkpoint},
                 {Name(LevelTrackingEvent::is_first_time), IsCheckPointFirst(checkpoint)}});
}

// ---- levels ----------------------------------------------------------------------------------

void OrbAnalytics::LevelStartEvent(OrbLevelTracking& levelTracking) {
    if (!EnableAnalytics) return;
    ParamMap params{{Name(LevelTrackingEvent::level_name), levelTracking.levelName()},
                    {Name(LevelTrackingEvent::level_mode), levelTracking.levelMode()}};
    // -1 marks a resource kind the level does not use, and its parameter is then left out. An
    // amount of 0 is a real value and is sent.
    if (levelTracking.resourceAmount() != -1)
        params.Set(Name(LevelTrackingEvent::resource_amount), levelTracking.resourceAmount());
    if (levelTracking.resourceAmountType2() != -1)
        params.Set(Name(LevelTrackingEvent::resource_amount_type_2), levelTracking.resourceAmountType2());
    // The flag comes from the level's own record and not through FirstTimeFlag, so sending this
    // event uses up no stored mark.
    params.Set(Name(LevelTrackingEvent::is_first_time), FormatBool(levelTracking.isFirstTimeStart()));
    LogMapEvent(Name(LevelTrackingEvent::level_start), params);
}

void OrbAnalytics::LevelEndEvent(OrbLevelTracking& levelTracking) {
    if (!EnableAnalytics) return;
    ParamMap params{{Name(LevelTrackingEvent::level_name), levelTracking.levelName()},
                    {Name(LevelTrackingEvent::level_mode), levelTracking.levelMode()}};
    // Amount, gain and loss of a resource kind go together: the amount at the start decides for
    // all three. A level that does not use the kind reports none of them.
    if (levelTracking.resourceAmount() != -1) {
        params.Set(Name(LevelTrackingEvent::resource_amount), levelTracking.resourceAmount());
        params.Set(Name(LevelTrackingEvent::resource_in), levelTracking.resourceIn());
        params.Set(Name(LevelTrackingEvent::resource_out), levelTracking.resourceOut());
    }
    if (levelTracking.resourceAmountType2() != -1) {
        params.Set(Name(LevelTrackingEvent::resource_amount_type_2), levelTracking.resourceAmountType2());
        params.Set(Name(LevelTrackingEvent::resource_in_type_2), levelTracking.resourceInType2());
        params.Set(Name(LevelTrackingEvent::resource_out_type_2), levelTracking.resourceOutType2());
    }
    // These 11 parameters are always sent. With the 2 above and 3 for each resource kind the event
    // has 13 to 19, which is within the service's limit of 25; count again when adding one.
    params.Set(Name(LevelTrackingEvent::result), levelTracking.result());
    params.Set(Name(LevelTrackingEvent::is_first_time), FormatBool(levelTracking.isFirstTimeEnd()));
    params.Set(Name(LevelTrackingEvent::is_win), levelTracking.isWin());
    params.Set(Name(LevelTrackingEvent::play_time), levelTracking.playTime());
    params.Set(Name(LevelTrackingEvent::inter_show), levelTracking.interShow());
    params.Set(Name(LevelTrackingEvent::video_reward), levelTracking.videoReward());
    params.Set(Name(LevelTrackingEvent::banner_show), levelTracking.bannerShow());
    params.Set(Name(LevelTrackingEvent::native_show), levelTracking.nativeShow());
    params.Set(Name(LevelTrackingEvent::mrec_show), levelTracking.mrecShow());
    params.Set(Name(LevelTrackingEvent::aoa_show), levelTracking.aoaShow());
    params.Set(Name(LevelTrackingEvent::revenue_in_level), levelTracking.revenueInLevel());
    LogMapEvent(Name(LevelTrackingEvent::level_end), params);
}

// ---- ads -------------------------------------------------------------------------------------

void OrbAnalytics::LogAdEvent(AdsTrackingEvent adEventKey, const std::string& adAction,
                              const AdEventFields& fields) {
    if (!EnableAnalytics) return;
    // The ad kind and the action make the name: ad_inter and "loaded" give "ad_inter_loaded". The
    // service's limit of 40 characters applies to the joined text.
    const std::string eventName = Name(adEventKey) + "_" + adAction;
    ParamMap params{{Name(AdsTrackingEvent::ad_platform), fields.platform},
                    {Name(AdsTrackingEvent::ad_placement), fields.placement},
                    {Name(AdsTrackingEvent::ad_source), fields.source},
                    {Name(AdsTrackingEvent::ad_unit_name), fields.unitName},
                    {Name(AdsTrackingEvent::ad_error_message), fields.errorMessage},
                    {Name(AdsTrackingEvent::ad_duration), fields.duration}};
    // The mark is kept per full event name, so "ad_inter_loaded" and "ad_inter_closed" each have a
    // first time of their own. As the question uses up the mark, it is asked once, after the
    // switch test.
    params.Set(Name(AdsTrackingEvent::ad_first), IsAdFirst(eventName));
    params.Set(Name(AdsTrackingEvent::internet_status), IsInternetAvailability());
    params.Set(Name(AdsTrackingEvent::ad_distance), fields.distance);
    LogMapEvent(eventName, params);
}

void OrbAnalytics::LogAdImpression(const std::string& network, const std::string& /*adType*/,
                                   const std::string& /*mediation*/, const std::string& /*adUnit*/,
                                   double /*value*/, double /*microValue*/,
                                   const std::string& /*currencyCode*/) {
    if (!EnableAnalytics || !IsFirebaseInitialized) return;
    const std::optional<AdImpressionNames> names = AdImpressionNamesOf(network);
    if (!names) return;
    // A service would receive the generic "ad_impression" and the network's own event here; none
    // is attached, so a paid impression goes nowhere (and writes no debug line).
}

// ---- user properties -------------------------------------------------------------------------

void OrbAnalytics::SetUserPropertiesData(int32_t /*property*/, const std::string& /*value*/) {}
void OrbAnalytics::SetPropertyMode(int32_t /*levelModeType*/) {}

void OrbAnalytics::SetPropertyLevel(int32_t currentLevel) {
    // Level 12 is sent as "level_12". Unlike day and session, no stored mark is compared, so each
    // call sends the property again.
    SendUserProperty(LevelTrackingProperty::up_level, "level_" + FormatInt(currentLevel));
}

void OrbAnalytics::SetPropertyUserActive() {
    SetPropertyDay();
    SetPropertySession();
}

void OrbAnalytics::SetPropertyDay() {
    const int32_t day = UserActivity().UserActiveDay;
    // The stored day is the highest one already handled. With 2 stored and day 3, the mark becomes
    // 3 and "day_3" is sent; a second call that day finds 3 >= 3 and stops. A day lower than the
    // mark is skipped too.
    if (OrbFirebaseData::propertyDay() >= day) return;
    OrbFirebaseData::SetPropertyDay(day);
    SendUserProperty(LevelTrackingProperty::day_count, "day_" + FormatInt(day));
}

void OrbAnalytics::SetPropertySession() {
    const int32_t session = UserActivity().UserActiveSession;
    // The same rule as for the day, with a separate mark: with 4 stored, session 5 sends
    // "session_5" once.
    if (OrbFirebaseData::propertySession() >= session) return;
    OrbFirebaseData::SetPropertySession(session);
    SendUserProperty(LevelTrackingProperty::session_count, "session_" + FormatInt(session));
}

// ---- flags -----------------------------------------------------------------------------------

std::string OrbAnalytics::IsCheckPointFirst(const std::string& checkpoint) {
    // The suffix is part of the stored key and keeps checkpoints apart from ad events: "shop" is
    // kept as "shopcheckpoint". With another suffix, installs that passed a checkpoint before
    // would report it as a first time again.
    return FirstTimeFlag(checkpoint + "checkpoint");
}

std::string OrbAnalytics::IsAdFirst(const std::string& eventName) {
    // The full event name is the start of the key, so this suffix, like the one above, must stay
    // as it is for stored marks to be found.
    return FirstTimeFlag(eventName + "is_first_time");
}

std::string OrbAnalytics::IsInternetAvailability() {
    // Without the common service (only while the Runtime shuts down) nothing has found the
    // internet missing, as before the watchdog's first test.
    const OrbCommon* common = OrbCommon::Instance();
    // The two conditions are joined before the choice is made, so a missing service gives "TRUE",
    // and "FALSE" needs a service that reports no internet.
    return !common || common->IsInternetAvailability() ? "TRUE" : "FALSE";
}

// ---- backend and debug sink ------------------------------------------------------------------

void OrbAnalytics::SendEvent(const std::string& eventName, const ParamMap& params) {
    // Without a backend the event ends here, while the caller still writes its debug line.
    if (backend_) backend_->LogEvent(eventName, params);
}

void OrbAnalytics::SendUserProperty(LevelTrackingProperty property, const std::string& value) {
    // Calls TrackingName directly because the Name overloads above do not cover
    // LevelTrackingProperty.
    if (backend_) backend_->SetUserProperty(TrackingName(property), value);
}

// The other two LogDebug overloads end in this one. An empty description selects the plain line,
// any other the tagged one.
void OrbAnalytics::LogDebug(const std::string& eventName, const std::string& desc) {
    if (!EnableDebug) return;
    if (desc.empty()) {
        OrbDebugLog::LogDebug(eventName);
    } else {
        OrbDebugLog::LogDebug(eventName, desc);
    }
    if (IsFirebaseInitialized) OrbDebugLog::LogDebug("Send Firebase Success!!!");
}

void OrbAnalytics::LogDebug(const std::string& eventName, const std::string& paramName,
                            const std::string& paramValue) {
    // Joins name and value into one description, such as "value : 1", and so selects the two-text
    // overload.
    LogDebug(eventName, paramName + " : " + paramValue);
}

void OrbAnalytics::LogDebug(const std::string& eventName, const ParamMap* dic) {
    // Tested before the text is built, so that a large map costs nothing while debugging is off.
    if (!EnableDebug) return;
    std::string desc;
    // A null pointer and an empty map differ: null leaves the description empty, so only the event
    // name is printed, while an empty map prints "{}". Two entries look like "{day : 3; session :
    // 5}".
    if (dic) {
        desc = "{";
        bool first = true;
        for (const auto& [key, value] : *dic) {
            if (!first) desc += "; ";
            first = false;
            desc += key + " : " + ParamValueText(value);
        }
        desc += "}";
    }
    LogDebug(eventName, desc);
}

void OrbAnalytics::LogAppsFlyerEvent(const std::string&, const std::string&, const ParamValue&) {}
void OrbAnalytics::LogAppsFlyerEvent(const std::string&, const ParamMap&) {}
void OrbAnalytics::LogAdjustEvent(const std::string&, const std::string&, const ParamValue&) {}
void OrbAnalytics::LogAdjustEvent(const std::string&, const ParamMap&) {}

}  // namespace OrbToolKit
