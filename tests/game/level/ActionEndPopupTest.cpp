// The continue countdown of the end-of-level popups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/RuntimeFixture.h"
#include "engine/ui/Text.h"
#include "game/level/ActionEndPopup.h"

namespace leveltest {
namespace {

// The popup is built by hand: the countdown component sits on the root, with the label and the
// continue control as its children, so showing or hiding the root drives everything under test.
class ActionEndPopupTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        popup = engine::GameObject::CreateUI("PopupWin");
        // Hidden before the component is added and its two references are set, so the first
        // showing happens when a test asks for it, with the references in place.
        popup->SetActive(false);
        label =
            engine::GameObject::CreateUI("TxtCountDown", popup->transform())->AddComponent<engine::Text>();
        next = engine::GameObject::CreateUI("BtnNext", popup->transform());
        countdown = popup->AddComponent<game::ActionEndPopup>();
        countdown->txtCountDown = label;
        countdown->objNext = next;
    }

    // Runs frames until the continue control shows (at most `limit` seconds) and returns the label
    // texts seen, each once, in order; `shownAfter` gets the time it took.
    std::vector<std::string> RunCountdown(double& shownAfter, double limit = 6.0) {
        std::vector<std::string> seen;
        const double start = engine::Time::time();
        // The limit ends the loop when the control never shows; the test then fails on its
        // expectations instead of hanging.
        while (!next->activeSelf() && engine::Time::time() - start < limit) {
            Step();
            // A text is compared only with the last one stored, so a label that jumped back to an
            // earlier number would add an extra entry and break the expected list.
            if (label->gameObject()->activeSelf() && (seen.empty() || seen.back() != label->text))
                seen.push_back(label->text);
        }
        shownAfter = engine::Time::time() - start;
        return seen;
    }

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::GameObject> next;
    engine::Ref<game::ActionEndPopup> countdown;
};

TEST_F(ActionEndPopupTest, CountsDownFromThreeThenScalesTheControlIn) {
    popup->SetActive(true);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_FALSE(next->activeSelf());
    EXPECT_EQ(next->transform()->localScale(), engine::Vector3::zero);

    Step();
    EXPECT_EQ(label->text, "Continue...(3)") << "right after the popup opens";

    double shownAfter = 0;
    const std::vector<std::string> seen = RunCountdown(shownAfter);
    // Four texts for four seconds: timeOut starts at 4, and after the first frame the label
    // already reads 3.
    EXPECT_EQ(seen, (std::vector<std::string>{"Continue...(3)", "Continue...(2)", "Continue...(1)",
                                              "Continue...(0)"}));
    // The tolerance is about 0.042 s, which leaves room for the Step taken before RunCountdown
    // started its own clock.
    EXPECT_NEAR(shownAfter, 4.0, 2.5 / 60.0);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_TRUE(countdown->isTimeOut);
    EXPECT_EQ(countdown->timeOut, 0.0f);

    // 0.1 s lies inside the 0.25 s reveal, so the scale must be strictly between 0 and 1; the
    // further 0.2 s brings the total to 0.3 s, past its end.
    RunFor(0.1);
    const float midway = next->transform()->localScale().x;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    RunFor(0.2);
    EXPECT_EQ(next->transform()->localScale(), engine::Vector3::one) << "scaled in over 0.25 s";
}

TEST_F(ActionEndPopupTest, EveryShowingStartsTheCountdownAgain) {
    double shownAfter = 0;
    popup->SetActive(true);
    RunCountdown(shownAfter);
    RunFor(0.1);  // hidden in the middle of the reveal

    popup->SetActive(false);
    // Longer than the 0.15 s the reveal still had to go, so a reveal that kept running while
    // hidden would have left the scale at one.
    RunFor(1.0);
    popup->SetActive(true);
    // No Step comes between showing the popup and these checks, so the reset has to happen within
    // SetActive itself.
    EXPECT_FALSE(next->activeSelf());
    EXPECT_EQ(next->transform()->localScale(), engine::Vector3::zero);
    EXPECT_FALSE(countdown->isTimeOut);
    EXPECT_EQ(countdown->timeOut, 4.0f);

    const std::vector<std::string> seen = RunCountdown(shownAfter);
    EXPECT_EQ(seen.front(), "Continue...(3)");
    EXPECT_NEAR(shownAfter, 4.0, 2.5 / 60.0);
    RunFor(0.3);
    EXPECT_EQ(next->transform()->localScale(), engine::Vector3::one);
}

TEST_F(ActionEndPopupTest, HiddenPopupDoesNotCountDown) {
    popup->SetActive(true);
    RunFor(2.0);
    popup->SetActive(false);
    // Together with the 2 s before hiding this makes 7 s, well past the 4 s countdown, so a
    // countdown that ran on while hidden would have timed out.
    RunFor(5.0);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_FALSE(countdown->isTimeOut);
}

}  // namespace
}  // namespace leveltest
