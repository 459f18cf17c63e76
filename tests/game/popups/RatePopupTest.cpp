// The game's rate popup in the level UI, as the rate prompt shows it: its stars, OK and close, the
// store link, the events and what each outcome records; the two call sites that ask for it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/RunReport.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/level/LevelFixture.h"
#include "game/level/ManagerUI.h"
#include "game/popups/AnimationPopup.h"
#include "game/popups/RatePopup.h"
#include "game/startup/UserData.h"
#include "toolkit/rate/SaveValues.h"

namespace {

using game::RatePopup;

// Taps go through TapOn on the popup's own objects. Showing or closing it is followed by a Step of
// ANIMATION_DURATION, so the checks see the popup after its animation.
class RatePopupTest : public leveltest::LevelFixture {
protected:
    // The rate popup on screen (the last one shown), or null.
    static RatePopup* Popup() {
        RatePopup* shown = nullptr;
        // A closed popup can still be found while its destruction is pending, so such objects are
        // passed over. If no other is left, the result stays null, which is how the tests see that
        // the popup went.
        for (RatePopup* popup : engine::FindObjectsOfType<RatePopup>())
            if (!popup->gameObject()->IsPendingDestroy()) shown = popup;
        return shown;
    }
    // Level 3 of the shipped conditions: the prompt shows at its start.
    RatePopup* ShowAtLevelStart() {
        SetProgress(3, 3);
        LoadLevel(kLevel3);
        Step(game::AnimationPopup::ANIMATION_DURATION);
        return Popup();
    }
    // Asks through ManagerUI's settings handler instead of a level start, which gives the popup
    // the position "popup_settings" in its events.
    RatePopup* ShowFromSettings() {
        SetProgress(1, 1);
        LoadLevel(kLevel2);
        ui().OnSettingRateTapped();
        Step(game::AnimationPopup::ANIMATION_DURATION);
        return Popup();
    }
    static std::vector<std::string> StarSprites(const RatePopup& popup) {
        std::vector<std::string> sprites;
        for (const auto& star : popup.listButtons)
            sprites.push_back(star->GetComponent<engine::Image>()->sprite);
        return sprites;
    }
    void TapStar(RatePopup& popup, int n) {
        // Stars are counted from 1 and the list from 0, so n = 4 taps listButtons[3].
        TapOn(popup.listButtons[static_cast<size_t>(n - 1)]->gameObject());
    }
    void TapClose(RatePopup& popup) { TapOn(popup.transform()->Find("Content/BtnClose")->gameObject()); }
    int Events(const std::string& name) const { return analytics->Count(name); }
};

TEST_F(RatePopupTest, StarsLightUpToTheOneTapped) {
    RatePopup* popup = ShowAtLevelStart();
    ASSERT_TRUE(popup);
    const std::string on = "StarOn", off = "StarOff";
    EXPECT_EQ(StarSprites(*popup), (std::vector<std::string>{off, off, off, off, off}))
        << "none lit when shown";
    EXPECT_FALSE(popup->btnOk->interactable) << "OK waits for a star";

    // Row n - 1 is the expected picture after tapping star n: for 3 it is lit[2], three on and two
    // off.
    const std::vector<std::vector<std::string>> lit{{on, off, off, off, off},
                                                    {on, on, off, off, off},
                                                    {on, on, on, off, off},
                                                    {on, on, on, on, off},
                                                    {on, on, on, on, on}};
    // The order goes both up and down: from 3 to 1 stars two and three must go dark again, and
    // from 1 to 5 four more must light at once.
    for (int n : {3, 1, 5, 2, 4}) {
        TapStar(*popup, n);
        EXPECT_EQ(StarSprites(*popup), lit[static_cast<size_t>(n - 1)]) << n << " stars";
        EXPECT_EQ(popup->ratedStar, n);
        EXPECT_TRUE(popup->btnOk->interactable);
    }
}

// Each way out, from each call site: what is logged, opened, recorded and called.
TEST_F(RatePopupTest, EachOutcomeIsLoggedRecordedAndClosesThePopup) {
    struct Case {
        const char* position;
        bool rate;  // four stars and OK, else close
    };
    for (const Case c : {Case{"level_start", true}, Case{"level_start", false}, Case{"popup_settings", true},
                         Case{"popup_settings", false}}) {
        SCOPED_TRACE(std::string(c.position) + (c.rate ? ", rated" : ", not now"));
        // The first case records a rating, which ends the level start prompts, so the saved values
        // are wiped or the second case would have no popup to close.
        engine::PlayerPrefs::DeleteAll();
        analytics->events.clear();
        // The list of opened links is not emptied between cases, so each case compares against its
        // length at the start.
        const size_t openedBefore = engine::Application::openedUrls().size();

        RatePopup* popup = std::string(c.position) == "level_start" ? ShowAtLevelStart() : ShowFromSettings();
        ASSERT_TRUE(popup);
        EXPECT_EQ(analytics->LastParam("rate_show", "rate_position"), c.position);
        EXPECT_EQ(engine::RunReport::Get("popups.rate"), true);
        int closed = 0;
        // actionClose is static and this lambda refers to the local counter, so it is reset at the
        // end of the pass, before the counter goes out of scope.
        RatePopup::actionClose = [&closed] { ++closed; };

        if (c.rate) {
            TapStar(*popup, 4);
            TapOn(popup->btnOk->gameObject());
            // Must change nothing: the checks below still expect one opened link and one
            // actionClose call.
            TapOn(popup->btnOk->gameObject());  // a second tap while it hides
        } else {
            TapClose(*popup);
        }
        Step(game::AnimationPopup::ANIMATION_DURATION);
        Step();
        EXPECT_EQ(Popup(), nullptr) << "the popup went";
        EXPECT_EQ(engine::RunReport::Get("popups.rate"), false);
        EXPECT_EQ(closed, 1);

        const auto& opened = engine::Application::openedUrls();
        if (c.rate) {
            ASSERT_EQ(opened.size(), openedBefore + 1) << "the store link, once";
            EXPECT_EQ(opened.back(), "market://details?id=" + engine::Application::identifier());
            EXPECT_EQ(analytics->LastParam("rate_submit", "rate_star"), "4");
            EXPECT_EQ(Events("rate_notNow"), 0);
            EXPECT_TRUE(OrbToolKit::SaveValues::isRated());
            EXPECT_EQ(game::UserData::nextLevelShowRate, 999999);
        } else {
            EXPECT_EQ(opened.size(), openedBefore);
            EXPECT_EQ(analytics->LastParam("rate_notNow", "rate_position"), c.position);
            EXPECT_EQ(Events("rate_submit"), 0);
            EXPECT_FALSE(OrbToolKit::SaveValues::isRated());
        }
        // The settings button's prompt reports how it closed.
        const std::string line = std::string("Popup Closed-> Result: ") +
                                 (c.rate ? "Rated, Message: 4 stars" : "NotNow, Message: not now") +
                                 " -> Resume Game";
        // Comparing the two booleans checks both ways: the line must be there for the settings
        // prompt and absent for the level start one. The log is not cleared between cases, so the
        // level start cases have to run first, before a settings case has written the same line.
        EXPECT_EQ(log().Contains(line), std::string(c.position) == "popup_settings") << line;
        RatePopup::actionClose = nullptr;
    }
}

TEST_F(RatePopupTest, ARatingEndsTheLevelStartPromptsForGood) {
    RatePopup* popup = ShowAtLevelStart();
    ASSERT_TRUE(popup);
    TapStar(*popup, 5);
    TapOn(popup->btnOk->gameObject());
    Step(game::AnimationPopup::ANIMATION_DURATION);
    // The level the rating was given on is kept, here 3 from ShowAtLevelStart.
    EXPECT_EQ(OrbToolKit::SaveValues::levelRated(), 3);

    // These counts continue from 3 in steps of five: 3 + 5 = 8, then 13 and 18. Without a rating
    // the prompt does return at 8, as the next test shows.
    for (int count : {8, 13, 18}) {
        SetProgress(1, count);
        LoadLevel(kLevel2);
        EXPECT_EQ(Popup(), nullptr) << "level " << count;
    }
    // The one entry comes from the first show, so none of the three later loads asked for the
    // popup.
    EXPECT_EQ(log().Count("SHOW LOCAL RATE"), 1);
}

TEST_F(RatePopupTest, NotNowLeavesThePromptToItsConditions) {
    TapClose(*ShowAtLevelStart());
    Step(game::AnimationPopup::ANIMATION_DURATION);
    // The same progress and level as the first round of the test above, so the missing rating is
    // what makes the difference.
    SetProgress(1, 8);
    LoadLevel(kLevel2);
    Step(game::AnimationPopup::ANIMATION_DURATION);
    EXPECT_NE(Popup(), nullptr) << "five levels later it asks again";
}

}  // namespace
