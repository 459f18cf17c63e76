// The show and hide animation of popups: each animation type's path, the background fade, the
// delays, self-hiding, destroying on hide and the interstitial before hiding.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/UiTestSupport.h"
#include "game/level/LevelFixture.h"
#include "game/popups/AnimationPopup.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using game::AnimationPopup;
using game::PopupAnimationType;

// Where the content is: local x, local y and uniform scale.
struct Pose {
    // Scale is read from the x axis alone, which is enough as long as the content is scaled
    // uniformly.
    float x, y, scale;
};

class AnimationPopupTest : public uitest::UiFixture {
protected:
    // The member initialiser of ads has already run when this body executes, so the recorder
    // exists by the time it is installed, before any popup is made.
    AnimationPopupTest() { game::LevelAds::Install(ads); }

    // The popup as the prefabs lay it out: a full-screen root carrying AnimationPopup, a dimming
    // background and a 900 x 1100 panel in the middle. The root starts inactive.
    AnimationPopup* MakePopup(PopupAnimationType type,
                              const std::function<void(AnimationPopup&)>& setup = {}) {
        GameObject* canvas = MakeCanvas("Canvas");
        root = MakeStretched(canvas, "Popup");
        // The popup starts its show when it is enabled, so the root must stay inactive until the
        // type, references, options and callbacks are all in place. Tests then start a showing
        // with SetActive(true).
        root->SetActive(false);
        background = MakeStretched(root, "Background")->AddComponent<engine::Image>();
        content = Rect(MakeRect(root, "Content", Vector2::zero, {900, 1100}));
        popup = root->AddComponent<AnimationPopup>();
        popup->animationType = type;
        popup->content = content;
        popup->background = background;
        // Options such as showDelay are applied here, ahead of the first enabling, so they already
        // count for the first show.
        if (setup) setup(*popup);
        popup->onAnimationStart = [this](bool show) { events.push_back(Name("start", show)); };
        popup->onCompleted = [this](bool show) { events.push_back(Name("completed", show)); };
        popup->onAnimationCompleted = [this](bool show) {
            events.push_back(Name("animationCompleted", show));
        };
        // This event concerns showing only and adds an entry without a suffix, which is why the
        // hide sequences expected below never contain it.
        popup->actionAnimationShowCompleted.AddListener([this] { events.push_back("showCompleted"); });
        return popup;
    }

    static std::string Name(const char* what, bool show) {
        return std::string(what) + (show ? ":show" : ":hide");
    }

    Pose ContentPose() const {
        return {content->localPosition().x, content->localPosition().y, content->localScale().x};
    }
    float BackgroundAlpha() const { return background->color.a; }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // Runs `seconds` in frames of at most a quarter second (longer frames are clamped on the game
    // clock, as when the app returns from the background).
    void Advance(double seconds) {
        // For example, 0.45 s becomes frames of 0.25 and 0.20. The small threshold stops a
        // rounding remainder from adding one more, almost empty frame.
        while (seconds > 1e-9) {
            const double dt = std::min(seconds, 0.25);
            Step(dt);
            seconds -= dt;
        }
    }

    // Shows the popup and lets the show animation finish.
    void ShowFully() {
        root->SetActive(true);
        // One frame as long as the animation carries it to its end. This is enough only for a
        // popup without showDelay, because a delay would use up the frame first.
        Step(AnimationPopup::ANIMATION_DURATION);
    }

    std::shared_ptr<leveltest::RecordingLevelAds> ads = std::make_shared<leveltest::RecordingLevelAds>();
    GameObject* root = nullptr;
    engine::Image* background = nullptr;
    engine::RectTransform* content = nullptr;
    AnimationPopup* popup = nullptr;
    std::vector<std::string> events;
};

void ExpectPose(const Pose& actual, const Pose& expected, const std::string& when) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << when;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << when;
    EXPECT_NEAR(actual.scale, expected.scale, 0.001f) << when;
}

// On the 1080 x 1920 test screen the hidden places are two screen widths to the side and one
// screen height below the shown place (0, 0).
struct PathCase {
    PopupAnimationType type;
    Pose hidden;  // where the show starts and the hide ends
    Pose half;    // halfway through the show
};

// Each half pose is the exact midpoint, such as -2160 / 2 = -1080, which only holds for linear
// movement. The scale and none types follow other rules and have their own tests.
const PathCase kPaths[] = {
    {PopupAnimationType::moveLeft, {-2160, 0, 1}, {-1080, 0, 1}},
    {PopupAnimationType::moveRight, {2160, 0, 1}, {1080, 0, 1}},
    {PopupAnimationType::moveDown, {0, -1920, 1}, {0, -960, 1}},
};

TEST_F(AnimationPopupTest, EachMoveSlidesInLinearlyOverAQuarterSecondAndOutTheSameWay) {
    for (const PathCase& c : kPaths) {
        SCOPED_TRACE(std::string(engine::EnumName(c.type)));
        MakePopup(c.type);
        root->SetActive(true);
        // Checked before any frame runs: enabling must put the content at its hidden place in the
        // same call, or it would be seen in its final place for a moment.
        ExpectPose(ContentPose(), c.hidden, "show start");
        EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.0f);
        EXPECT_FALSE(popup->isAnimationCompleted);

        Step(0.125);
        ExpectPose(ContentPose(), c.half, "show half");
        // The background fades between 0 and 0.9 in step with the movement, so halfway gives 0.45
        // on the way in and again on the way out.
        EXPECT_NEAR(BackgroundAlpha(), 0.45f, 1e-4f);
        Step(0.125);
        ExpectPose(ContentPose(), {0, 0, 1}, "show end");
        EXPECT_NEAR(BackgroundAlpha(), 0.9f, 1e-5f);
        EXPECT_TRUE(popup->isAnimationCompleted);

        // The hide is accepted because the show has finished. The completed flag drops at once and
        // stays false until the hide has ended as well.
        popup->OnHide();
        EXPECT_FALSE(popup->isAnimationCompleted);
        Step(0.125);
        EXPECT_TRUE(root->activeSelf()) << "still hiding";
        EXPECT_NEAR(BackgroundAlpha(), 0.45f, 1e-4f);
        Step(0.125);
        ExpectPose(ContentPose(), c.hidden, "hide end");
        EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.0f);
        EXPECT_FALSE(root->activeSelf());
        EXPECT_TRUE(popup->isAnimationCompleted);
        // The root's parent is the canvas made by MakePopup, so this removes the whole tree at
        // once and the next type starts on a clean scene.
        engine::Object::DestroyImmediate(root->transform()->parent()->gameObject());
        events.clear();
    }
}

TEST_F(AnimationPopupTest, ScaleGrowsWithAnOvershootAndShrinksBackToNothing) {
    MakePopup(PopupAnimationType::scale);
    root->SetActive(true);
    EXPECT_FLOAT_EQ(ContentPose().scale, 0.0f);
    // 0.15 s is 60% of the quarter second, where the curve is already above full size. The
    // remaining 0.1 s brings it back to exactly 1.
    Step(0.15);
    EXPECT_GT(ContentPose().scale, 1.0f) << "the back-out curve overshoots before settling";
    Step(0.1);
    ExpectPose(ContentPose(), {0, 0, 1}, "shown");

    popup->OnHide();
    // The hide is sampled at 20%, 80% and 100% of its time: first above full size, then clearly
    // shrinking, then 0 and inactive.
    Step(0.05);
    EXPECT_GT(ContentPose().scale, 1.0f) << "the back-in curve pulls back before shrinking";
    Step(0.15);
    EXPECT_LT(ContentPose().scale, 0.75f);
    Step(0.05);
    EXPECT_FLOAT_EQ(ContentPose().scale, 0.0f);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(AnimationPopupTest, NoneShowsAndHidesAtOnceWithoutFading) {
    MakePopup(PopupAnimationType::none);
    // 0.7 differs from both ends of the normal fade, 0 and 0.9, so any write to the background's
    // alpha would show up.
    background->color = background->color.WithAlpha(0.7f);
    root->SetActive(true);
    EXPECT_TRUE(popup->isAnimationCompleted);
    ExpectPose(ContentPose(), {0, 0, 1}, "shown");
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.7f) << "none does not fade";
    // Nothing is animated, so all four callbacks arrive inside SetActive, and animationCompleted
    // comes before showCompleted. With an animated type it comes last, half a second later.
    EXPECT_EQ(events, (std::vector<std::string>{"start:show", "completed:show", "animationCompleted:show",
                                                "showCompleted"}));
    events.clear();
    popup->OnHide();
    EXPECT_FALSE(root->activeSelf()) << "hidden in the same call";
    EXPECT_EQ(events, (std::vector<std::string>{"start:hide", "completed:hide", "animationCompleted:hide"}));
}

TEST_F(AnimationPopupTest, PopupsAnimateWhileTheGameIsPaused) {
    MakePopup(PopupAnimationType::moveLeft);
    // A time scale of 0 stops the game clock, so the show and the hide can only finish if they run
    // on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    ShowFully();
    ExpectPose(ContentPose(), {0, 0, 1}, "shown on the real clock");
    popup->OnHide();
    Step(AnimationPopup::ANIMATION_DURATION);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(AnimationPopupTest, ShowCallbacksComeInOrderWithTheLastHalfASecondLater) {
    MakePopup(PopupAnimationType::scale);
    ShowFully();
    EXPECT_EQ(events, (std::vector<std::string>{"start:show", "completed:show", "showCompleted"}));
    // 0.45 s and then 0.05 s bracket the half second counted from the end of the show animation:
    // not yet called, then called exactly once.
    Advance(0.45);
    EXPECT_EQ(Count("animationCompleted:show"), 0);
    Step(0.05);
    EXPECT_EQ(Count("animationCompleted:show"), 1);

    events.clear();
    popup->OnHide();
    Step(AnimationPopup::ANIMATION_DURATION);
    // Hiding has no such wait: all three callbacks have arrived by the frame that ends the
    // animation.
    EXPECT_EQ(events, (std::vector<std::string>{"start:hide", "completed:hide", "animationCompleted:hide"}));
}

TEST_F(AnimationPopupTest, HidingWithinHalfASecondCancelsTheLateShowCallback) {
    MakePopup(PopupAnimationType::moveDown);
    ShowFully();
    popup->OnHide();
    // One second covers the 0.25 s hide and goes well past the half second at which the late show
    // callback would have come.
    RunFor(1.0);
    EXPECT_EQ(Count("animationCompleted:show"), 0);
    EXPECT_EQ(Count("animationCompleted:hide"), 1);
}

TEST_F(AnimationPopupTest, HideIsIgnoredWhileAnAnimationRuns) {
    MakePopup(PopupAnimationType::moveRight);
    root->SetActive(true);
    Step(0.1);
    popup->OnHide();
    // 0.1 + 0.15 s is exactly the length of the show, so it must end on time as if the hide had
    // not been asked for. The further second below would reveal a hide that had only been
    // postponed.
    Step(0.15);
    EXPECT_TRUE(root->activeSelf());
    ExpectPose(ContentPose(), {0, 0, 1}, "the show ran to its end");
    EXPECT_EQ(Count("start:hide"), 0) << "not queued either";
    RunFor(1.0);
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(AnimationPopupTest, ShowDelayHoldsTheContentHiddenFirst) {
    struct Case {
        bool delayInitOnly;
        bool secondShowWaits;
    };
    // The first case waits only on the first showing, the second on every showing. The popup is
    // therefore enabled twice in each pass.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.delayInitOnly ? "delayInitOnly" : "every time");
        MakePopup(PopupAnimationType::moveLeft, [&](AnimationPopup& p) {
            p.showDelay = 1.0f;
            p.delayInitOnly = c.delayInitOnly;
        });
        // Starting from a visible background means the 0 read below must come from the delay
        // holding it hidden.
        background->color = background->color.WithAlpha(0.9f);
        root->SetActive(true);
        ExpectPose(ContentPose(), {-2160, 0, 1}, "held aside");
        EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.0f);
        // 0.99 s and then 0.01 s bracket the 1 s delay, so a show that starts early or late is
        // caught.
        Advance(0.99);
        EXPECT_EQ(Count("start:show"), 0);
        Step(0.01);
        EXPECT_EQ(Count("start:show"), 1) << "shows after the delay";
        Step(AnimationPopup::ANIMATION_DURATION);
        ExpectPose(ContentPose(), {0, 0, 1}, "shown");

        popup->OnHide();
        Step(AnimationPopup::ANIMATION_DURATION);
        root->SetActive(true);
        // Read in the same call as the second enabling: without a wait the second start is already
        // recorded, giving 2, and with a wait the count is still 1. After another second both
        // cases stand at 2.
        EXPECT_EQ(Count("start:show"), c.secondShowWaits ? 1 : 2);
        Advance(1.0);
        EXPECT_EQ(Count("start:show"), 2);
        engine::Object::DestroyImmediate(root->transform()->parent()->gameObject());
        events.clear();
    }
}

TEST_F(AnimationPopupTest, ADelayedNoneShowPutsTheContentBack) {
    MakePopup(PopupAnimationType::none, [](AnimationPopup& p) { p.showDelay = 0.5f; });
    root->SetActive(true);
    // The panel is 900 wide on a 1080 screen, so it is fully out of view once its centre is beyond
    // 540 + 450 = 990.
    EXPECT_GT(ContentPose().x, 1000.0f) << "held aside during the delay";
    Advance(0.5);
    ExpectPose(ContentPose(), {0, 0, 1}, "back in place");
    // The delay hid the background, so even the none type has to bring its alpha back to 0.9 when
    // the show finally comes.
    EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.9f);
}

TEST_F(AnimationPopupTest, ShowDurationHidesThePopupAfterEachEnabling) {
    MakePopup(PopupAnimationType::scale, [](AnimationPopup& p) { p.showDuration = 3.0f; });
    root->SetActive(true);
    // The 3 s run from the enabling and include the show animation; they do not start when the
    // animation ends.
    Advance(2.99);
    EXPECT_EQ(Count("start:hide"), 0);
    Step(0.01);
    EXPECT_EQ(Count("start:hide"), 1);
    Step(AnimationPopup::ANIMATION_DURATION);
    EXPECT_FALSE(root->activeSelf());

    // Shown again, then hidden by someone else and shown once more: the count starts over.
    root->SetActive(true);
    // Counting from this second enabling, the popup is switched off at 1 s and on again at 2 s. A
    // leftover timer would hide it at 3 s, but at 4.5 s it must still be up, and it goes at 5 s
    // plus the animation.
    Advance(1.0);
    root->SetActive(false);
    Advance(1.0);
    root->SetActive(true);
    Advance(2.5);
    EXPECT_TRUE(root->activeSelf()) << "3 s after the last enabling, not the first";
    Advance(0.5 + AnimationPopup::ANIMATION_DURATION);
    EXPECT_FALSE(root->activeSelf());
    // One animated hide from the first showing and one from the last. Switching the root off
    // directly does not count as a hide.
    EXPECT_EQ(Count("start:hide"), 2);
}

TEST_F(AnimationPopupTest, ShowDurationWhileStillAnimatingDoesNotHide) {
    MakePopup(PopupAnimationType::moveDown, [](AnimationPopup& p) {
        // The show animation runs from 0.4 to 0.65 s and the self-hide falls due at 0.5 s, in the
        // middle of it. It is ignored like any other hide during an animation, and no later
        // attempt follows.
        p.showDuration = 0.5f;
        p.showDelay = 0.4f;
    });
    root->SetActive(true);
    RunFor(2.0);
    EXPECT_TRUE(root->activeSelf()) << "the self-hide came during the show animation and is dropped";
}

TEST_F(AnimationPopupTest, DestroyOnHideDestroysThePopupInsteadOfDeactivatingIt) {
    MakePopup(PopupAnimationType::moveLeft, [](AnimationPopup& p) { p.destroyOnHide = true; });
    // The reference turns empty when its object is destroyed, whereas the plain root pointer would
    // be left dangling and could not be tested.
    engine::Ref<GameObject> ref(root);
    ShowFully();
    events.clear();
    popup->OnHide();
    Step(AnimationPopup::ANIMATION_DURATION);
    // Destruction is deferred, so one more frame is given for it to take effect before the
    // reference is checked.
    Step();
    EXPECT_FALSE(ref) << "destroyed";
    // Unlike a hide that deactivates the popup, this one ends without animationCompleted.
    EXPECT_EQ(events, (std::vector<std::string>{"start:hide", "completed:hide"}));
}

TEST_F(AnimationPopupTest, TheInterstitialBeforeHidingComesFirstAndTheHideHappensOnce) {
    struct Case {
        bool showInterOnHide;
        bool available;
        bool asksForAnAd;
    };
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << "showInterOnHide " << c.showInterOnHide << ", ad ready " << c.available);
        MakePopup(PopupAnimationType::scale,
                  [&](AnimationPopup& p) { p.showInterOnHide = c.showInterOnHide; });
        // The recorder is shared by all three passes, so requests from the previous one would
        // distort the counts.
        ads->requests.clear();
        ads->interstitialAvailable = c.available;
        // The recorder then keeps the ad's completion callback in pending, and the test decides
        // when the ad closes by calling it.
        ads->completeInterstitials = false;
        ShowFully();

        popup->OnHide();
        // While the ad is up no animation is running yet, so the ignore-while-animating rule alone
        // would not stop this call. It must lead neither to a second request nor to a second hide.
        popup->OnHide();  // a second tap on the close control while the ad is up
        if (c.asksForAnAd) {
            EXPECT_EQ(ads->Positions("popupInterstitial"), (std::vector<std::string>{"popup_hide"}));
            RunFor(1.0);
            EXPECT_TRUE(root->activeSelf()) << "waits for the ad";
            ASSERT_EQ(ads->pending.size(), 1u);
            // Stands for the ad closing: the hide animation starts from this callback, and the
            // frame below carries it to the end.
            ads->pending.front()();
            ads->pending.clear();
        } else {
            EXPECT_EQ(ads->Count("popupInterstitial"), 0);
        }
        Step(AnimationPopup::ANIMATION_DURATION);
        EXPECT_FALSE(root->activeSelf());
        EXPECT_EQ(Count("start:hide"), 1);
        EXPECT_EQ(Count("completed:hide"), 1);
        engine::Object::DestroyImmediate(root->transform()->parent()->gameObject());
        events.clear();
    }
}

TEST_F(AnimationPopupTest, AnAdClosingAfterThePopupWasShownAgainDoesNotHideTheNewShowing) {
    MakePopup(PopupAnimationType::scale, [](AnimationPopup& p) { p.showInterOnHide = true; });
    ads->interstitialAvailable = true;
    ads->completeInterstitials = false;
    ShowFully();
    popup->OnHide();
    // Ends the first showing directly while its ad is still pending, so the callback run below
    // belongs to a showing that is over.
    root->SetActive(false);
    ShowFully();
    // Fatal because front() on an empty vector is undefined behaviour.
    ASSERT_EQ(ads->pending.size(), 1u);
    ads->pending.front()();
    RunFor(1.0);
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(AnimationPopupTest, AnAdClosingAfterThePopupWasDestroyedTouchesNothing) {
    MakePopup(PopupAnimationType::scale, [](AnimationPopup& p) { p.showInterOnHide = true; });
    ads->interstitialAvailable = true;
    ads->completeInterstitials = false;
    ShowFully();
    popup->OnHide();
    engine::Object::Destroy(root);
    // Lets the destruction take effect first, so the callback really runs after the popup is gone.
    Step();
    ASSERT_EQ(ads->pending.size(), 1u);
    ads->pending.front()();
    Step();
    // Only the recorded events can be checked here, since root and popup now point to destroyed
    // objects.
    EXPECT_EQ(Count("completed:hide"), 0);
}

}  // namespace
