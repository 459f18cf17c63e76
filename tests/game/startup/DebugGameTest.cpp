// The debug panel's level jump, with its number field.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/StringFormat.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/startup/DebugGame.h"
#include "game/startup/UserData.h"
#include "support/RuntimeFixture.h"
#include "toolkit/common/OrbCommonConst.h"

namespace game {
namespace {

// Types numbers into the debug panel's field and checks which level the jump plays. Jump fills the
// field, calls the panel's handler and steps one frame, after which the counters in UserData and
// the active scene must agree. Fifty empty scenes stand behind the level names, so real scene
// loads run without level content.
class DebugGameTest : public testsupport::RuntimeFixture {
protected:
    DebugGameTest() {
        // Fifty levels, replay from 40; each scene is an empty one made here.
        for (int i = 1; i <= 50; ++i) {
            const std::string name = "Level" + std::to_string(i);
            UserData::LevelConfig.push_back(name);
            engine::SceneManager::RegisterSceneBuilder(
                name, [] {}, i);
        }
        UserData::level_start_replay = 40;
        engine::GameObject* panel = engine::GameObject::CreateUI("InGameDebug");
        debug_ = panel->AddComponent<DebugGame>();
        field_ = engine::GameObject::CreateUI("LevelInput", panel->transform())
                     ->AddComponent<engine::InputField>();
        debug_->inputField = field_;
        // A jump loads another scene, which would destroy the panel; kept alive, debug_ and field_
        // stay valid for the next typed value.
        engine::Object::DontDestroyOnLoad(panel);
    }

    void Jump(const std::string& text) {
        field_->text = text;
        debug_->OnSelectLevel();
        Step();
    }

    DebugGame* debug_;
    engine::InputField* field_;
};

TEST_F(DebugGameTest, JumpSetsTheCountersAndLoadsThatLevelAtOnce) {
    const struct {
        const char* typed;
        int level;
    } cases[] = {{"51", 40}, {"60", 49}, {"61", 40}, {"7", 7}, {" 50 ", 50}};
    // Counts up to 50 play their own entry. Beyond that the entry is 40 + (count - 51) % 10, so 51
    // gives 40, 60 gives 49 and 61 is back at 40, while levelCount keeps the typed number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Jump(c.typed);
        EXPECT_EQ(UserData::levelCount, engine::TryParseInt(c.typed).value());
        EXPECT_EQ(UserData::level, c.level);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level" + std::to_string(c.level));
    }
}

TEST_F(DebugGameTest, AnythingButALevelCountChangesNothing) {
    UserData::level = 3;
    UserData::levelCount = 3;
    // The whole text must be an integer of at least 1: 12a and 4.5 are not integers, while 0 and
    // -4 are but lie too low.
    for (const char* typed : {"", "abc", "12a", "0", "-4", "4.5"}) {
        SCOPED_TRACE(typed);
        Jump(typed);
        EXPECT_EQ(UserData::level, 3);
        EXPECT_EQ(UserData::levelCount, 3);
        EXPECT_TRUE(log().Contains(std::string("Debug level jump: '") + typed + "' is not a level count"));
    }
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Untitled");
}

TEST_F(DebugGameTest, PanelHidesItselfWhenInGameDebugIsDisabled) {
    engine::GameObject* panel = debug_->gameObject();
    panel->SetActive(false);
    OrbToolKit::OrbCommonConst::DisableInGameDebug = true;
    panel->SetActive(true);
    EXPECT_FALSE(panel->activeSelf());
    // The flag is static, so it is put back for later tests, which also shows that the panel can
    // be enabled again.
    OrbToolKit::OrbCommonConst::DisableInGameDebug = false;
    panel->SetActive(true);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
}  // namespace game
