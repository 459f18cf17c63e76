/*
 * Exercises the HTTP client against a test server: results, redirects, time-outs, offline refusal
 * and shutdown. Get only starts a request; its callback travels through a MainThreadQueue and runs
 * when the test drains that queue, so a test has to keep draining until the result is there. A
 * client that is given a clock instead holds its answers until DeliverDue is called at the right
 * clock time. The last tests go through engine::Http and a Runtime, whose frames deliver the
 * results.
 */
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "support/RuntimeFixture.h"
#include "support/TestHttpServer.h"

namespace {

using engine::HttpClient;
using engine::HttpResult;
using engine::MainThreadQueue;
using testsupport::TestHttpServer;

// Members are destroyed in reverse order of declaration, so the client goes first, while the queue
// and the server it uses still exist. Keep that order when adding members.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() { EXPECT_TRUE(server.Start()); }

    // Drains the queue, as the main loop does each frame, until `done` or a generous bound of real
    // time (a bound on a hang, not a speed check).
    template <class Predicate>
    bool DrainUntil(Predicate done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the first drain, so one that already holds returns true
        // without running another callback.
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            queue->Drain();
        }
        return true;
    }

    // Turns the callback into a return value by draining until it has run. If no result comes, the
    // check fails and a default HttpResult is returned, so the calling test can go on to its own
    // checks.
    HttpResult Fetch(const std::string& url, double timeoutSeconds = 5.0) {
        std::optional<HttpResult> result;
        client->Get(url, timeoutSeconds, [&](const HttpResult& r) { result = r; });
        EXPECT_FALSE(result.has_value()) << "the callback must not run inside Get";
        EXPECT_TRUE(DrainUntil([&] { return result.has_value(); })) << "no result for " << url;
        return result.value_or(HttpResult{});
    }

    TestHttpServer server;
    std::shared_ptr<MainThreadQueue> queue = std::make_shared<MainThreadQueue>();
    std::unique_ptr<HttpClient> client = std::make_unique<HttpClient>(queue);
};

TEST_F(HttpClientTest, SuccessDeliversBodyAndStatusOnTheMainThread) {
    server.SetResponse("/generate_204", {204, ""});
    server.SetResponse("/config", {200, R"({"level_config":["Level1"]})"});
    const auto mainThread = std::this_thread::get_id();
    std::thread::id callbackThread;
    std::optional<HttpResult> result;
    // The server answers and counts by path alone: /config?x=1 gets the response set for /config
    // and adds to its count.
    client->Get(server.Url("/config?x=1"), 5.0, [&](const HttpResult& r) {
        callbackThread = std::this_thread::get_id();
        result = r;
    });
    ASSERT_TRUE(DrainUntil([&] { return result.has_value(); }));
    EXPECT_EQ(callbackThread, mainThread);
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(result->statusCode, 200);
    EXPECT_EQ(result->body, R"({"level_config":["Level1"]})");
    EXPECT_EQ(result->error, "");
    EXPECT_EQ(server.RequestCount("/config"), 1);

    // A 204 answer has no body and still counts as success.
    const HttpResult empty = Fetch(server.Url("/generate_204"));
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.statusCode, 204);
}

TEST_F(HttpClientTest, FailuresAreNotOkAndSayWhy) {
    server.SetResponse("/missing", {404, "no such page"});
    server.SetResponse("/broken", {500, "oops"});
    // After status and body come the seconds the server waits before answering and a list of extra
    // headers. This Location points back at its own path, so following it can never end.
    server.SetResponse("/loop", {302, "", 0, {{"Location", "/loop"}}});
    server.SetResponse("/to-file", {302, "", 0, {{"Location", "file:///etc/passwd"}}});
    struct Case {
        std::string url;
        // The status of the last answer received: a redirect that cannot be followed leaves 302,
        // and a request that fails before any answer leaves 0.
        long status;
        std::string errorStart;
    };
    const Case cases[] = {
        {server.Url("/missing"), 404, "HTTP 404"},
        {server.Url("/broken"), 500, "HTTP 500"},
        {testsupport::ClosedLoopbackUrl(), 0, "could not connect"},
        {server.Url("/loop"), 302, "too many redirects"},
        // A redirect may not lead out of the web.
        {server.Url("/to-file"), 302, "unsupported protocol"},
        {"ftp://127.0.0.1/file", 0, "not an http or https address"},
        {"file:///etc/passwd", 0, "not an http or https address"},
        {"", 0, "not an http or https address"},
        {"http://", 0, "not an http or https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const HttpResult result = Fetch(c.url);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.statusCode, c.status);
        // rfind from position 0 is a "starts with" test. Only the beginning is compared, so the
        // rest of the message may carry details that vary.
        EXPECT_EQ(result.error.rfind(c.errorStart, 0), 0u) << result.error;
    }
    // A failed status still delivers the page that came with it.
    EXPECT_EQ(Fetch(server.Url("/missing")).body, "no such page");
}

TEST_F(HttpClientTest, RedirectsAreFollowed) {
    server.SetResponse("/old", {301, "", 0, {{"Location", "/new"}}});
    server.SetResponse("/new", {200, "moved here"});
    const HttpResult result = Fetch(server.Url("/old"));
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, "moved here");
    EXPECT_EQ(server.RequestCount("/new"), 1);
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut) {
    // The answer would come after 60 s, far beyond the 0.5 s allowed below, so the client has to
    // give up on its own.
    server.SetResponse("/hang", {200, "too late", 60.0});
    const HttpResult result = Fetch(server.Url("/hang"), 0.5);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.rfind("timed out", 0), 0u) << result.error;
    EXPECT_EQ(result.body, "");
}

TEST_F(HttpClientTest, SlowRequestDoesNotHoldUpAFastOne) {
    server.SetResponse("/slow", {200, "slow", 3.0});
    server.SetResponse("/fast", {200, "fast"});
    std::vector<std::string> order;
    client->Get(server.Url("/slow"), 10.0, [&](const HttpResult& r) { order.push_back(r.body); });
    // Waiting until the server has the slow request makes certain that the fast one is sent
    // second; only then does its arriving first prove that the two run side by side.
    ASSERT_TRUE(DrainUntil([&] { return server.RequestCount("/slow") == 1; }));
    client->Get(server.Url("/fast"), 10.0, [&](const HttpResult& r) { order.push_back(r.body); });
    ASSERT_TRUE(DrainUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsTransfersInFlight) {
    server.SetResponse("/hang", {200, "never", 60.0});
    std::optional<HttpResult> result;
    client->Get(server.Url("/hang"), 60.0, [&](const HttpResult& r) { result = r; });
    // The request must have reached the server, or the client might be destroyed before there is a
    // transfer to abort.
    ASSERT_TRUE(DrainUntil([&] { return server.RequestCount("/hang") == 1; }));
    EXPECT_EQ(client->inFlightCount(), 1);
    client.reset();  // must not wait out the 60 s
    // The fixture still holds the queue after the client is gone, so the aborted result can be
    // delivered by this drain.
    queue->Drain();
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->error.rfind("aborted", 0), 0u) << result->error;
}

TEST_F(HttpClientTest, OfflineFailsAtOnceWithoutTouchingTheNetwork) {
    bool offline = true;
    // The client asks this function whether it is offline. The flag is captured by reference, so
    // changing it below affects the next request without building a new client.
    client = std::make_unique<HttpClient>(queue, [&] { return offline; });
    server.SetResponse("/ping", {200, "pong"});
    // Even a refusal has to come through the queue: Fetch checks that the callback does not run
    // inside Get.
    const HttpResult refused = Fetch(server.Url("/ping"));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "offline");
    EXPECT_EQ(server.RequestCount("/ping"), 0);
    offline = false;
    EXPECT_TRUE(Fetch(server.Url("/ping")).ok);
}

// A client timed by a clock (a headless run's): every answer is applied at its moment of that
// clock, however soon or late it really came.
class ScheduledHttpTest : public ::testing::Test {
protected:
    ScheduledHttpTest() { EXPECT_TRUE(server.Start()); }
    // The clock reads the now member, so time passes for the client only when a test assigns to
    // it. With a latency of 0.1, an answer to a request sent at 0 is due at 0.1, however long the
    // server really took.
    std::unique_ptr<HttpClient> MakeClient(engine::HttpClientOptions::Transport transport) {
        engine::HttpClientOptions options;
        options.transport = transport;
        options.clock = [this] { return now; };
        options.latencySeconds = 0.1;
        return std::make_unique<HttpClient>(queue, nullptr, options);
    }
    // Lets the real clock run, so that what the server has answered by then has arrived.
    static void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

    TestHttpServer server;
    std::shared_ptr<MainThreadQueue> queue = std::make_shared<MainThreadQueue>();
    double now = 0;
    std::vector<std::string> applied;  // "<body or error>@<clock>"
    // Notes what arrived together with the clock at that moment. std::to_string writes six
    // decimals, so a clock of 0.1 appears as "@0.100000".
    engine::HttpClient::Callback Record() {
        return [this](const HttpResult& r) {
            applied.push_back((r.ok ? r.body : r.error) + "@" + std::to_string(now));
        };
    }
};

TEST_F(ScheduledHttpTest, AnswersAreAppliedAtTheirMomentInTheOrderSent) {
    server.SetResponse("/slow", {200, "slow", 0.3});
    server.SetResponse("/fast", {200, "fast"});
    auto client = MakeClient(engine::HttpClientOptions::Transport::Network);
    // Both requests are sent at clock 0 and fall due at 0.1. The slow answer needs 0.3 s of real
    // time, so DeliverDue has to block for it at 0.1 and then apply slow before fast, although
    // fast was ready first.
    client->Get(server.Url("/slow"), 5.0, Record());
    client->Get(server.Url("/fast"), 5.0, Record());
    Wait(0.05);
    now = 0.05;
    client->DeliverDue();
    EXPECT_TRUE(applied.empty()) << "the fast answer has come, but its moment has not";
    now = 0.1;
    client->DeliverDue();  // waits for the slow one
    EXPECT_EQ(applied, (std::vector<std::string>{"slow@0.100000", "fast@0.100000"}));
}

TEST_F(ScheduledHttpTest, ATimeOutIsAppliedWhenItsTimeOutHasPassedOnTheClock) {
    server.SetResponse("/hang", {200, "never", 60.0});
    auto client = MakeClient(engine::HttpClientOptions::Transport::Network);
    // Sent at clock 0 with 0.3 s allowed, so the time-out belongs at 0.3. The usual latency of 0.1
    // must not bring it forward, which the two steps at 0.1 and 0.2 check.
    client->Get(server.Url("/hang"), 0.3, Record());
    for (const double t : {0.1, 0.2}) {
        now = t;
        client->DeliverDue();
        EXPECT_TRUE(applied.empty()) << t;
    }
    now = 0.3;
    client->DeliverDue();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].rfind("timed out", 0), 0u) << applied[0];
    EXPECT_NE(applied[0].find("@0.300000"), std::string::npos) << applied[0];
}

TEST_F(ScheduledHttpTest, TheStandInAnswersEveryWebAddressWithoutTheNetwork) {
    server.SetResponse("/ping", {200, "pong"});
    auto client = MakeClient(engine::HttpClientOptions::Transport::StandIn);
    client->Get(server.Url("/ping"), 5.0, Record());
    client->Get("http://no-such-host.invalid/generate_204", 5.0, Record());
    client->Get("file:///etc/passwd", 5.0, Record());
    now = 0.02;
    client->DeliverDue();
    // The refused address was sent last yet comes first, because no latency is applied to it. The
    // two web addresses are not due until 0.1.
    EXPECT_EQ(applied,
              std::vector<std::string>{"not an http or https address: \"file:///etc/passwd\"@0.020000"})
        << "a refusal comes at once";
    now = 0.1;
    client->DeliverDue();
    EXPECT_EQ(applied.size(), 3u);
    EXPECT_EQ(applied[1], "@0.100000");
    EXPECT_EQ(applied[2], "@0.100000");
    EXPECT_EQ(server.RequestCount("/ping"), 0) << "the stand-in never leaves the machine";
}

class HttpFacadeTest : public testsupport::RuntimeFixture {};

TEST_F(HttpFacadeTest, ResultArrivesInALaterFrameAndFlightModeCutsRequestsOff) {
    TestHttpServer server;
    ASSERT_TRUE(server.Start());
    server.SetResponse("/ping", {200, "pong"});
    std::optional<HttpResult> result;
    engine::Http::Get(server.Url("/ping"), 5.0, [&](const HttpResult& r) { result = r; });
    ASSERT_TRUE(runtime().RunUntil([&] { return result.has_value(); }, 1e6));
    EXPECT_EQ(result->body, "pong");

    // This override also cuts off requests, not only the reported state: the next Get ends with
    // "offline" and the server's count stays at 1.
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    result.reset();
    engine::Http::Get(server.Url("/ping"), 5.0, [&](const HttpResult& r) { result = r; });
    Step();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->error, "offline");
    EXPECT_EQ(server.RequestCount("/ping"), 1);
}

TEST(HttpShutdownTest, EndingTheRuntimeAbortsRequestsAndDropsTheirCallbacks) {
    TestHttpServer server;
    ASSERT_TRUE(server.Start());
    server.SetResponse("/hang", {200, "never", 60.0});
    // Declared outside the block so that it outlives the Runtime; a callback made during shutdown
    // would still have somewhere valid to write and would be noticed.
    bool called = false;
    {
        engine::Runtime runtime;
        engine::Http::Get(server.Url("/hang"), 60.0, [&](const HttpResult&) { called = true; });
        // Waits on the real clock only: a frame at the answer's moment would wait for it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (server.RequestCount("/hang") == 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(server.RequestCount("/hang"), 1);
    }  // must not wait out the 60 s, nor call back into a Runtime that is gone
    EXPECT_FALSE(called);
}

TEST(OfflineRunTest, OfflineRunIsNeverReachableAndItsRequestsFail) {
    engine::RuntimeOptions options;
    options.offline = true;
    engine::Runtime runtime(options);
    // An override cannot bring the network back in a run started offline.
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(engine::Application::internetReachability(), engine::NetworkReachability::NotReachable);
    std::optional<HttpResult> result;
    engine::Http::Get("http://127.0.0.1:9/", 5.0, [&](const HttpResult& r) { result = r; });
    // A single frame is enough, since the refusal waits for no transfer, only for a frame in which
    // its callback can run.
    runtime.Step(0.1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->error, "offline");
}

}  // namespace
