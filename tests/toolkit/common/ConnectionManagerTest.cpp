/*
 * Checks how ConnectionManager turns the answers of several addresses into one report, using a
 * local test server in place of the internet. A test puts its addresses into the shared
 * OrbCommonConfig list and starts a check, whose callback appends to `reports`; frames then run
 * until the answers have been handled. Because `reports` keeps everything that arrives, a second
 * report for one check shows up as an extra entry. The other cases cover a device without network,
 * an empty list, overlapping checks and a manager that dies with its scene.
 */
#include "toolkit/common/ConnectionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonTestSupport.h"
#include "toolkit/common/OrbCommonConfig.h"

namespace {

using OrbToolKit::ConnectionManager;
using OrbToolKit::ConnectionResult;
using OrbToolKit::OrbCommonConfig;

class ConnectionManagerTest : public commontest::CommonServicesTest {
protected:
    // Sets up one path per kind of answer; "/slow" replies after a delay of 1 s. "/missing", used
    // below, is left unregistered on purpose.
    ConnectionManagerTest() {
        server.SetResponse("/alive", {200, "ok"});
        server.SetResponse("/no-content", {204, ""});
        server.SetResponse("/error", {500, "down"});
        server.SetResponse("/slow", {200, "late", 1.0});
    }

    // Starts a check of `addresses` and records every report.
    void Check(std::vector<std::string> addresses) {
        // The manager takes its addresses from this shared list, so it must be filled before
        // CheckConnection is called.
        OrbCommonConfig::DomainsCheckInternet = std::move(addresses);
        ConnectionManager::Instance()->CheckConnection([this](ConnectionResult r) { reports.push_back(r); });
    }

    // Frames (waiting for the server each time) until a report arrives or `seconds` pass.
    void RunUntilReported(double seconds = 5) {
        for (double t = 0; reports.empty() && t < seconds; t += 1.0 / 60)
            Frame();
    }

    std::vector<ConnectionResult> reports;
};

TEST_F(ConnectionManagerTest, OneAnsweringAddressIsEnoughAndOnlyAllFailingReportsNoInternet) {
    const std::string closed = testsupport::ClosedLoopbackUrl();
    struct Case {
        const char* name;
        std::vector<std::string> addresses;
        ConnectionResult expected;
    };
    // One success is enough wherever it stands in the list, and 204 with an empty body counts as
    // one. A refused connection, a 500, a missing page and a non-web address count as failures.
    const Case cases[] = {
        {"dead then alive", {closed, server.Url("/alive")}, ConnectionResult::Working},
        {"alive then dead", {server.Url("/alive"), server.Url("/error")}, ConnectionResult::Working},
        {"no content is an answer", {server.Url("/no-content")}, ConnectionResult::Working},
        {"both dead", {closed, server.Url("/error")}, ConnectionResult::CannotReachInternet},
        {"missing page", {server.Url("/missing")}, ConnectionResult::CannotReachInternet},
        {"not a web address", {"ftp://127.0.0.1/"}, ConnectionResult::CannotReachInternet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        Check(c.addresses);
        RunUntilReported();
        Advance(0.2);  // any second report would arrive by now
        EXPECT_EQ(reports, std::vector<ConnectionResult>{c.expected});
        // The counter must be back at 0 after each check, because the same manager serves the next
        // case.
        EXPECT_EQ(ConnectionManager::Instance()->availableServers, 0);
    }
}

TEST_F(ConnectionManagerTest, FailuresAreLoggedWithTheAddressAndTheReason) {
    Check({server.Url("/error")});
    RunUntilReported();
    EXPECT_TRUE(log().Contains("Internet test of " + server.Url("/error") + " failed: HTTP 500"));
}

TEST_F(ConnectionManagerTest, WorkingIsReportedWithoutWaitingForSlowAddresses) {
    Check({server.Url("/slow"), server.Url("/alive")});
    // Plain frames: waiting for every request would wait for the slow one too.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The server answers in real time while Step advances simulated time, so the loop sleeps
    // between frames and limits itself by the real clock.
    while (reports.empty() && std::chrono::steady_clock::now() < giveUp) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(reports, std::vector<ConnectionResult>{ConnectionResult::Working});
    // Waits for the slow answer to come in, then gives it three frames in which a wrong second
    // report could appear.
    SettleHttp();
    Frames(3);
    EXPECT_EQ(reports.size(), 1u) << "the slow answer belongs to a stopped test";
}

TEST_F(ConnectionManagerTest, WithoutNetworkReportsAtOnceWithoutRequests) {
    SetFlightMode(true);
    Check({server.Url("/alive")});
    // No frame has run, so the report must come from within CheckConnection. The second that
    // follows shows that neither a request nor another report comes later.
    EXPECT_EQ(reports, std::vector<ConnectionResult>{ConnectionResult::NetworkCardDisabled});
    Advance(1);
    EXPECT_EQ(server.RequestCount("/alive"), 0);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ConnectionManagerTest, EmptyAddressListReportsNoInternetWithAWarning) {
    Check({});
    // An empty list is also reported within the call, since there is no answer to wait for.
    EXPECT_EQ(reports, std::vector<ConnectionResult>{ConnectionResult::CannotReachInternet});
    EXPECT_TRUE(log().Contains("DomainsCheckInternet is empty"));
}

TEST_F(ConnectionManagerTest, OverlappingChecksEachReportTheirOwnResult) {
    std::vector<ConnectionResult> first;
    // The two checks have different outcomes, so mixed-up results would show. Check() replaces the
    // shared list while the first check is still waiting, and the first must go on with the
    // addresses it started with.
    OrbCommonConfig::DomainsCheckInternet = {server.Url("/slow"), server.Url("/error")};
    ConnectionManager::Instance()->CheckConnection([&](ConnectionResult r) { first.push_back(r); });
    Check({server.Url("/error")});
    UntilAnswered();
    EXPECT_EQ(first, std::vector<ConnectionResult>{ConnectionResult::Working});
    EXPECT_EQ(reports, std::vector<ConnectionResult>{ConnectionResult::CannotReachInternet});
}

TEST_F(ConnectionManagerTest, ManagerLivesInTheSceneAndAnswersForADeadOneAreDropped) {
    ConnectionManager* manager = ConnectionManager::Instance();
    EXPECT_EQ(manager->gameObject()->name(), "ConnectionManager");
    EXPECT_EQ(ConnectionManager::Instance(), manager);
    Check({server.Url("/slow")});

    // The new scene takes the place of the one that holds the manager, so the manager dies while
    // its request is still open. The late answer must not reach the callback.
    engine::SceneManager::CreateScene("Level2");
    Frames(1);
    EXPECT_FALSE(ConnectionManager::instance);
    SettleHttp();
    Frames(3);
    EXPECT_TRUE(reports.empty());

    // Instance() must build a new manager once the old one is dead, and that one must work
    // normally.
    ConnectionManager* next = ConnectionManager::Instance();
    ASSERT_NE(next, nullptr);
    Check({server.Url("/alive")});
    RunUntilReported();
    EXPECT_EQ(reports, std::vector<ConnectionResult>{ConnectionResult::Working});
}

}  // namespace
