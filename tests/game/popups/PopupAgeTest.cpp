// The age gate on its prefab: the year picker (entries, opening entry, dragging, flinging,
// snapping, the arrows at both ends of the range), the policy toggle and OK, the countdown, and
// what a submitted or unanswered gate stores, logs and continues.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "PopupFixture.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/popups/AgeYearCell.h"
#include "game/popups/ButtonYear.h"
#include "game/popups/PopupAge.h"
#include "game/startup/UserData.h"
#include "toolkit/common/OrbCommonConst.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using game::AgeYearCell;
using game::PopupAge;
using game::UserData;

class PopupAgeTest : public popuptest::PopupFixture {
protected:
    // Also called by hand between the cases of EachAnswerIsStoredLoggedAndContinuesLoadingOnce, so
    // it must replace every pointer to the previous popup.
    void SetUp() override {
        root = Place("PopupAge");
        ASSERT_TRUE(root);
        age = root->GetComponent<PopupAge>();
        picker = age->scroller.Get();
        ASSERT_TRUE(age && picker);
        // This time also counts towards the gate's 10 s, so every test starts with about 9.7 s
        // left.
        Advance(0.3);  // the popup has scaled in
    }

    GameObject* Part(const std::string& path) const { return root->transform()->Find(path)->gameObject(); }

    // The visible cell drawing entry `index`, or null.
    AgeYearCell* CellAt(int index) const {
        // The search takes in inactive cells too, so the active check is needed to leave out cells
        // that draw nothing at the moment.
        for (AgeYearCell* cell : root->GetComponentsInChildren<AgeYearCell>(true))
            if (cell->gameObject()->activeSelf() && cell->cellIndex == index) return cell;
        return nullptr;
    }
    std::string TextAt(int index) const {
        // An entry out of view gives a readable mismatch here instead of a null access.
        AgeYearCell* cell = CellAt(index);
        return cell ? cell->txtYear->text : "<not shown>";
    }
    // Only for entries in view: there is no fallback as in TextAt.
    engine::Color ColorAt(int index) const { return CellAt(index)->txtYear->color; }

    // Drags the picker by `dy` screen pixels (down brings older years) in `frames` moves, holds
    // still for `holdFrames`, then lets go.
    void DragPicker(float dy, int frames, int holdFrames) {
        // Taken once, so that the release lands exactly where the last move ended and adds no
        // movement of its own.
        const Vector2 from = CentreOf(picker->gameObject());
        Drag(from, from + Vector2(0, dy), frames);
        // Holding still lets the finger's speed die down, so the list only snaps; with 0 frames it
        // is let go while moving and coasts on.
        for (int i = 0; i < holdFrames; ++i)
            Step();
        Release(from + Vector2(0, dy));
    }

    // Both conditions matter, since the popup can hide the button's object as well as make the
    // button not interactable.
    bool OkShown() const {
        auto* ok = age->btnOk.Get();
        return ok->gameObject()->activeInHierarchy() && ok->interactable;
    }

    GameObject* root = nullptr;
    PopupAge* age = nullptr;
    engine::SnapScrollList* picker = nullptr;
};

TEST_F(PopupAgeTest, OpensOnTheUnsetEntryOfAHundredYearsUntouched) {
    // Entry i stands for the year 1924 + i, so the last of the 100 is 2023 and the unset entry 89
    // stands for 2013.
    ASSERT_EQ(picker->entryCount(), 100);
    const auto& entries = age->manager->entries();
    EXPECT_EQ(entries[0].text, "1924") << "this year - 102";
    EXPECT_EQ(entries[88].text, "2012");
    EXPECT_EQ(entries[89].text, "----");
    EXPECT_EQ(entries[90].text, "2014");
    EXPECT_EQ(entries[99].text, "2023") << "this year - 3";

    EXPECT_EQ(picker->GetNowSelectedIndex(), 89);
    EXPECT_EQ(TextAt(89), "----");
    EXPECT_EQ(ColorAt(89), AgeYearCell::kSelectedColor) << "the centre year is highlighted from the start";
    EXPECT_EQ(ColorAt(88), AgeYearCell::kYearColor);
    EXPECT_EQ(TextAt(92), "2016");

    EXPECT_FALSE(age->isClick) << "opening the picker is not the player's touch";
    EXPECT_FALSE(age->btnOk->interactable) << "the policy is not accepted yet";
    EXPECT_FALSE(age->txtTimeOut->gameObject()->activeSelf());
    EXPECT_EQ(age->txtVersion->text, "VERSION " + engine::Application::version());
}

TEST_F(PopupAgeTest, ADragSnapsToTheYearNearestTheCentre) {
    struct Case {
        float dy;  // screen pixels; a cell is 100 high
        int index;
    };
    // Each 100 pixels move one entry from 89: -240 gives 86.6, which snaps to 87, while -260 gives
    // 86.4 and snaps to 86. Likewise 130 gives 90.3 and ends on 90, and -40 gives 88.6 and returns
    // to 89.
    for (const Case c : {Case{-240, 87}, Case{-260, 86}, Case{130, 90}, Case{-40, 89}}) {
        SCOPED_TRACE(c.dy);
        // Puts the list back on the opening entry, as the previous case left it elsewhere.
        picker->ScrollToIndex(89);
        DragPicker(c.dy, 10, 30);
        Advance(0.5);
        EXPECT_EQ(picker->GetNowSelectedIndex(), c.index);
        EXPECT_FLOAT_EQ(picker->scrollPosition(), static_cast<float>(c.index)) << "comes to rest on the year";
        EXPECT_EQ(ColorAt(c.index), AgeYearCell::kSelectedColor);
        EXPECT_EQ(ColorAt(c.index - 1), AgeYearCell::kYearColor);
    }
}

TEST_F(PopupAgeTest, AFlingCoastsPastTheFingerAndStillStopsOnAYear) {
    // Three quick moves and no hold leave the list with speed at release; the finger alone
    // accounts for 89 - 3 = 86.
    DragPicker(-300, 3, 0);
    EXPECT_GT(std::fabs(picker->scrollPosition() - 86.0f), 0.0f);
    Advance(3.0);
    const int index = picker->GetNowSelectedIndex();
    EXPECT_LT(index, 86) << "went on past the 3 entries the finger moved";
    EXPECT_GE(index, 0);
    EXPECT_FLOAT_EQ(picker->scrollPosition(), static_cast<float>(index));
    // The index is below 86 here, so this cannot be the unset entry 89, whose text need not be a
    // number.
    EXPECT_EQ(TextAt(index), std::to_string(age->YearAt(index)));
}

TEST_F(PopupAgeTest, TouchingThePickerAcceptsThePolicyShowsOkAndNamesTheUnsetYear) {
    // The drag is the only input: accepting the policy, showing OK and showing the countdown text
    // must all follow from it.
    DragPicker(-240, 10, 30);
    Advance(0.5);
    EXPECT_TRUE(age->isClick);
    EXPECT_TRUE(age->togglePolicy->isOn());
    EXPECT_TRUE(OkShown());
    EXPECT_TRUE(age->txtTimeOut->gameObject()->activeSelf());
    EXPECT_EQ(TextAt(89), "2013") << "the \"----\" entry reads the year it stands for once touched";

    // Switching the policy off again takes OK away.
    TapOn(age->togglePolicy->gameObject());
    EXPECT_FALSE(age->togglePolicy->isOn());
    EXPECT_FALSE(age->btnOk->gameObject()->activeSelf());
}

TEST_F(PopupAgeTest, ArrowsStepOneYearAndStopAtBothEnds) {
    struct Case {
        int start;
        const char* arrow;
        int expected;
    };
    // The first and third cases push against an end of the list and must stay put; the others move
    // by exactly one entry.
    const Case cases[] = {
        {0, "Content/BtnPrevious", 0},   {0, "Content/BtnNext", 1},       {99, "Content/BtnNext", 99},
        {99, "Content/BtnPrevious", 98}, {89, "Content/BtnPrevious", 88}, {89, "Content/BtnNext", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.start));
        picker->ScrollToIndex(c.start);
        // The previous case's tap has already set this, so without the reset the check below would
        // pass even if the arrow did nothing.
        age->isClick = false;
        TapOn(Part(c.arrow));
        Advance(0.3);
        EXPECT_EQ(picker->GetNowSelectedIndex(), c.expected);
        EXPECT_FLOAT_EQ(picker->scrollPosition(), static_cast<float>(c.expected));
        EXPECT_TRUE(age->isClick) << "an arrow counts as touching the picker, also at an end";
        // Despite its name, currentAge holds a year, 3 less than the one picked: entry 90 is 2014,
        // so 2011 is expected.
        EXPECT_EQ(age->currentAge, age->YearAt(c.expected) - 3);
    }
}

TEST_F(PopupAgeTest, TheCountdownReadsWholeSecondsLeft) {
    // 0.3 s have passed since the popup was placed.
    EXPECT_EQ(age->txtTimeOut->text, "AUTO CLOSE AND SHOW ADS IN 9s");
    // Now 9.2 s have passed and 0.8 s are left, which reads as 0 because fractions are dropped;
    // the next 0.8 s bring the total to 10 s.
    Advance(8.9);
    EXPECT_EQ(age->txtTimeOut->text, "AUTO CLOSE AND SHOW ADS IN 0s");
    EXPECT_EQ(loadSceneCalls, 0);
    Advance(0.8);
    EXPECT_EQ(loadSceneCalls, 1) << "closes after its 10 s";
    EXPECT_FALSE(root->activeSelf());
}

// What each way out of the gate stores, reports and continues.
TEST_F(PopupAgeTest, EachAnswerIsStoredLoggedAndContinuesLoadingOnce) {
    struct Case {
        const char* name;
        std::function<void()> play;
        const char* age;
        const char* submitAge;
        int birthYear;  // 0: none stored
    };
    // The age is 2026 less the birth year, so 2010 gives "16". It stays "-1" while the picker is
    // untouched, even if OK is pressed, and then no birth year is stored.
    const Case cases[] = {
        {"nobody answers", [this] { Advance(10); }, "-1", "false", 0},
        {"policy only, then OK",
         [this] {
             // Accepting the policy is what makes OK available for the next tap, without touching
             // the picker.
             TapOn(age->togglePolicy->gameObject());
             TapOn(age->btnOk->gameObject());
         },
         "-1", "true", 0},
        {"three years back, then OK",
         [this] {
             for (int i = 0; i < 3; ++i) {
                 TapOn(Part("Content/BtnPrevious"));
                 Advance(0.3);
             }
             TapOn(age->btnOk->gameObject());
         },
         "16", "true", 2010},
        {"away and back to the unset entry, then OK",
         [this] {
             // This ends on the same entry the popup opened on, yet having touched the picker
             // turns the answer from "-1" into 2026 - 2013 = 13.
             TapOn(Part("Content/BtnNext"));
             Advance(0.3);
             TapOn(Part("Content/BtnPrevious"));
             Advance(0.3);
             TapOn(age->btnOk->gameObject());
         },
         "13", "true", 2013},
        {"the youngest year, then OK",
         [this] {
             // 1200 pixels would be 12 entries, but only 10 follow entry 89, so the list must stop
             // at 99.
             DragPicker(1200, 20, 30);  // further than the list goes
             Advance(0.5);
             TapOn(age->btnOk->gameObject());
         },
         "3", "true", 2023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all the cases, so stored answers, logged events and the call count
        // are cleared before a new popup is placed; otherwise one case's results would show up in
        // the next.
        engine::PlayerPrefs::DeleteAll();
        analytics->events.clear();
        loadSceneCalls = 0;
        // Destroys the parent canvas, not just the popup, because Place makes a new canvas each
        // time.
        engine::Object::DestroyImmediate(root->transform()->parent()->gameObject());
        SetUp();

        c.play();
        EXPECT_EQ(loadSceneCalls, 1);
        EXPECT_FALSE(root->activeSelf());
        ASSERT_EQ(analytics->Count("user_age"), 1);
        EXPECT_EQ(analytics->LastParam("user_age", "age"), c.age);
        EXPECT_EQ(analytics->LastParam("user_age", "submit_age"), c.submitAge);
        EXPECT_EQ(static_cast<bool>(UserData::is_submitted_age), std::string(c.submitAge) == "true");
        EXPECT_EQ(UserData::user_birth_year, c.birthYear);

        // Called directly, since a hidden button cannot be tapped. The 11 s after it outlast the
        // whole countdown, so one still running would show up as a second call.
        age->OnSubmit();
        Advance(11);
        EXPECT_EQ(loadSceneCalls, 1) << "a closed gate never continues loading again";
        EXPECT_EQ(analytics->Count("user_age"), 1);
    }
}

// The alternative to the picker: a row of year buttons, the n-th standing for this year - 3 - n.
TEST_F(PopupAgeTest, YearButtonsStandForYearsByTheirPlaceAndAnswerWhenClicked) {
    engine::GameObject* row = MakeRect(Part("Content"), "Years", Vector2(0, -200), {900, 120});
    std::vector<game::ButtonYear*> years;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = MakeRect(row, "Year", Vector2(-300 + 300 * i, 0), {280, 120});
        // Inactive until its image, button and label are in place, so that the ButtonYear wakes
        // with all of them.
        go->SetActive(false);
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::Button>();
        auto* year = go->AddComponent<game::ButtonYear>();
        year->txtYear = MakeStretched(go, "Label")->AddComponent<engine::Text>();
        go->SetActive(true);
        years.push_back(year);
    }
    EXPECT_EQ(years[0]->txtYear->text, "2023");
    EXPECT_EQ(years[2]->txtYear->text, "2021");
    TapOn(years[2]->gameObject());
    // The third button has place 2, so it stands for 2026 - 3 - 2 = 2021.
    EXPECT_EQ(age->currentAge, 2021);
}

TEST_F(PopupAgeTest, ThePolicyButtonOpensThePrivacyPolicy) {
    // Makes sure the comparison below is against a real link, not two empty strings.
    ASSERT_FALSE(OrbToolKit::OrbCommonConst::PolicyLink.empty());
    TapOn(age->btnPolicy->gameObject());
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::openedUrls()[0], OrbToolKit::OrbCommonConst::PolicyLink);
}

}  // namespace
