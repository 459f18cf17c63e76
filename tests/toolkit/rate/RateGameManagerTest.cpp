// The manager itself: its persistent object and session count, its settings (shipped, missing,
// malformed), the popup's reports back and the store link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RateFixture.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/RuntimeFixture.h"
#include "toolkit/rate/APIRateGame.h"
#include "toolkit/rate/SaveValues.h"

namespace ratetest {
namespace {

using namespace OrbToolKit;

// Exercises the rate manager directly and through APIRateGame. The first call to Instance()
// creates its persistent object and counts the session; from then on shows store a callback, and
// RatePopupWasClosed() delivers the result to it once and records a rating. The rated switch and
// the session count live in the save data, so they outlast a session, while the manager itself
// does not. Most tests run on prepared settings variants, and the last one reads the settings the
// game ships with.
class RateGameManagerTest : public RateFixture {};

TEST_F(RateGameManagerTest, LivesOnOnePersistentObjectCreatedAtFirstUse) {
    UseVariant("LevelFirst3Every5");
    StartSession();
    // Starting the Runtime creates no manager and counts nothing; both wait for the Instance()
    // call below.
    EXPECT_EQ(engine::GameObject::Find("RateGame"), nullptr);
    EXPECT_EQ(SaveValues::GetNumberOfSessions(), 0);

    RateGameManager* manager = RateGameManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name(), "RateGame");
    EXPECT_TRUE(manager->gameObject()->scene()->isPersistent());
    APIRateGame::ShowRatePopup(nullptr, 1);
    APIRateGame::CanShowRate(2);
    EXPECT_EQ(RateGameManager::Instance(), manager);
    EXPECT_EQ(SaveValues::GetNumberOfSessions(), 1);

    // A new scene and one frame must not disturb the manager: it sits in the persistent scene, so
    // the pointer stays the same and the session is not counted again.
    engine::SceneManager::CreateScene("Level2");
    runtime().Step(1.0 / 60.0);
    EXPECT_EQ(RateGameManager::Instance(), manager);
    EXPECT_EQ(SaveValues::GetNumberOfSessions(), 1);
}

TEST_F(RateGameManagerTest, TheSessionCountStaysAtTheLargestValue) {
    UseVariant("LevelFirst3Every5");
    // Written in one session and read in the next, since both use the same data folder. Counting
    // this session would take the value past the largest int, so it has to stay put.
    engine::PlayerPrefs::SetInt(std::string(SaveValues::nrOfSessionsFile), 2147483647);
    StartSession();
    ASSERT_NE(RateGameManager::Instance(), nullptr);
    EXPECT_EQ(SaveValues::GetNumberOfSessions(), 2147483647);
}

TEST_F(RateGameManagerTest, ASecondManagerRemovesItself) {
    RateGameManager* manager = RateGameManager::Instance();
    engine::GameObject* other = engine::GameObject::Create("Other");
    // The duplicate is already marked for removal when AddComponent returns, without a frame in
    // between, so it never takes over as the instance.
    RateGameManager* copy = other->AddComponent<RateGameManager>();
    EXPECT_TRUE(copy->IsPendingDestroy());
    EXPECT_EQ(RateGameManager::Instance(), manager);
}

TEST_F(RateGameManagerTest, MissingSettingsWarnOnceAndDisableEveryShow) {
    StartSession();  // no RateGameData in this assets folder
    // One flag serves all the callbacks here, so a single check at the end covers each of them.
    bool called = false;
    APIRateGame::ShowRatePopup([&] { called = true; }, 3);
    APIRateGame::ShowRatePopupWithCallback([&](RateOptions, const std::string&) { called = true; });
    APIRateGame::ForceShowRatePopup([&] { called = true; });
    APIRateGame::ForceShowRatePopupWithCallback([&](RateOptions, const std::string&) { called = true; });
    APIRateGame::ShowNativeRatedWithCondition(3);
    EXPECT_FALSE(APIRateGame::CanShowRate(3));

    // Six calls produce one warning. "FORCE SHOW RATE" is still logged, so that line means a
    // forced prompt was asked for, not that one appeared.
    EXPECT_EQ(log().Count("Rate Popup is not setup"), 1);
    EXPECT_EQ(log().Count("FORCE SHOW RATE"), 1);
    EXPECT_FALSE(log().Contains("SHOW LOCAL RATE"));
    EXPECT_EQ(PromptCount(), 0);
    EXPECT_EQ(SaveValues::GetLastLevelShowRate(), 0);
    // The callbacks were not kept, so a report finds none to call.
    RateGameManager::Instance()->RatePopupWasClosed(RateOptions::NotNow, "");
    EXPECT_FALSE(called);
}

TEST_F(RateGameManagerTest, MalformedSettingsSayWhatIsWrongThenDisableThePrompt) {
    UseVariant("TypoField");
    StartSession();
    APIRateGame::ForceShowRatePopup(nullptr);
    // The second attempt adds neither another load error nor another warning, so each count below
    // stays at 1. One unknown field is enough to reject the whole asset.
    APIRateGame::ForceShowRatePopup(nullptr);
    EXPECT_EQ(log().Count(AssetPaths(
                  "Resources: cannot load settings asset 'RateGameData': assets/settings/RateGameData.json: "
                  "field 'displayConditions': field 'useLevelCont': no such field")),
              1);
    EXPECT_EQ(log().Count("Rate Popup is not setup"), 1);
    EXPECT_EQ(PromptCount(), 0);
}

TEST_F(RateGameManagerTest, ClosingReportsTheResultOnceAndRecordsARating) {
    struct Case {
        RateOptions result;
        bool rated;
    };
    // Rated and NativeSuccess set the rated switch. Never does not: after that result the prompt
    // may still be shown again.
    const Case cases[] = {
        {RateOptions::Rated, true},  {RateOptions::NativeSuccess, true}, {RateOptions::NotNow, false},
        {RateOptions::Never, false}, {RateOptions::NativeFailed, false},
    };
    UseVariant("NoConditions");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumName(c.result)));
        // Clears the rated switch left by the case before; it is in the save data, so a new
        // session alone would keep it.
        engine::PlayerPrefs::DeleteAll();
        StartSession();
        std::vector<std::pair<RateOptions, std::string>> reports;
        APIRateGame::ForceShowRatePopupWithCallback(
            [&](RateOptions result, const std::string& message) { reports.emplace_back(result, message); });
        RateGameManager::Instance()->RatePopupWasClosed(c.result, "stars: 5");
        // The callback is used up by the first report, so "again" reaches nobody and the list
        // keeps one entry.
        RateGameManager::Instance()->RatePopupWasClosed(c.result, "again");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, c.result);
        EXPECT_EQ(reports[0].second, "stars: 5");
        EXPECT_EQ(SaveValues::isRated(), c.rated);
        // The variant has no level or session condition, so the answer depends on the rated switch
        // alone.
        EXPECT_EQ(APIRateGame::CanShowRate(1), !c.rated);
    }
}

TEST_F(RateGameManagerTest, ARatingCountsWhicheverCallbackThePromptWasShownWith) {
    UseVariant("NoConditions");
    StartSession();
    int closed = 0;
    APIRateGame::ShowRatePopup([&] { ++closed; }, 1);
    RateGameManager::Instance()->RatePopupWasClosed(RateOptions::Rated, "");
    // The callback without arguments is also used up by one report, so closed stays at 1.
    RateGameManager::Instance()->RatePopupWasClosed(RateOptions::Rated, "");
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(SaveValues::isRated());
}

TEST_F(RateGameManagerTest, ACloseCallbackMayAskForTheNextPrompt) {
    UseVariant("NoConditions");
    StartSession();
    std::vector<std::string> seen;
    APIRateGame::ForceShowRatePopupWithCallback([&](RateOptions, const std::string& message) {
        seen.push_back(message);
        // Registers a new callback while the old one is still running. The manager must let go of
        // the old one before calling it; clearing afterwards would wipe this new one, and "second"
        // would find nobody to tell.
        APIRateGame::ForceShowRatePopupWithCallback(
            [&](RateOptions, const std::string& next) { seen.push_back("next " + next); });
    });
    RateGameManager::Instance()->RatePopupWasClosed(RateOptions::NotNow, "first");
    RateGameManager::Instance()->RatePopupWasClosed(RateOptions::NotNow, "second");
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "next second"}));
}

TEST_F(RateGameManagerTest, OpenUrlOpensTheStorePageOfThisApp) {
    RateGameManager::Instance()->OpenUrl();
    // Comparing the whole list also proves that a single page was opened.
    EXPECT_EQ(engine::Application::openedUrls(),
              std::vector<std::string>{"market://details?id=" + engine::Application::identifier()});
    // Pins the identifier as literal text, because the comparison above would pass with whatever
    // identifier the application reports.
    EXPECT_EQ(engine::Application::openedUrls()[0], "market://details?id=com.catgetaway.game");
}

// The settings the game ships with, read from the source tree's assets.
class ShippedRateSettingsTest : public testsupport::RuntimeFixture {};

TEST_F(ShippedRateSettingsTest, AskFromLevelThreeEveryFiveLevelsWithTheGamesPopup) {
    const RateGameData* settings = RateGameManager::Instance()->rateGameSettings();
    ASSERT_NE(settings, nullptr);
    const DisplayConditions& conditions = settings->displayConditions;
    EXPECT_TRUE(conditions.useLevelCount);
    // With 3 and 5 the prompt is due at levels 3, 8, 13 and so on.
    EXPECT_EQ(conditions.firstLevelShowRate, 3);
    EXPECT_EQ(conditions.numberLevelBetweenShowRate, 5);
    EXPECT_FALSE(conditions.useSessionsCount);
    EXPECT_EQ(conditions.rateType, RateType::RateLocal);
    EXPECT_EQ(conditions.mainText, "What do you think about this game?");
    // The manager exposes the conditions itself as well, and they must agree with those in the
    // settings asset.
    EXPECT_EQ(RateGameManager::Instance()->DisplayConditions.firstLevelShowRate, 3);
    EXPECT_EQ(settings->popupObject.name, "RatePopup");
    std::string error;
    // Loads the canvas template for real, so a missing or broken prefab fails here with its error
    // text.
    EXPECT_TRUE(settings->ratePopupCanvas.Load(error)) << error;
}

}  // namespace
}  // namespace ratetest
