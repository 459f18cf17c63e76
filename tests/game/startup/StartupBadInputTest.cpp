// Start-up with configuration that cannot work as given: each case says what is wrong in the log,
// never crashes, and either goes on with a sound value or stops before loading anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "game/startup/LoadingScreenController.h"
#include "game/startup/UserData.h"

namespace game {
namespace {

using startuptest::StartupFixture;

class StartupBadInputTest : public StartupFixture {
protected:
    // Loads the loading scene and runs long enough for the first level to have activated.
    void RunStartUp() {
        // On the default timing the first level activates about 11 s in: 2 s to the bootstrap, 1 s
        // to the copying of the values and 8 s to the level. 12 s leaves a margin; a longer chain
        // needs a longer run here.
        StartLoadingScene();
        RunFor(12);
    }
    // The instance reference can be empty once a level has replaced the loading scene; the
    // placeholder text then makes the comparison fail readably instead of dereferencing null.
    std::string Label() {
        LoadingScreenController* screen = LoadingScreenController::instance.Get();
        return screen ? screen->loadingText->text : "<no loading screen>";
    }
    // Start-up stopped on the loading screen: no level was loaded or asked for.
    void ExpectStoppedOnLoadingScreen() {
        EXPECT_EQ(ActiveScene(), "Loading");
        EXPECT_EQ(Label(), "Loading...");
        EXPECT_FALSE(log().Contains("couldn't be loaded")) << Lines();
        // The single scene line is the activation of the loading scene itself, so a second one
        // would mean that a level was activated.
        EXPECT_EQ(log().Count("[Scene]"), 1) << Lines();
    }
};

TEST_F(StartupBadInputTest, MalformedLevelConfigIsReportedAndTheListKeepsItsValue) {
    Set("level_config", "Level2,Level3");
    // Start and the scene load are separate here because a new Runtime begins with an empty level
    // list. The list must be filled after Start, and StartLoadingScene would make another Runtime
    // and lose it.
    Start();
    UserData::LevelConfig = {"Level2"};  // what an earlier parse left
    ASSERT_TRUE(engine::SceneManager::LoadScene("Loading"));
    RunFor(12);
    EXPECT_TRUE(log().Contains("level_config 'Level2,Level3' is not a level list: not valid JSON"))
        << Lines();
    EXPECT_EQ(UserData::LevelConfig, std::vector<std::string>{"Level2"});
    // The level counter is still 1, and entry 1 of the kept list is Level2.
    EXPECT_EQ(ActiveScene(), "Level2");
}

// This text is valid JSON, but its second entry is a number. One bad entry rejects the whole list,
// so the good "Level1" is not used either and the second error follows from the first.
TEST_F(StartupBadInputTest, MalformedLevelConfigOnAFreshStartStopsWithBothErrors) {
    Set("level_config", R"(["Level1", 3])");
    RunStartUp();
    EXPECT_TRUE(log().Contains("entry 2 (3) is not a scene name")) << Lines();
    EXPECT_TRUE(log().Contains("No level to load: the level list is empty")) << Lines();
    ExpectStoppedOnLoadingScreen();
}

TEST_F(StartupBadInputTest, EmptyLevelListStopsBeforeAnySceneLoad) {
    Set("level_config", "[]");
    RunStartUp();
    EXPECT_TRUE(
        log().Contains("No level to load: the level list is empty. Give \"level_config\" a JSON array"))
        << Lines();
    ExpectStoppedOnLoadingScreen();
}

// The list itself is sound and the failure comes only when the scene is asked for.
// ExpectStoppedOnLoadingScreen is not used because it also requires that no load was attempted.
TEST_F(StartupBadInputTest, LevelSceneThatCannotLoadStopsStartUpAndNamesIt) {
    Set("level_config", R"(["Nowhere"])");
    RunStartUp();
    EXPECT_TRUE(log().Contains("The level scene 'Nowhere' (level 1 of level_config) could not be loaded"))
        << Lines();
    EXPECT_EQ(ActiveScene(), "Loading");
    EXPECT_EQ(Label(), "Loading...");
}

// Values outside 1..3 move to the nearer end: 99 becomes 3, while 0 and -4 become 1. The value 3
// is in range and stays stored, yet still earns a warning; 2 is the quiet case.
TEST_F(StartupBadInputTest, ReplayStartOutsideTheListIsClampedWithAWarning) {
    const struct {
        const char* replay;
        int stored;
        const char* warning;
    } cases[] = {
        {"99", 3, "level_start_replay 99 is outside 1..3 (the level list has 3 levels); using 3"},
        {"0", 1, "level_start_replay 0 is outside 1..3 (the level list has 3 levels); using 1"},
        {"-4", 1, "level_start_replay -4 is outside 1..3"},
        {"3", 3,
         "level_start_replay 3 replays only the last level; the debug level jump uses 2 as its replay start"},
        {"2", 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replay);
        // Replaces the settings as a whole. Set would append, leaving the values of earlier cases
        // in the list.
        options().settings = {{"level_config", R"(["Level1","Level2","Level3"])"},
                              {"level_start_replay", c.replay}};
        RunStartUp();
        EXPECT_EQ(UserData::level_start_replay, c.stored);
        if (c.warning) {
            EXPECT_TRUE(log().Contains(c.warning)) << Lines();
        } else {
            // Each case runs in a new Runtime with its own log, so warnings from earlier cases
            // cannot show up here.
            EXPECT_FALSE(log().Contains("is outside 1..")) << Lines();
            EXPECT_FALSE(log().Contains("replays only the last level")) << Lines();
        }
        EXPECT_EQ(ActiveScene(), "Level1");
    }
}

TEST_F(StartupBadInputTest, SavedLevelBeyondTheListContinuesInsideIt) {
    Set("level_config", R"(["Level1","Level2","Level3"])");
    Set("level_start_replay", "2");
    Start();
    // The saved level belongs to the Runtime's store, so it is written after Start and before the
    // loading scene reads it.
    UserData::level = 7;  // saved while the list was longer
    ASSERT_TRUE(engine::SceneManager::LoadScene("Loading"));
    RunFor(12);
    // Three levels, replay from 2: level 7 is where the cycle 2, 3, 2, 3 ... stands, entry 3.
    EXPECT_TRUE(log().Contains("level 7 is outside the level list (3 levels); continuing at level 3"))
        << Lines();
    // The counter itself is rewritten, not just the scene choice, so play goes on from 3.
    EXPECT_EQ(UserData::level, 3);
    EXPECT_EQ(ActiveScene(), "Level3");
}

TEST_F(StartupBadInputTest, MissingToolkitSettingsStopsTheChainAndSaysWhy) {
    // The file is removed from a private copy, so the source assets stay whole for other tests.
    // The copy lives until the end of the test body, which covers the run, and assetsDir must be
    // set before the Runtime is made.
    startuptest::AssetsCopy assets;
    std::filesystem::remove(assets.path() / "settings" / "FirebaseSettingsData.json");
    options().assetsDir = assets.path();
    RunStartUp();
    EXPECT_TRUE(log().Contains("Not Found Mod Setting. Go to SolPlugins > Mod for setting!")) << Lines();
    EXPECT_TRUE(log().Contains("Start-up stops here: without the settings asset \"FirebaseSettingsData\""))
        << Lines();
    ExpectStoppedOnLoadingScreen();
}

}  // namespace
}  // namespace game
