// The first press of the level's joystick starts play: the level start is tracked once, the home
// group hides and the back button shows.

#include <gtest/gtest.h>

#include <memory>

#include "../level/RecordingAnalytics.h"
#include "LevelUiFixture.h"
#include "engine/ui/Joystick.h"
#include "game/cat/JoystickLevelStart.h"
#include "game/startup/UserData.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace cattest {
namespace {

class JoystickLevelStartTest : public LevelUiFixture {
protected:
    void SetUp() override {
        // The expected level name "level_7" comes from this count.
        game::UserData::levelCount = 7;
        OrbToolKit::OrbFirebase::Instance().Initialize();
        RunFor(2.1);  // the toolkit's start-up wait
        OrbToolKit::OrbAnalytics* analytics = OrbToolKit::OrbAnalytics::Instance();
        // A failed ASSERT leaves SetUp and gtest then skips the test body, so a missing analytics
        // object ends the test before the pointer is used.
        ASSERT_NE(analytics, nullptr);
        analytics->SetBackend(events);
        // Added last, once the recording backend is in place, so what the hook tracks lands in the
        // events the tests count.
        joystick->gameObject()->AddComponent<game::JoystickLevelStart>();
    }
    // A whole press: one frame with the stick pushed and one with it released. The release
    // matters, since without it a second call would only continue the first press.
    void Press() {
        Stick({1, 0});
        Step();
        Stick({0, 0});
        Step();
    }
    // Shared with the analytics object, so the test can still read the recorded events after
    // handing the backend over.
    std::shared_ptr<leveltest::RecordingAnalytics> events = std::make_shared<leveltest::RecordingAnalytics>();
};

TEST_F(JoystickLevelStartTest, TheFirstPressTracksTheLevelStartAndSwapsTheHomeGroupForTheBackButton) {
    ASSERT_TRUE(home->activeSelf());
    Press();
    ASSERT_EQ(events->Count("level_start"), 1);
    EXPECT_EQ(events->LastParam("level_start", "level_name"), "level_7");
    EXPECT_EQ(events->LastParam("level_start", "level_mode"), "normal");
    EXPECT_EQ(events->LastParam("level_start", "resource_amount"), "") << "the level has no resources";
    EXPECT_FALSE(home->activeSelf());
    EXPECT_TRUE(back->activeSelf());
}

TEST_F(JoystickLevelStartTest, LaterPressesOnlyMoveTheJoystick) {
    Press();
    // The first press showed the button. Hiding it makes a repeated level start visible, because
    // that would switch it on again.
    back->SetActive(false);  // hidden again by a popup, say
    Press();
    Press();
    EXPECT_EQ(events->Count("level_start"), 1);
    EXPECT_FALSE(back->activeSelf()) << "nothing of the level start runs again";
}

TEST_F(JoystickLevelStartTest, AHookThatIsSwitchedOffDoesNotListen) {
    // No frame has run since SetUp added the hook, so it is switched off before it could see a
    // press.
    joystick->GetComponent<game::JoystickLevelStart>()->SetEnabled(false);
    Press();
    EXPECT_EQ(events->Count("level_start"), 0);
    EXPECT_TRUE(home->activeSelf());
}

}  // namespace
}  // namespace cattest
