// The offline popup: when it shows (loading done, offline, level threshold), the retry with its
// 4 s spinner, recovery once the watchdog has the connection back, and play blocked in a level.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "PopupFixture.h"
#include "engine/app/RunReport.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/level/ManagerUI.h"
#include "game/popups/PopupInternet.h"
#include "game/startup/MainController.h"
#include "game/startup/UserData.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConfig.h"

namespace {

using engine::NetworkReachability;
using game::PopupInternet;
using game::UserData;

engine::RuntimeOptions Online() {
    engine::RuntimeOptions options;
    options.offline = false;
    return options;
}

// The device's network is switched by the test; the watchdog makes no HTTP tests, so its verdict
// follows the network within a second.
class PopupInternetTest : public popuptest::PopupFixture {
protected:
    PopupInternetTest() : PopupFixture(Online()) {
        SetDeviceOnline(true);
        OrbToolKit::OrbCommonConfig::EnableInternetConnection = false;
    }

    void SetUp() override {
        engine::GameObject* root = Place("PopupInternet");
        ASSERT_TRUE(root);
        popup = root->GetComponent<PopupInternet>();
    }

    static void SetDeviceOnline(bool online) {
        engine::Application::SetReachabilityOverride(
            online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable);
    }
    static bool WatchdogSaysOnline() { return OrbToolKit::OrbCommon::Instance()->IsInternetAvailability(); }
    // Switches the device's network and waits for the watchdog's verdict.
    void GoOnline(bool online) {
        SetDeviceOnline(online);
        Advance(1.5);
        ASSERT_EQ(WatchdogSaysOnline(), online);
    }

    bool MessageShown() const { return popup->contentPopup->activeSelf(); }
    bool SpinnerShown() const { return popup->contentLoading->activeSelf(); }

    PopupInternet* popup = nullptr;
};

TEST_F(PopupInternetTest, ShowsOnlyOfflineAfterLoadingFromTheThresholdLevelOn) {
    struct Case {
        int level;
        int threshold;
        bool loadingDone;
        bool offline;
        bool shows;
    };
    const Case cases[] = {
        {3, 3, true, true, true}, {7, 3, true, true, true},   {2, 3, true, true, false},
        {1, 1, true, true, true}, {5, 3, false, true, false}, {5, 3, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", threshold " << c.threshold
                                          << ", loading done " << c.loadingDone << ", offline " << c.offline);
        UserData::level = c.level;
        UserData::level_start_check_internet = c.threshold;
        mainController->isLoadingDone = c.loadingDone;
        GoOnline(!c.offline);
        EXPECT_EQ(popup->isCheckingInternet, c.shows);
        EXPECT_EQ(MessageShown(), c.shows);
        EXPECT_FALSE(SpinnerShown());

        // Reset for the next case.
        GoOnline(true);
        popup->isCheckingInternet = false;
        popup->contentPopup->SetActive(false);
    }
}

TEST_F(PopupInternetTest, RetryWaitsFourSecondsAndHidesOnlyOnceTheConnectionIsBack) {
    UserData::level = 3;
    mainController->isLoadingDone = true;
    GoOnline(false);
    ASSERT_TRUE(MessageShown());
    EXPECT_TRUE(
        log().Contains("PopupInternet: no internet connection at level 3, play waits until it is back"));

    // Still offline: the spinner for 4 s, then the message again.
    TapOn(popup->btnOk->gameObject());
    EXPECT_FALSE(MessageShown());
    EXPECT_TRUE(SpinnerShown());
    EXPECT_TRUE(popup->isChecking);
    Advance(3.9);
    EXPECT_TRUE(SpinnerShown());
    Advance(0.1);
    EXPECT_TRUE(MessageShown());
    EXPECT_FALSE(SpinnerShown());
    EXPECT_FALSE(popup->isChecking);
    EXPECT_TRUE(popup->isCheckingInternet);

    // The connection comes back: the popup stays until the player retries.
    GoOnline(true);
    EXPECT_TRUE(MessageShown());
    TapOn(popup->btnOk->gameObject());
    Advance(4.0);
    EXPECT_FALSE(MessageShown());
    EXPECT_FALSE(SpinnerShown());
    EXPECT_FALSE(popup->isCheckingInternet);
    EXPECT_TRUE(log().Contains("PopupInternet: the internet connection is back, play goes on"));
    EXPECT_EQ(engine::RunReport::Get("popups.internet"), false);

    // Offline again later: it shows again.
    GoOnline(false);
    EXPECT_TRUE(MessageShown());
}

TEST_F(PopupInternetTest, NothingShowsAgainWhileARetryWaits) {
    UserData::level = 3;
    mainController->isLoadingDone = true;
    GoOnline(false);
    TapOn(popup->btnOk->gameObject());
    TapOn(popup->btnOk->gameObject());  // the second tap lands on the spinner screen
    GoOnline(true);
    SetDeviceOnline(false);
    Advance(1.5);
    EXPECT_FALSE(MessageShown()) << "the retry's spinner is up";
    EXPECT_TRUE(SpinnerShown());
    Advance(1.0);
    EXPECT_TRUE(MessageShown()) << "offline when the 4 s were up";
}

// In a level: the popup is part of the level UI, covers the joystick and switches it off.
class PopupInternetLevelTest : public leveltest::LevelFixture {};

TEST_F(PopupInternetLevelTest, BlocksPlayFromTheThresholdLevel) {
    OrbToolKit::OrbCommonConfig::EnableNetworkReachable = true;  // the watchdog sees the missing network
    UserData::level_start_check_internet = 1;
    LoadLevel(kLevel1);
    RunFor(1.5);  // loading done 0.5 s after the first level start; the watchdog says offline
    auto* popup = engine::FindObjectsOfType<PopupInternet>().front();
    ASSERT_TRUE(popup->isCheckingInternet);
    engine::Joystick* stick = ui().joystick.Get();
    EXPECT_FALSE(stick->enabled()) << "no keyboard or finger moves the cat under the popup";

    // A finger on the screen hits the popup, not the joystick: play does not start.
    runtime().Get<engine::InputSystem>().PointerDown(0, {540, 600});
    Step();
    runtime().Get<engine::InputSystem>().PointerUp(0, {540, 600});
    Step();
    EXPECT_TRUE(Shown(ui().goHomeUI)) << "the level has not started";

    // The next level's joystick is switched off as well.
    LoadLevel(kLevel2);
    Step();
    EXPECT_FALSE(ui().joystick->enabled());
}

}  // namespace
