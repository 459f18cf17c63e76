// The offline popup in a whole run of the game in-process (the real start-up and Level1), with the
// device's network coming back and the internet watchdog testing a local server in place of the
// internet. The script: a stick press at 13 s (under the popup), the retry tap at 22 s, a stick
// press at 27 s.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/app/InputScriptPlayer.h"
#include "engine/app/RunReport.h"
#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "game/flows/FlowFixture.h"
#include "support/TestHttpServer.h"
#include "toolkit/common/OrbCommonConfig.h"

namespace {

using engine::NetworkReachability;

class PopupFlowTest : public flowtest::FlowFixture {
protected:
    // One frame, then a wait until the HTTP requests in flight have answered, so that simulated
    // time never outruns the local server.
    void FrameSettled() {
        Step();
        engine::HttpClient& http = engine::PlatformServices::Current().http();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (http.inFlightCount() > 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void RunSettledTo(double until) {
        while (Now() < until - 1e-9)
            FrameSettled();
    }
    static bool HomeShown() { return engine::RunReport::Get("popups.home") == true; }
    static bool PopupShown() { return engine::RunReport::Get("popups.internet") == true; }

    testsupport::TestHttpServer server;
};

TEST_F(PopupFlowTest, OfflinePopupBlocksLevelOneUntilTheConnectionIsBackAndRetried) {
    ASSERT_TRUE(server.Start());
    server.SetResponse("/", {200, "ok"});
    Launch("", {{"level_start_check_internet", "1"}}, /*offline=*/false);
    engine::Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    OrbToolKit::OrbCommonConfig::DomainsCheckInternet = {server.Url("/")};
    std::string error;
    auto script = engine::InputScript::Load(
        (std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "tests/game/popups/data/offline_retry_play.json")
            .string(),
        error);
    ASSERT_TRUE(script) << error;
    runtime().Get<engine::InputScriptPlayer>().Play(*script);

    // Level1 starts; half a second later the popup is up.
    RunSettledTo(12.0);
    ASSERT_TRUE(PopupShown()) << LogDump();

    // The stick press lands on the popup: play does not start.
    RunSettledTo(14.0);
    EXPECT_TRUE(HomeShown());
    EXPECT_TRUE(analytics->Events("level_start").empty());

    // The network comes back; the watchdog's test of the local server says the internet works.
    engine::Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    RunSettledTo(21.0);
    EXPECT_GE(server.RequestCount("/"), 1);
    EXPECT_TRUE(PopupShown()) << "waits for the player's retry";

    // The retry at 22 s: 4 s of spinner, then the popup goes and play goes on.
    RunSettledTo(25.9);
    EXPECT_TRUE(PopupShown());
    RunSettledTo(26.1);
    EXPECT_FALSE(PopupShown()) << LogDump();
    EXPECT_TRUE(HomeShown());
    RunSettledTo(28.5);
    EXPECT_FALSE(HomeShown()) << "the stick press at 27 s started the level";
    ASSERT_EQ(analytics->Events("level_start").size(), 1u);
    EXPECT_NEAR(analytics->Events("level_start")[0]->time, 27.0, 0.05);
}

}  // namespace
