// The vibration facade over the desktop's stand-in vibrator: the switch gates the peek (the one the
// game uses), the other forms vibrate as asked, and each reaches the stand-in's log.
#include <gtest/gtest.h>

#include "engine/platform/DesktopAndroidDevice.h"
#include "engine/platform/PlatformServices.h"
#include "game/settings/Vibration.h"
#include "game/startup/UserData.h"
#include "support/RuntimeFixture.h"

namespace settingstest {
namespace {

using game::Vibration;

class VibrationTest : public testsupport::RuntimeFixture {
protected:
    engine::DesktopAndroidDevice& device() { return engine::PlatformServices::Current().android(); }
};

TEST_F(VibrationTest, PeekVibrates80MillisecondsOnlyWhileTheSwitchIsOn) {
    Vibration::VibratePeek();
    EXPECT_EQ(device().vibrationCount(), 1);
    EXPECT_EQ(device().lastVibrationMilliseconds(), 80);
    EXPECT_TRUE(log().Contains("[Vibration] 80 ms"));

    // The player's switch: the saved setting copies into the facade.
    game::UserData::vibrateOn = false;
    runtime().log().ClearCaptured();
    Vibration::VibratePeek();
    EXPECT_EQ(device().vibrationCount(), 1);
    EXPECT_FALSE(log().Contains("[Vibration]"));

    game::UserData::vibrateOn = true;
    Vibration::VibratePeek();
    EXPECT_EQ(device().vibrationCount(), 2);
}

TEST_F(VibrationTest, EachFormReachesTheVibrator) {
    struct Case {
        const char* what;
        void (*vibrate)();
        const char* line;
        long vibrating;  // milliseconds of vibration passed on
    };
    const Case cases[] = {
        {"pop", [] { Vibration::VibratePop(); }, "[Vibration] 15 ms", 15},
        {"nope", [] { Vibration::VibrateNope(); }, "[Vibration] pattern 0, 5, 5, 5 ms, repeat -1", 10},
        {"milliseconds", [] { Vibration::Vibrate(250); }, "[Vibration] 250 ms", 250},
        {"pattern",
         [] {
             Vibration::Vibrate({100, 200, 50, 300}, 2);
         },
         "[Vibration] pattern 100, 200, 50, 300 ms, repeat 2", 500},
        {"handheld", [] { Vibration::Vibrate(); }, "[Vibration] 400 ms", 400},
    };
    // These do not ask the switch: a caller that uses them wants the vibration.
    Vibration::vibrateOn = false;
    for (const Case& c : cases) {
        std::vector<long> rumbles;
        device().SetVibrationHandler([&](long ms) { rumbles.push_back(ms); });
        const int before = device().vibrationCount();
        c.vibrate();
        EXPECT_EQ(device().vibrationCount(), before + 1) << c.what;
        EXPECT_TRUE(log().Contains(c.line)) << c.what;
        EXPECT_EQ(rumbles, std::vector<long>{c.vibrating}) << c.what;
    }
}

TEST_F(VibrationTest, CancelAndHasVibratorAskTheDevice) {
    Vibration::Cancel();
    EXPECT_EQ(device().cancelCount(), 1);
    EXPECT_TRUE(log().Contains("[Vibration] cancel"));

    EXPECT_TRUE(Vibration::HasVibrator());
    device().SetHasVibrator(false);
    EXPECT_FALSE(Vibration::HasVibrator());
}

TEST(VibrationSwitchTest, StartsOnInEveryRuntime) {
    {
        engine::Runtime first;
        Vibration::vibrateOn = false;
    }
    engine::Runtime second;
    EXPECT_TRUE(Vibration::vibrateOn);
}

}  // namespace
}  // namespace settingstest
