// The first press of the level's joystick starts play: the level start is tracked once, the home
// group hides and the back button shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelUiFixture.h"
#include "engine/ui/Joystick.h"
#include "game/cat/JoystickLevelStart.h"
#include "game/startup/UserData.h"
#include "toolkit/firebase/IAnalyticsBackend.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace cattest {
namespace {

class RecordedEvents : public OrbToolKit::IAnalyticsBackend {
public:
    struct Event {
        std::string name;
        OrbToolKit::ParamMap params;
    };
    std::vector<Event> events;
    void LogEvent(const std::string& name, const OrbToolKit::ParamMap& params) override {
        events.push_back({name, params});
    }
    void SetUserProperty(const std::string&, const std::string&) override {}

    std::vector<const Event*> Named(const std::string& name) const {
        std::vector<const Event*> found;
        for (const Event& e : events)
            if (e.name == name) found.push_back(&e);
        return found;
    }
};

std::string Text(const OrbToolKit::ParamMap& params, const std::string& name) {
    const OrbToolKit::ParamValue* value = params.Find(name);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : "<missing " + name + ">";
}

class JoystickLevelStartTest : public LevelUiFixture {
protected:
    void SetUp() override {
        game::UserData::levelCount = 7;
        OrbToolKit::OrbFirebase::Instance().Initialize();
        Run(2.1);  // the toolkit's start-up wait
        OrbToolKit::OrbAnalytics* analytics = OrbToolKit::OrbAnalytics::Instance();
        ASSERT_NE(analytics, nullptr);
        analytics->SetBackend(events);
        joystick->gameObject()->AddComponent<game::JoystickLevelStart>();
    }
    void Press() {
        Stick({1, 0});
        Step();
        Stick({0, 0});
        Step();
    }
    std::shared_ptr<RecordedEvents> events = std::make_shared<RecordedEvents>();
};

TEST_F(JoystickLevelStartTest, TheFirstPressTracksTheLevelStartAndSwapsTheHomeGroupForTheBackButton) {
    ASSERT_TRUE(home->activeSelf());
    Press();
    const auto starts = events->Named("level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(Text(starts[0]->params, "level_name"), "level_7");
    EXPECT_EQ(Text(starts[0]->params, "level_mode"), "normal");
    EXPECT_EQ(starts[0]->params.Find("resource_amount"), nullptr) << "the level has no resources";
    EXPECT_FALSE(home->activeSelf());
    EXPECT_TRUE(back->activeSelf());
}

TEST_F(JoystickLevelStartTest, LaterPressesOnlyMoveTheJoystick) {
    Press();
    back->SetActive(false);  // hidden again by a popup, say
    Press();
    Press();
    EXPECT_EQ(events->Named("level_start").size(), 1u);
    EXPECT_FALSE(back->activeSelf()) << "nothing of the level start runs again";
}

TEST_F(JoystickLevelStartTest, AHookThatIsSwitchedOffDoesNotListen) {
    joystick->GetComponent<game::JoystickLevelStart>()->SetEnabled(false);
    Press();
    EXPECT_TRUE(events->Named("level_start").empty());
    EXPECT_TRUE(home->activeSelf());
}

}  // namespace
}  // namespace cattest
