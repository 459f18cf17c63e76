// The AdMob consent window through the simulated consent SDK at the ad manager's start-up: the
// consent states (required and answered either way, not required, obtained before, unknown after
// a failed update, no form, offline, the SDK's time-out) with the consent values stored and the
// "npa" extra of the requests that follow; the game paused while consent is asked; a form shown
// after the time-out that still applies to the next requests.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AdTestSupport.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/TestHttpServer.h"
#include "toolkit/ads/sdk/SimulatedConsentSdk.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConfig.h"

namespace adstest {
namespace {

using MobileAds::AdFormat;
using MobileAds::SimulatedConsentSdk;

class ConsentTest : public AdmobFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Start());
        server_.SetResponse("/ok", {200, "fine"});
        OrbCommon::Instance()->Initialize();
        OrbCommonConfig::EnableInternetConnection = false;
        OrbCommonConfig::DomainsCheckInternet = {server_.Url("/ok")};
        SetOnline(true);
    }
    // Starts the manager (no consent stored unless the test stored one) and runs until the
    // networks have started or `seconds` of the run's clock have passed.
    bool StartWithConsent(const std::vector<std::string>& simulator, double seconds = 20) {
        UseSettings(AdmobSettings());
        // A user in the EEA unless the case says otherwise.
        EXPECT_TRUE(Network().Apply("consent.region=EEA"));
        for (const std::string& assignment : simulator)
            EXPECT_TRUE(Network().Apply(assignment)) << assignment;
        Ads().Initialize();
        return Pump([&] { return Started(); }, seconds);
    }
    bool Started() {
        if (Ads().allAdvertisers.empty()) return false;
        auto* adapter = dynamic_cast<CustomAdmob*>(Ads().allAdvertisers[0]->advertiserScript);
        return adapter && adapter->initialized;
    }
    CustomAdmob& Admob() { return *dynamic_cast<CustomAdmob*>(Ads().allAdvertisers[0]->advertiserScript); }
    // Steps frames until `done`; the first frames leave the connection check's worker time to answer.
    bool Pump(const std::function<bool()>& done, double seconds) {
        const double until = engine::Time::unscaledTimeAsDouble() + seconds;
        for (int frame = 0; !done(); ++frame) {
            if (engine::Time::unscaledTimeAsDouble() >= until) return false;
            Step();
            if (frame < 120) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The "npa" of the newest interstitial request.
    std::string Npa() {
        for (auto it = Network().requests().rbegin(); it != Network().requests().rend(); ++it)
            if (it->format == AdFormat::Interstitial) return it->request.Extra("npa");
        return "(no request)";
    }
    std::optional<int> Stored() {
        if (!engine::PlayerPrefs::HasKey("UserConsent")) return std::nullopt;
        return engine::PlayerPrefs::GetInt("UserConsent", 0);
    }
    SimulatedConsentSdk& Sdk() { return SimulatedConsentSdk::Current(); }

    std::string LogText() {
        std::string out;
        for (const auto& line : log().Captured())
            out += line.text + "\n";
        return out;
    }

    testsupport::TestHttpServer server_;
};

struct ConsentCase {
    const char* name;
    std::vector<std::string> simulator;
    // The SDK's answer from an earlier run: nullopt for none, else whether it allowed personalised ads.
    std::optional<bool> earlierAnswer;
    int formsShown;
    std::optional<int> stored;  // "UserConsent" after start-up
    const char* npa;            // of the requests that follow
    double startedBy;           // the networks have started by then (run's clock, from the start)
    const char* logged;         // a line of the log, or empty
};

void PrintTo(const ConsentCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsentStateTest : public ConsentTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentStateTest, StartUpGoesOnWithTheConsentTheUserGaveOrTheOneStoredBefore) {
    const ConsentCase& c = GetParam();
    if (c.earlierAnswer) {
        engine::PlayerPrefs::SetInt(SimulatedConsentSdk::kStatusKey, 3);
        engine::PlayerPrefs::SetInt(SimulatedConsentSdk::kPersonalizedKey, *c.earlierAnswer ? 1 : 0);
    }
    ASSERT_TRUE(StartWithConsent(c.simulator)) << LogText();
    EXPECT_LE(engine::Time::unscaledTimeAsDouble(), c.startedBy);
    EXPECT_EQ(Sdk().formShowCount(), c.formsShown);
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << "the game runs again";
    ASSERT_TRUE(RunUntil([&] { return Network().RequestCount(AdFormat::Interstitial) > 0; }, 2));
    EXPECT_EQ(Npa(), c.npa);
    if (*c.logged) EXPECT_TRUE(log().Contains(c.logged)) << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentStateTest,
    ::testing::Values(
        ConsentCase{"RequiredAndConsented",
                    {"consent.answer=consent"},
                    std::nullopt,
                    1,
                    1,
                    "0",
                    6,
                    "Admob consent: the user consented to personalised ads"},
        ConsentCase{"RequiredAndDenied",
                    {"consent.answer=doNotConsent"},
                    std::nullopt,
                    1,
                    2,
                    "1",
                    6,
                    "Admob consent: the user did not consent to personalised ads"},
        ConsentCase{"AnsweredThroughAWorkerThread",
                    {"consent.answer=consent", "consent.thread=worker"},
                    std::nullopt,
                    1,
                    1,
                    "0",
                    6,
                    ""},
        ConsentCase{"NotRequired", {"consent.region=other"}, std::nullopt, 0, std::nullopt, "0", 2, ""},
        ConsentCase{"ObtainedInAnEarlierRun", {}, false, 0, 2, "1", 2, ""},
        ConsentCase{"UnknownAfterAFailedUpdate",
                    {"consent.update=error"},
                    std::nullopt,
                    0,
                    std::nullopt,
                    "0",
                    2,
                    "1 The consent information update failed."},
        ConsentCase{"NoFormToShow", {"consent.form=none"}, std::nullopt, 0, std::nullopt, "0", 2, ""},
        ConsentCase{"TheUpdateNeverAnswers",
                    {"consent.update=never"},
                    std::nullopt,
                    0,
                    std::nullopt,
                    "0",
                    11,
                    "the consent SDK did not answer within 10 s; start-up goes on with the stored consent "
                    "(UserConsent Unset, CcpaConsent Unset)"},
        ConsentCase{"TheFormNeverLoads",
                    {"consent.form=never"},
                    std::nullopt,
                    0,
                    std::nullopt,
                    "0",
                    11,
                    "did not answer within 10 s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, TheGameIsPausedWhileTheFormIsUpAndTheNetworksWaitForTheAnswer) {
    UseSettings(AdmobSettings());
    ASSERT_TRUE(Network().Apply("consent.region=EEA"));
    ASSERT_TRUE(Network().Apply("consent.answer=wait"));
    Ads().Initialize();
    ASSERT_TRUE(Pump([&] { return Sdk().ShowingForm() != nullptr; }, 5));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(log().Contains("==========> GDPR CONSENT"));
    RunFor(30);
    EXPECT_FALSE(Started()) << "a form on screen waits for the user, with no time-out";
    EXPECT_FALSE(log().Contains("did not answer within"));
    Sdk().ShowingForm()->Answer(false);
    ASSERT_TRUE(Pump([&] { return Started(); }, 2));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(Admob().consent, "1");
}

TEST_F(ConsentTest, AFormShownAfterTheTimeOutStillAppliesToTheNextRequests) {
    // The update answers after 12 s, past the 10 s time-out; the form then loads as slowly.
    ASSERT_TRUE(
        StartWithConsent({"consent.latency=12", "consent.answer=doNotConsent", "consent.answerAfter=2"}));
    EXPECT_NEAR(engine::Time::unscaledTimeAsDouble(), 10, 0.1) << "start-up went on at the time-out";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    ASSERT_TRUE(RunUntil([&] { return Network().RequestCount(AdFormat::Interstitial) > 0; }, 2));
    EXPECT_EQ(Npa(), "0") << "nothing stored yet";

    ASSERT_TRUE(Pump([&] { return Sdk().ShowingForm() != nullptr; }, 20));
    // 12 s for the update and 12 for the form, after the connection check.
    EXPECT_NEAR(engine::Time::unscaledTimeAsDouble(), 24, 0.5);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0) << "the game waits under the late form too";
    ASSERT_TRUE(Pump([&] { return Stored().has_value(); }, 5));
    EXPECT_EQ(Stored(), 2);
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    Admob().LoadInterstitial();
    EXPECT_EQ(Npa(), "1") << "the next request follows the answer";
    EXPECT_TRUE(log().Contains("Admob Update consent to Deny and CCPA Unset"));
}

TEST_F(ConsentTest, ALateAnswerWithoutAFormLeavesTheGamesTimeScaleAlone) {
    ASSERT_TRUE(StartWithConsent({"consent.region=other", "consent.latency=12"}));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    engine::Time::SetTimeScale(0.5f);  // the game's own business since
    ASSERT_TRUE(
        Pump([&] { return Sdk().updateCount() == 1 && engine::Time::unscaledTimeAsDouble() > 13; }, 5));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(ConsentTest, OfflineTheStepEndsAtOnceWithoutAskingTheSdk) {
    server_.SetResponse("/ok", {503, "down"});
    ASSERT_TRUE(StartWithConsent({}, 3));
    EXPECT_EQ(Sdk().updateCount(), 0);
    EXPECT_FALSE(log().Contains("==========> GDPR CONSENT"));
}

TEST_F(ConsentTest, TheUpdateAsksWithTheUnderAgeTagOffAndTheQueriesFollowTheStatus) {
    ASSERT_TRUE(StartWithConsent({"consent.region=other"}));
    ASSERT_TRUE(Sdk().lastParameters());
    EXPECT_FALSE(Sdk().lastParameters()->tagForUnderAgeOfConsent);
    EXPECT_TRUE(Admob().GDPRConsentWasSet()) << "not required counts as set";
    Admob().SetGDPRConsent(false);
    EXPECT_TRUE(
        log().Contains("Admob does not support SetGDPRConsent. Use build in consent popup for settings"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("UserConsent")) << "the setter changes nothing";
}

}  // namespace
}  // namespace adstest
