// The internet watchdog of OrbCommon, over simulated time, with the test server as the internet.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "CommonTestSupport.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConfig.h"

namespace {

using OrbToolKit::ConnectionResult;
using OrbToolKit::OrbCommon;
using OrbToolKit::OrbCommonConfig;
using testsupport::TestHttpServer;

constexpr const char* kProbe = "/probe";

class WatchdogTest : public commontest::CommonServicesTest {
protected:
    // Initializes the service with the shipped settings changed by `changes`, testing only the
    // test server's probe address.
    OrbCommon* StartService(const nlohmann::json& changes = nlohmann::json::object()) {
        PatchSettings(changes);
        OrbCommon* common = OrbCommon::Instance();
        common->Initialize();
        // Set after Initialize, so that an address list loaded there cannot replace it. The first
        // test waits at least five seconds, which leaves time for this change.
        OrbCommonConfig::DomainsCheckInternet = {server.Url(kProbe)};
        return common;
    }

    // Runs `seconds` and returns the game times at which probe requests were sent.
    std::vector<double> RequestTimes(double seconds) {
        std::vector<double> times;
        // Starts from the requests already made, so that only those sent during this run get a
        // time.
        int seen = server.RequestCount(kProbe);
        const double end = runtime().time().realTime + seconds;
        while (runtime().time().realTime < end) {
            Frame();
            for (; seen < server.RequestCount(kProbe); ++seen)
                times.push_back(engine::Time::time());
        }
        return times;
    }

    // Frames until `done`, for at most `seconds`; the time it took, or -1.
    template <class Predicate>
    double SecondsUntil(Predicate done, double seconds) {
        const double start = runtime().time().realTime;
        // The condition is tested first, so one that already holds gives 0 and a timeout gives -1.
        // Callers that expect a value above 0 thereby reject both.
        while (!done()) {
            if (runtime().time().realTime - start > seconds) return -1;
            Frame();
        }
        return runtime().time().realTime - start;
    }
};

// The watchdog ticks about once a second, so a test is due at most a tick after its interval.
constexpr double kTickSlack = 1.1;

TEST_F(WatchdogTest, TestsAreSpacedByTheIntervalThatFitsTheLastVerdict) {
    struct Case {
        const char* name;
        int intervalSetting;
        int status;
        double runSeconds;
        double expectedGap;
        ConnectionResult verdict;
    };
    // Working uses the configured interval but not less than 5 s, so a setting of 2 becomes 5. A
    // failing server is retested after 5 s although the setting is 30.
    const Case cases[] = {
        {"online, shipped interval", 30, 200, 100, 30, ConnectionResult::Working},
        {"online, longer interval", 40, 200, 130, 40, ConnectionResult::Working},
        {"online, interval under the minimum", 2, 200, 20, 5, ConnectionResult::Working},
        {"server failing", 30, 500, 55, 5, ConnectionResult::CannotReachInternet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row has its own settings, Runtime and server, so no verdict or test time carries
        // over from the row before.
        commontest::ScratchAssets assets;
        assets.PatchSettings({{"IntervalCheckConnection", c.intervalSetting}});
        engine::Runtime caseRuntime(commontest::OptionsFor(assets));
        engine::Application::SetReachabilityOverride(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        TestHttpServer caseServer;
        ASSERT_TRUE(caseServer.Start());
        caseServer.SetResponse(kProbe, {c.status, "x"});
        OrbCommon* common = OrbCommon::Instance();
        common->Initialize();
        OrbCommonConfig::DomainsCheckInternet = {caseServer.Url(kProbe)};

        std::vector<double> times;
        int seen = 0;
        while (caseRuntime.time().realTime < c.runSeconds) {
            caseRuntime.Step(1.0 / 60);
            // This loop drives its own Runtime instead of the fixture's, so it has to settle HTTP
            // itself after each step.
            SettleHttp();
            for (; seen < caseServer.RequestCount(kProbe); ++seen)
                times.push_back(engine::Time::time());
        }
        // The verdict starts at Working, so the first test waits the online interval.
        const double firstGap = std::max(5, c.intervalSetting);
        // Three tests give two gaps to measure. The run lengths allow for full slack: with a 30 s
        // interval the third test comes by 93.3 s of 100, and in the failing row by 31.1 + 6.1 +
        // 6.1 = 43.3 s of 55.
        ASSERT_GE(times.size(), 3u);
        EXPECT_GE(times[0], firstGap);
        EXPECT_LE(times[0], firstGap + kTickSlack);
        for (size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], c.expectedGap) << "test " << i;
            EXPECT_LE(times[i] - times[i - 1], c.expectedGap + kTickSlack) << "test " << i;
        }
        EXPECT_EQ(common->connectionResult, c.verdict);
        EXPECT_EQ(common->IsInternetAvailability(), c.verdict == ConnectionResult::Working);
    }
}

TEST_F(WatchdogTest, ServerComingBackIsNoticedWithinTheShortIntervalThenTheLongOneApplies) {
    // The handler reads this by reference, so the test can change the answer between requests; it
    // is atomic because the two may run on different threads.
    std::atomic<int> status{500};
    server.SetHandler(kProbe,
                      [&](const TestHttpServer::Request&) { return TestHttpServer::Response(status, "x"); });
    OrbCommon* common = StartService();
    ASSERT_GT(
        SecondsUntil([&] { return common->connectionResult == ConnectionResult::CannotReachInternet; }, 35),
        0);
    EXPECT_TRUE(log().Contains("[SolCommon] ==> Handle Connection Result CannotReachInternet"));

    status = 200;
    const double recovery =
        SecondsUntil([&] { return common->connectionResult == ConnectionResult::Working; }, 10);
    // The limit of 10 s is above the 6.1 s allowed here, so a late recovery still yields a number
    // to compare.
    EXPECT_GT(recovery, 0);
    EXPECT_LE(recovery, 5 + kTickSlack);
    EXPECT_TRUE(common->IsInternetAvailability());

    // In 45 s the 30 s interval leaves room for one test, as a second would be due at 60 s. The
    // short interval would have produced several.
    const std::vector<double> next = RequestTimes(45);
    ASSERT_EQ(next.size(), 1u);
}

TEST_F(WatchdogTest, FlightModeIsNoticedWithinASecondAndRecoveryWithinFiveSeconds) {
    server.SetResponse(kProbe, {200, "x"});
    OrbCommon* common = StartService();
    Advance(35);
    ASSERT_EQ(server.RequestCount(kProbe), 1);

    SetFlightMode(true);
    const double noticed =
        SecondsUntil([&] { return common->connectionResult == ConnectionResult::NetworkCardDisabled; }, 5);
    EXPECT_GT(noticed, 0);
    EXPECT_LE(noticed, kTickSlack);
    EXPECT_FALSE(common->IsInternetAvailability());
    EXPECT_TRUE(log().Contains("[SolCommon] ==> Handle Connection Result NetworkCardDisabled"));
    Advance(20);
    EXPECT_EQ(server.RequestCount(kProbe), 1) << "no request goes out while the device has no network";

    SetFlightMode(false);
    const double recovered = SecondsUntil([&] { return common->IsInternetAvailability(); }, 10);
    EXPECT_GT(recovered, 0);
    // The last test is more than 20 s old by now, so the next is already due when the network
    // returns.
    EXPECT_LE(recovered, 5);
    EXPECT_EQ(common->connectionResult, ConnectionResult::Working);
    // Working came back through a second request, not from the network state alone.
    EXPECT_EQ(server.RequestCount(kProbe), 2);
}

TEST_F(WatchdogTest, AnAnswerAskedBeforeFlightModeDoesNotOverwriteIt) {
    server.SetResponse(kProbe, {200, "x", 0.4});
    OrbCommon* common = StartService();
    Advance(29);
    // Plain steps: the slow answer must still be on its way when the network goes.
    while (common->lastTimeCheckInternetConnection == 0)
        Step();
    // A test time other than 0 shows that the request has gone out, while its answer is still
    // pending.
    SetFlightMode(true);
    RunFor(1.2);
    ASSERT_EQ(common->connectionResult, ConnectionResult::NetworkCardDisabled);

    // The 200 arrives now, and the frames give the watchdog the chance to handle it. Taken at face
    // value it would turn the verdict to Working.
    SettleHttp();
    Frames(3);
    EXPECT_EQ(server.RequestCount(kProbe), 1);
    EXPECT_EQ(common->connectionResult, ConnectionResult::NetworkCardDisabled);
}

TEST_F(WatchdogTest, WithReachabilityCheckOffTheInternetCountsAsAvailableAndNothingIsTested) {
    // A failing server and flight mode would each change the verdict if they were looked at.
    server.SetResponse(kProbe, {500, "x"});
    OrbCommon* common = StartService({{"EnableCheckNetworkReachability", false}});
    SetFlightMode(true);
    Advance(40);
    EXPECT_TRUE(common->IsInternetAvailability());
    SetFlightMode(false);
    Advance(40);
    EXPECT_TRUE(common->IsInternetAvailability());
    EXPECT_EQ(common->connectionResult, ConnectionResult::Working);
    EXPECT_EQ(server.RequestCount(kProbe), 0);
    EXPECT_FALSE(engine::GameObject::Find("ConnectionManager"));
}

// With the HTTP test off the watchdog follows the device's network state alone.
TEST_F(WatchdogTest, WithInternetCheckOffOnlyTheNetworkStateCounts) {
    server.SetResponse(kProbe, {500, "x"});
    OrbCommon* common = StartService({{"EnableCheckInternetConnection", false}});
    // Forty seconds pass the first 30 s interval, so a test would have been sent and the 500
    // counted if HTTP testing were on.
    Advance(40);
    EXPECT_TRUE(common->IsInternetAvailability());

    SetFlightMode(true);
    Advance(2);
    EXPECT_EQ(common->connectionResult, ConnectionResult::NetworkCardDisabled);
    EXPECT_FALSE(common->IsInternetAvailability());

    SetFlightMode(false);
    Advance(2);
    EXPECT_EQ(common->connectionResult, ConnectionResult::Working);
    Advance(60);
    EXPECT_EQ(server.RequestCount(kProbe), 0);
}

TEST_F(WatchdogTest, NothingRunsBeforeInitialize) {
    OrbCommon* common = OrbCommon::Instance();
    SetFlightMode(true);
    Advance(5);
    EXPECT_EQ(common->connectionResult, ConnectionResult::Working);
    EXPECT_TRUE(common->IsInternetAvailability());
}

TEST_F(WatchdogTest, ForcedCheckRunsAtOnceButKeepsTheInterval) {
    server.SetResponse(kProbe, {200, "x"});
    OrbCommon* common = StartService();
    SetFlightMode(true);
    common->ForceCheckInternetConnection();
    // Read with no frame in between: a missing network is settled inside the call.
    EXPECT_EQ(common->connectionResult, ConnectionResult::NetworkCardDisabled);
    // Six seconds outlast the 5 s interval used while the verdict is not Working, so the next
    // forced check may send.
    Advance(6);

    SetFlightMode(false);
    common->ForceCheckInternetConnection();
    // With a network the verdict depends on the HTTP answer, so it is not ready when the call
    // returns.
    UntilAnswered();
    EXPECT_EQ(server.RequestCount(kProbe), 1);
    EXPECT_EQ(common->connectionResult, ConnectionResult::Working);
    common->ForceCheckInternetConnection();
    Frame();
    EXPECT_EQ(server.RequestCount(kProbe), 1) << "a forced check inside the interval sends nothing";
}

}  // namespace
