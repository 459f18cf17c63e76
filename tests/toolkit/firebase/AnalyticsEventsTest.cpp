// The analytics facade's vocabulary: every operation's event name and parameter map (in order and
// with its value types), the campaign filters, the first-time flags, the debug lines and the
// user properties.

#include <functional>

#include "FirebaseTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConfig.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace firebasetest {
namespace {

using OrbToolKit::OrbAnalytics;
using OrbToolKit::OrbFirebase;
using OrbToolKit::ParamMap;

// Runs each test on a toolkit whose start-up has completed, with a recording backend that keeps
// the events and user properties handed to it. The tests compare those records, the captured log
// and PlayerPrefs. Day 2 and session 5 are put in place after start-up, so they replace whatever
// counts it produced.
class AnalyticsEventsTest : public FirebaseFixture {
protected:
    void SetUp() override {
        InitializeAndComplete();
        analytics = OrbAnalytics::Instance();
        ASSERT_NE(analytics, nullptr);
        SetActivity(2, 5);
    }
    void SetActivity(int day, int session) {
        OrbFirebase::Instance().userActiveData.UserActiveDay = day;
        OrbFirebase::Instance().userActiveData.UserActiveSession = session;
    }
    RecordingBackend& recorder() { return *recorder_; }

    OrbAnalytics* analytics = nullptr;
};

// One call of the facade and the single event it must produce. The label operation is used in
// failure messages alone. params is compared whole, so order and value types count as well as
// names and values.
struct EventCase {
    const char* operation;
    std::function<void(OrbAnalytics&)> call;
    std::string name;
    ParamMap params;
};

// Day 2, session 5 throughout.
const ParamMap kDaySession{{"day", 2}, {"session", 5}};

// Builds on the shared pair, then sets the extra entries in the order given. SpendVirtualCurrency,
// for example, expects day, session, value, virtual_currency_name, item_name.
ParamMap WithDaySession(std::initializer_list<ParamMap::Entry> more) {
    ParamMap params = kDaySession;
    for (const auto& [name, value] : more)
        params.Set(name, value);
    return params;
}

TEST_F(AnalyticsEventsTest, EveryOperationSendsItsNameAndOrderedTypedParameters) {
    // Numbers reach an event in two ways. TutorialStep(3) puts its number into the name,
    // tutorial_step_3, and sends no parameters, while SettingSound(1) sends it as a value.
    // Currency amounts are spelled int64_t because the value type is part of the comparison, and
    // 5000000000 would not fit in 32 bits. The campaign numbers are chosen from those that pass
    // the milestone filter; a filtered number would send nothing and fail the size check.
    const std::vector<EventCase> cases = {
        {"GeneralUserActive", [](OrbAnalytics& a) { a.GeneralUserActive(); }, "general_user_active",
         kDaySession},
        {"LoadingStart", [](OrbAnalytics& a) { a.LoadingStart(); }, "loading_start", {}},
        {"TutorialBegin", [](OrbAnalytics& a) { a.TutorialBegin(); }, "tutorial_begin", {}},
        {"TutorialComplete", [](OrbAnalytics& a) { a.TutorialComplete(); }, "tutorial_complete", {}},
        {"TutorialStep", [](OrbAnalytics& a) { a.TutorialStep(3); }, "tutorial_step_3", {}},
        {"SettingSound", [](OrbAnalytics& a) { a.SettingSound(1); }, "setting_sound", {{"value", 1}}},
        {"SettingMusic", [](OrbAnalytics& a) { a.SettingMusic(0); }, "setting_music", {{"value", 0}}},
        {"SettingVibrate", [](OrbAnalytics& a) { a.SettingVibrate(1); }, "setting_vibrate", {{"value", 1}}},
        {"RateShow", [](OrbAnalytics& a) { a.RateShow("home"); }, "rate_show", {{"rate_position", "home"}}},
        {"RateNotNow", [](OrbAnalytics& a) { a.RateNotNow(); }, "rate_notnow", {}},
        {"RateSubmit", [](OrbAnalytics& a) { a.RateSubmit(4); }, "rate_submit", {{"rate_star", 4}}},
        {"SpendVirtualCurrency", [](OrbAnalytics& a) { a.SpendVirtualCurrency(120, "coin", "skin_3"); },
         "spend_virtual_currency",
         WithDaySession(
             {{"value", int64_t{120}}, {"virtual_currency_name", "coin"}, {"item_name", "skin_3"}})},
        {"EarnVirtualCurrency", [](OrbAnalytics& a) { a.EarnVirtualCurrency(5000000000, "gem", "chest"); },
         "earn_virtual_currency",
         WithDaySession(
             {{"value", int64_t{5000000000}}, {"virtual_currency_name", "gem"}, {"source", "chest"}})},
        {"CampaignLevelComplete", [](OrbAnalytics& a) { a.CampaignLevelComplete(3); },
         "campaign_level_complete_3", kDaySession},
        {"CampaignLevelUp", [](OrbAnalytics& a) { a.CampaignLevelUp(8); }, "campaign_levelup_8", kDaySession},
        {"CampaignAdTotalView", [](OrbAnalytics& a) { a.CampaignAdTotalView(10); },
         "campaign_ad_total_view_10", kDaySession},
        {"CampaignAdInterView", [](OrbAnalytics& a) { a.CampaignAdInterView(15); },
         "campaign_ad_inter_view_15", kDaySession},
        {"CampaignAdVideoView", [](OrbAnalytics& a) { a.CampaignAdVideoView(20); },
         "campaign_ad_video_view_20", kDaySession},
        {"CampaignFirstOpen", [](OrbAnalytics& a) { a.CampaignFirstOpen(); }, "campaign_first_open", {}},
        {"CampaignDay", [](OrbAnalytics& a) { a.CampaignDay(); }, "campaign_day_2", {}},
        {"CampaignSession", [](OrbAnalytics& a) { a.CampaignSession(); }, "campaign_session_5", {}},
        {"CrossFrameShow",
         [](OrbAnalytics& a) { a.CrossFrameShow("top"); },
         "cross_frame_show",
         {{"cross_frame_position", "top"}}},
        {"CrossListShow",
         [](OrbAnalytics& a) { a.CrossListShow("list"); },
         "cross_list_show",
         {{"cross_list_position", "list"}}},
        {"CrossFrameClick",
         [](OrbAnalytics& a) { a.CrossFrameClick("top", "com.other.app"); },
         "cross_frame_click",
         {{"cross_frame_position", "top"}, {"package_name", "com.other.app"}}},
        {"CrossListClick",
         [](OrbAnalytics& a) { a.CrossListClick("list", "com.other.app"); },
         "cross_list_click",
         {{"cross_list_position", "list"}, {"package_name", "com.other.app"}}},
        {"FunnelUser",
         [](OrbAnalytics& a) { a.FunnelUser("shop"); },
         "funnel_user",
         {{"checkpoint", "shop"}, {"is_first_time", "TRUE"}}},
        {"LogEvent(name)", [](OrbAnalytics& a) { a.LogEvent("permission_view"); }, "permission_view", {}},
        {"LogEvent(text)",
         [](OrbAnalytics& a) { a.LogEvent("e", "p", std::string("t")); },
         "e",
         {{"p", "t"}}},
        {"LogEvent(int32)",
         [](OrbAnalytics& a) { a.LogEvent("e", "p", int32_t{7}); },
         "e",
         {{"p", int32_t{7}}}},
        {"LogEvent(int64)",
         [](OrbAnalytics& a) { a.LogEvent("e", "p", int64_t{7}); },
         "e",
         {{"p", int64_t{7}}}},
        {"LogEvent(double)", [](OrbAnalytics& a) { a.LogEvent("e", "p", 0.25); }, "e", {{"p", 0.25}}},
        // The game's own maps keep the caller's order, not an alphabetical one.
        {"LogEvent(map)",
         [](OrbAnalytics& a) {
             a.LogEvent("Shop_use_cat", {{"level_name", "12"}, {"cat_id", "skin3"}});
         },
         "Shop_use_cat",
         {{"level_name", "12"}, {"cat_id", "skin3"}}},
    };
    for (const EventCase& c : cases) {
        // Emptied before each call, so index 0 is the event of this row and a call that sends two
        // is caught by the size.
        recorder().events.clear();
        c.call(*analytics);
        ASSERT_EQ(recorder().events.size(), 1u) << c.operation;
        EXPECT_EQ(recorder().events[0].name, c.name) << c.operation;
        EXPECT_EQ(recorder().events[0].params, c.params) << c.operation;
    }
}

TEST_F(AnalyticsEventsTest, LoadingEndReportsTheSecondsSinceTheBootstrapStarted) {
    RunFor(3.0);
    analytics->LoadingEnd();
    ASSERT_EQ(recorder().events.size(), 1u);
    EXPECT_EQ(recorder().events[0].name, "loading_end");
    // get_if gives null both when the parameter is missing and when it holds another type, so the
    // next check covers the two.
    const auto* seconds = std::get_if<double>(recorder().events[0].params.Find("loading_time"));
    ASSERT_NE(seconds, nullptr) << "loading_time is a double";
    // No frame runs between LoadingEnd and this line, so both read the same clock and can be
    // compared as equal. The check after it pins the size: about 2.1 + 3.0 = 5.1 s.
    EXPECT_DOUBLE_EQ(*seconds, engine::Time::timeAsDouble() - OrbFirebase::Instance().TimeStart);
    EXPECT_NEAR(*seconds, 5.1, 0.05);  // 2.1 s of start-up, then 3 s of loading
}

// Which numbers make an event: {number, logged}.
struct FilterCase {
    int number;
    bool logged;
};

TEST_F(AnalyticsEventsTest, CampaignMilestonesOnlyForTheirNumbers) {
    // The same list applies to the five operations. It mixes numbers that pass the filter with
    // ones that do not: 1, 3, 8, 10, 15 and 20 are logged, while 0, 2 and 21 are dropped.
    const std::vector<FilterCase> levels = {{1, true},  {2, false}, {3, true},   {8, true}, {10, true},
                                            {15, true}, {20, true}, {21, false}, {0, false}};
    const std::vector<std::pair<std::string, std::function<void(int)>>> operations = {
        {"campaign_levelup_", [&](int n) { analytics->CampaignLevelUp(n); }},
        {"campaign_level_complete_", [&](int n) { analytics->CampaignLevelComplete(n); }},
        {"campaign_ad_total_view_", [&](int n) { analytics->CampaignAdTotalView(n); }},
        {"campaign_ad_inter_view_", [&](int n) { analytics->CampaignAdInterView(n); }},
        {"campaign_ad_video_view_", [&](int n) { analytics->CampaignAdVideoView(n); }},
    };
    for (const auto& [prefix, call] : operations) {
        for (const FilterCase& c : levels) {
            recorder().events.clear();
            // The log length is taken before the call, since a dropped number must leave no debug
            // line either. The filter therefore has to act before logging, not just before
            // sending.
            const size_t lines = log().Captured().size();
            call(c.number);
            if (c.logged) {
                ASSERT_EQ(recorder().Names(), std::vector<std::string>{prefix + std::to_string(c.number)});
            } else {
                EXPECT_TRUE(recorder().events.empty()) << prefix << c.number;
                EXPECT_EQ(log().Captured().size(), lines) << prefix << c.number << " wrote a debug line";
            }
        }
    }
}

TEST_F(AnalyticsEventsTest, DayAndSessionEventsOnlyForTheirCounts) {
    // Day 7 is logged and day 8 is not; 0 and 1 mark the lower edge. The session of 9 plays no
    // part in the day's event.
    for (FilterCase c : std::vector<FilterCase>{{0, false}, {1, true}, {7, true}, {8, false}}) {
        recorder().events.clear();
        SetActivity(c.number, 9);
        analytics->CampaignDay();
        EXPECT_EQ(recorder().Names(),
                  c.logged ? std::vector<std::string>{"campaign_day_" + std::to_string(c.number)}
                           : std::vector<std::string>{})
            << "day " << c.number;
    }
    // Walks one past each end of the range: sessions 1 to 5 are logged, 0 and 6 are not. Day 0
    // meanwhile shows that the session event does not depend on a loggable day.
    for (int session = 0; session <= 6; ++session) {
        recorder().events.clear();
        SetActivity(0, session);
        analytics->CampaignSession();
        const bool logged = session >= 1 && session <= 5;
        EXPECT_EQ(recorder().Names(),
                  logged ? std::vector<std::string>{"campaign_session_" + std::to_string(session)}
                         : std::vector<std::string>{})
            << "session " << session;
    }
}

TEST_F(AnalyticsEventsTest, FunnelCheckpointIsFirstOnlyOncePerInstall) {
    // The first-time flag is kept per checkpoint: the repeated shop is FALSE, yet settings is
    // still TRUE.
    analytics->FunnelUser("shop");
    analytics->FunnelUser("shop");
    analytics->FunnelUser("settings");
    ASSERT_EQ(recorder().events.size(), 3u);
    EXPECT_EQ(*recorder().events[0].params.Find("is_first_time"), OrbToolKit::ParamValue("TRUE"));
    EXPECT_EQ(*recorder().events[1].params.Find("is_first_time"), OrbToolKit::ParamValue("FALSE"));
    EXPECT_EQ(*recorder().events[2].params.Find("is_first_time"), OrbToolKit::ParamValue("TRUE"));
    // The key is the checkpoint name with the word checkpoint appended and no separator. Changing
    // it would make installs that already passed a checkpoint report it as first again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("shopcheckpoint", 0), 1);

    // The flag survives a restart of the app.
    Restart();
    InitializeAndComplete();
    // The instance is asked for again, because the pointer stored by SetUp dates from before the
    // restart. The recorder is expected to hold this one event, so nothing from before the restart
    // may remain in it.
    OrbAnalytics::Instance()->FunnelUser("shop");
    ASSERT_EQ(recorder_->events.size(), 1u);
    EXPECT_EQ(*recorder_->events[0].params.Find("is_first_time"), OrbToolKit::ParamValue("FALSE"));
}

TEST_F(AnalyticsEventsTest, WithAnalyticsOffNoEventNoDebugLineAndNoFlag) {
    analytics->EnableAnalytics = false;
    // Counting the entries catches a key written under another name, which the later HasKey check
    // alone would miss.
    const auto prefsBefore = engine::PlayerPrefs::Entries().size();
    const size_t lines = log().Captured().size();
    // The calls cover different kinds of event: a bare name, a single parameter, a map, a day
    // event and a campaign milestone. The numbers used, level 3 and day 2, would pass their
    // filters, so the silence here is due to the switch.
    analytics->FunnelUser("shop");
    analytics->LogEvent("e");
    analytics->LogEvent("e", "p", 1);
    analytics->LogEvent("e", {{"a", "b"}});
    analytics->GeneralUserActive();
    analytics->CampaignLevelUp(3);
    analytics->CampaignDay();
    analytics->LoadingEnd();
    analytics->SettingSound(1);
    analytics->SpendVirtualCurrency(1, "coin", "x");
    EXPECT_TRUE(recorder().events.empty());
    EXPECT_EQ(LinesSince(lines), std::vector<std::string>{});
    EXPECT_EQ(engine::PlayerPrefs::Entries().size(), prefsBefore);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("shopcheckpoint"));

    // User properties do not look at the switch.
    analytics->SetPropertyLevel(4);
    EXPECT_EQ(recorder().userProperties.size(), 1u);
}

TEST_F(AnalyticsEventsTest, DebugLinesOfEachKindOfEvent) {
    // Debug lines are compared in order and in full: first the line describing the event, then the
    // confirmation.
    struct LineCase {
        std::function<void()> call;
        std::vector<std::string> lines;
    };
    const std::string success = "<color=white>Send Firebase Success!!!</color>";
    const std::vector<LineCase> cases = {
        {[&] { analytics->SettingSound(1); },
         {"[<color=yellow>setting_sound</color>] <color=white>value : 1</color>", success}},
        {[&] { analytics->LogEvent("plain"); }, {"<color=white>plain</color>", success}},
        {[&] { analytics->LogEvent("e", "ratio", 0.5); },
         {"[<color=yellow>e</color>] <color=white>ratio : 0.5</color>", success}},
        // A map event's line repeats its name instead of showing the parameters.
        {[&] { analytics->GeneralUserActive(); },
         {"[<color=yellow>general_user_active</color>] <color=white>general_user_active</color>", success}},
        {[&] {
             analytics->LogEvent("Shop_use_cat", {{"cat_id", "skin1"}});
         },
         {"[<color=yellow>Shop_use_cat</color>] <color=white>Shop_use_cat</color>", success}},
    };
    for (const LineCase& c : cases) {
        // Marks the end of the log, so that LinesSince returns just what this call wrote.
        const size_t from = log().Captured().size();
        c.call();
        EXPECT_EQ(LinesSince(from), c.lines);
    }
}

TEST_F(AnalyticsEventsTest, NoConfirmationLineBeforeTheChainCompletesAndNoLinesWithDebugOff) {
    // Only the confirmation depends on this flag. The event itself is still handed to the backend,
    // which the count of 2 at the end confirms.
    analytics->IsFirebaseInitialized = false;
    size_t from = log().Captured().size();
    analytics->SettingMusic(0);
    EXPECT_EQ(LinesSince(from), std::vector<std::string>{
                                    "[<color=yellow>setting_music</color>] <color=white>value : 0</color>"});

    analytics->EnableDebug = false;
    from = log().Captured().size();
    analytics->SettingMusic(1);
    EXPECT_EQ(LinesSince(from), std::vector<std::string>{});
    EXPECT_EQ(recorder().events.size(), 2u) << "the debug switch does not change what is sent";
}

TEST_F(AnalyticsEventsTest, UserPropertiesAreHandedOnOnlyWhenTheyGrow) {
    // Day 0 is a real value and must be handed on the first time, so a missing stored day has to
    // count as lower than 0.
    SetActivity(0, 1);
    analytics->SetPropertyUserActive();
    EXPECT_EQ(recorder().userProperties, (std::vector<std::pair<std::string, std::string>>{
                                             {"day_count", "day_0"}, {"session_count", "session_1"}}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("propertyDay", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("propertySession", -1), 1);

    recorder().userProperties.clear();
    analytics->SetPropertyUserActive();
    EXPECT_TRUE(recorder().userProperties.empty()) << "same day and session: nothing new";

    SetActivity(1, 2);
    analytics->SetPropertyUserActive();
    EXPECT_EQ(recorder().userProperties, (std::vector<std::pair<std::string, std::string>>{
                                             {"day_count", "day_1"}, {"session_count", "session_2"}}));

    recorder().userProperties.clear();
    // Of these three calls only the level reaches the backend. SetPropertyMode(1) and the data
    // call with 0 hand nothing on.
    analytics->SetPropertyLevel(12);
    analytics->SetPropertyMode(1);
    analytics->SetUserPropertiesData(0, "x");
    EXPECT_EQ(recorder().userProperties,
              (std::vector<std::pair<std::string, std::string>>{{"up_level", "level_12"}}));
    // Unlike day and session, the level leaves no stored value under such a key.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("propertyLevel"));
    EXPECT_TRUE(recorder().events.empty());
}

// The fields of the ad manager's AdEventData that an ad event reads, as the manager fills them.
struct TestAdEvent {
    // ADSEvent accepts this local type, so it reads the fields by name, and a field renamed there
    // has to be renamed here too.
    std::string AdPlatForm = "Admob";
    std::string AdPlacement = "Level_Win";
    std::string AdSource = "AdMob Network";
    std::string AdUnitName = "ca-app-pub-3940256099942544/1033173712";
    std::string AdErrorMessage;
    int64_t AdDuration = 15230;
    // This and InternetStatus hold a marker text, so the TRUE and FALSE expected below must come
    // from the facade itself and not from the event data.
    std::string AdFirst = "ignored";
    std::string InternetStatus = "ignored";
    int64_t AdDistance = 61000;
    std::string AdAction = "closed";
    // Has no counterpart among the parameters expected below.
    double AdPaidValue = 0.5;
};

TEST_F(AnalyticsEventsTest, AnAdStepIsNamedByKindAndActionAndIsFirstOncePerEventName) {
    const TestAdEvent ad;
    analytics->ADSEvent(OrbToolKit::AdsTrackingEvent::ad_inter, ad);
    analytics->ADSEvent(OrbToolKit::AdsTrackingEvent::ad_inter, ad);
    ASSERT_EQ(recorder().events.size(), 2u);
    EXPECT_EQ(recorder().events[0].name, "ad_inter_closed");
    // Compared as a whole, so the order of the nine parameters is fixed as well. The empty error
    // message is still sent, and ad_duration and ad_distance keep their 64-bit type.
    EXPECT_EQ(recorder().events[0].params,
              (ParamMap{{"ad_platform", "Admob"},
                        {"ad_placement", "Level_Win"},
                        {"ad_source", "AdMob Network"},
                        {"ad_unit_name", "ca-app-pub-3940256099942544/1033173712"},
                        {"ad_error_message", ""},
                        {"ad_duration", int64_t{15230}},
                        {"ad_first", "TRUE"},
                        {"internet_status", "TRUE"},
                        {"ad_distance", int64_t{61000}}}));
    EXPECT_EQ(*recorder().events[1].params.Find("ad_first"), OrbToolKit::ParamValue("FALSE"));
    // The key is the full event name with is_first_time appended and no separator, so each pair of
    // kind and action has its own flag.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ad_inter_closedis_first_time", 0), 1);

    // The internet status is the watchdog's verdict at the time of the event.
    OrbToolKit::OrbCommonConfig::EnableNetworkReachable = true;
    // Set by hand, with no watchdog test involved, so the event must read the verdict when it is
    // sent.
    OrbToolKit::OrbCommon::Instance()->connectionResult = OrbToolKit::ConnectionResult::CannotReachInternet;
    TestAdEvent failed;
    failed.AdAction = "load_failed";
    failed.AdErrorMessage = "No fill";
    analytics->ADSEvent(OrbToolKit::AdsTrackingEvent::ad_reward, failed);
    EXPECT_EQ(recorder().events.back().name, "ad_reward_load_failed");
    EXPECT_EQ(*recorder().events.back().params.Find("internet_status"), OrbToolKit::ParamValue("FALSE"));
    EXPECT_EQ(*recorder().events.back().params.Find("ad_error_message"), OrbToolKit::ParamValue("No fill"));

    // With analytics off the first-time key is not touched.
    analytics->EnableAnalytics = false;
    TestAdEvent opened;
    // An action not used before in this test, so the key could exist only if this call wrote it.
    opened.AdAction = "opened";
    analytics->ADSEvent(OrbToolKit::AdsTrackingEvent::ad_open, opened);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("ad_open_openedis_first_time"));
}

TEST_F(AnalyticsEventsTest, AdImpressionsAreNeverSent) {
    // Five network names, including one that differs from Admob only in case, lead to the same
    // result: the call sends no event even with analytics on.
    for (const char* network : {"Admob", "AppLovin", "IronSource", "admob", "Other"})
        analytics->LogAdImpression(network, "banner", "admob", "unit", 0.01, 10000, "USD");
    EXPECT_TRUE(recorder().events.empty());
}

}  // namespace
}  // namespace firebasetest
