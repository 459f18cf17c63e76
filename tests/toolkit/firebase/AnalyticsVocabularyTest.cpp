// The toolkit's whole analytics vocabulary through a real analytics service's rules: every
// operation of the facade and the level tracker, with its numbers at their extremes (level 9,999
// and the 32-bit limits, every milestone, day and session, every mode and result, every ad kind
// and step, every error text of the ads layer), must arrive as it is sent. The only exceptions are
// names the toolkit's own naming rule makes so that the service drops them; they are listed here with
// that rule.

#include <climits>
#include <set>

#include "FirebaseTestSupport.h"
#include "toolkit/ads/AdRecords.h"
#include "toolkit/firebase/AnalyticsServiceRules.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"
#include "toolkit/firebase/OrbLevelTracking.h"

namespace firebasetest {
namespace {

using OrbToolKit::AdsTrackingEvent;
using OrbToolKit::AnalyticsServiceRules;
using OrbToolKit::LevelTrackingMode;
using OrbToolKit::LevelTrackingResult;
using OrbToolKit::OrbAnalytics;
using OrbToolKit::OrbFirebase;
using OrbToolKit::OrbLevelTracking;

// What the service does not keep as sent: the event (or "property <name>") and the code.
using Drop = std::pair<std::string, int>;

std::set<Drop> Drops(const RecordingBackend& recorder) {
    std::set<Drop> drops;
    for (const RecordingBackend::Event& event : recorder.events)
        for (const auto& finding : AnalyticsServiceRules::CheckEvent(event.name, event.params).findings)
            drops.insert({event.name, finding.code ? static_cast<int>(*finding.code) : 0});
    AnalyticsServiceRules properties;
    for (const auto& [name, value] : recorder.userProperties)
        for (const auto& finding : properties.CheckUserProperty(name, value).findings)
            drops.insert({"property " + name, finding.code ? static_cast<int>(*finding.code) : 0});
    return drops;
}

// An ad step's record with the fields the facade reads.
struct AdRecord {
    std::string AdAction, AdPlatForm, AdPlacement, AdSource, AdUnitName, AdErrorMessage;
    int64_t AdDuration = 0, AdDistance = 0;
};

constexpr int32_t kNumbers[] = {0, 1, 9999, INT32_MAX, -1, INT32_MIN};

class AnalyticsVocabularyTest : public FirebaseFixture {
protected:
    void SetActivity(int day, int session) {
        OrbFirebase::Instance().userActiveData.UserActiveDay = day;
        OrbFirebase::Instance().userActiveData.UserActiveSession = session;
    }
};

TEST_F(AnalyticsVocabularyTest, EveryToolkitEventAndPropertyArrivesAsSentAtItsExtremes) {
    RecordingBackend& recorder = InitializeAndComplete();
    OrbAnalytics& a = *OrbAnalytics::Instance();
    OrbLevelTracking& tracking = *OrbLevelTracking::Instance();
    SetActivity(INT32_MAX, INT32_MAX);

    a.GeneralUserActive();
    a.LoadingStart();
    a.LoadingEnd();
    a.TutorialBegin();
    a.TutorialComplete();
    a.RateNotNow();
    a.CampaignFirstOpen();
    for (int32_t n : kNumbers) {
        a.TutorialStep(n);
        a.SettingSound(n);
        a.SettingMusic(n);
        a.SettingVibrate(n);
        a.RateSubmit(n);
        a.SetPropertyLevel(n);
        a.SetPropertyMode(n);
        a.SetUserPropertiesData(n, "value");
    }
    for (int64_t value : {int64_t{0}, INT64_MAX, INT64_MIN}) {
        a.SpendVirtualCurrency(value, "coin", "skin");
        a.EarnVirtualCurrency(value, "coin", "level_end");
    }
    // Every number a campaign could carry: only the milestones log, and each must arrive.
    for (int32_t n = -1; n <= 21; ++n) {
        a.CampaignLevelUp(n);
        a.CampaignLevelComplete(n);
        a.CampaignAdTotalView(n);
        a.CampaignAdInterView(n);
        a.CampaignAdVideoView(n);
    }
    for (int day = 0; day <= 8; ++day) {
        SetActivity(day, day);
        a.CampaignDay();
        a.CampaignSession();
    }
    a.CrossFrameShow("home");
    a.CrossListShow("home");
    a.CrossFrameClick("home", "com.studio.catgetaway");
    a.CrossListClick("home", "com.studio.catgetaway");
    a.FunnelUser("shop");
    for (const char* network : {"Admob", "AppLovin", "IronSource"})
        a.LogAdImpression(network, "interstitial", "AdMob", "unit", 0.002, 2000, "USD");

    // Every ad kind with every step; the parameters are the facade's own names.
    for (AdsTrackingEvent kind :
         {AdsTrackingEvent::ad_open, AdsTrackingEvent::ad_banner, AdsTrackingEvent::ad_inter,
          AdsTrackingEvent::ad_reward, AdsTrackingEvent::ad_native, AdsTrackingEvent::ad_mrec})
        for (AdsTrackingEvent step :
             {AdsTrackingEvent::create, AdsTrackingEvent::load, AdsTrackingEvent::call_load,
              AdsTrackingEvent::request, AdsTrackingEvent::loaded, AdsTrackingEvent::load_failed,
              AdsTrackingEvent::call_show, AdsTrackingEvent::open, AdsTrackingEvent::opened,
              AdsTrackingEvent::show_failed, AdsTrackingEvent::clicked, AdsTrackingEvent::closed,
              AdsTrackingEvent::paid, AdsTrackingEvent::receive})
            a.ADSEvent(kind, AdRecord{OrbToolKit::TrackingName(step), "Admob", "Level_Completed", "AdMob",
                                      "ca-app-pub-3940256099942544/1033173712", "", INT64_MAX, INT64_MAX});

    // Every error text the ads layer puts in ad_error_message (codes the network reports in decimal).
    std::set<std::string> errorTexts;
    for (int code = -6000; code <= 6000; ++code)
        errorTexts.insert(OrbToolKit::ConvertErrorMessage(std::to_string(code)));
    ASSERT_GT(errorTexts.size(), 20u);
    for (const std::string& text : errorTexts)
        a.ADSEvent(
            AdsTrackingEvent::ad_inter,
            AdRecord{"load_failed", "Admob", "", "", "ca-app-pub-3940256099942544/1033173712", text, 0, 0});

    // Level 9,999 and the 32-bit extremes, every mode and result, with and without resources.
    for (int32_t level : {1, 9999, INT32_MAX, INT32_MIN})
        for (int mode = 0; mode <= 7; ++mode)
            for (int result = 0; result <= 4; ++result) {
                const int32_t resources = result % 2 == 0 ? -1 : INT32_MAX;
                tracking.LogLevelStart(level, static_cast<LevelTrackingMode>(mode), resources, resources);
                tracking.SetRevenueInLevel(1e9);
                tracking.LogLevelEnd(static_cast<LevelTrackingResult>(result));
            }

    // The user-activity properties at the 32-bit limit.
    SetActivity(INT32_MAX, INT32_MAX);
    a.SetPropertyUserActive();

    ASSERT_GT(recorder.events.size(), 400u);
    ASSERT_FALSE(recorder.userProperties.empty());
    // The tutorial event's name is "tutorial_step_" + the step in decimal: a negative step gives a
    // name with a minus sign, which the service ignores. Nothing in the game takes a tutorial step.
    const std::set<Drop> ruleMade = {{"tutorial_step_-1", 2}, {"tutorial_step_-2147483648", 2}};
    EXPECT_EQ(Drops(recorder), ruleMade);
}

}  // namespace
}  // namespace firebasetest
