// UI tweens: fades, fills and anchored moves, on the real clock while the game is paused.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

using namespace engine;

namespace {

// Runs fades, fills and moves on an image and a label, and samples them partway and after the end.
// RunFor advances the clock, and linear easing makes the halfway values easy to predict. Tweens
// with SetUpdate(true) go on while the time scale is zero, and the others wait. The remaining
// tests cover killing tweens by target, clamping, and a target destroyed in mid tween.
class UITweensTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        GameObject* go = MakeRect(canvas, "Bar", Vector2::zero, {200, 50});
        image = go->AddComponent<Image>();
        image->type = ImageType::Filled;
        // Starts empty, so a fill tween to 1 is at 0.5 halfway.
        image->SetFillAmount(0);
        label = MakeRect(canvas, "Label", Vector2::zero, {200, 50})->AddComponent<Text>();
    }
    GameObject* canvas = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
};

TEST_F(UITweensTest, FadeAndFillRunOnTheRealClockWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    Tweens::Fade(image, 0.0f, 1.0f).SetUpdate(true).SetEase(Ease::Linear);
    Tweens::Fade(label, 0.25f, 1.0f).SetUpdate(true).SetEase(Ease::Linear);
    Tweens::FillAmount(image, 1.0f, 1.0f).SetUpdate(true).SetEase(Ease::Linear);
    RunFor(0.5);
    EXPECT_NEAR(image->color.a, 0.5f, 0.02f);
    // The label goes from 1 to 0.25, so halfway it is at 1 - 0.75 / 2 = 0.625. The tolerance
    // allows for the frame on which the sample falls.
    EXPECT_NEAR(label->color.a, 0.625f, 0.02f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.02f);
    // This brings the total to 1.1 seconds, past the end of the one second tweens, so the end
    // values must be exact.
    RunFor(0.6);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FLOAT_EQ(label->color.a, 0.25f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(UITweensTest, GroupFadeDimsEveryGraphicBelowWithoutTouchingTheirColours) {
    auto* group = canvas->AddComponent<CanvasGroup>();
    Time::SetTimeScale(0);
    Tweens::Fade(group, 0.0f, 1.0f).SetUpdate(true).SetEase(Ease::Linear);
    RunFor(0.5);
    // The group's alpha shows up in the colour used for drawing, while the widget's own colour
    // keeps its alpha of 1.
    EXPECT_NEAR(image->drawColor().a, 0.5f, 0.02f);
    EXPECT_NEAR(label->drawColor().a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

TEST_F(UITweensTest, ScaledTweensWaitWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    Tweens::Fade(image, 0.0f, 1.0f);
    RunFor(2.0);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

TEST_F(UITweensTest, KillByTargetStopsTheTweensOfThatWidgetOnly) {
    Tweens::Fade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::FillAmount(image, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Fade(label, 0.0f, 1.0f).SetEase(Ease::Linear);
    RunFor(0.25);
    // Kill returns how many tweens it stopped: the fade and the fill of the image. The label's
    // fade has another target and runs to its end.
    EXPECT_EQ(Tweens::Kill(image), 2);
    const float alpha = image->color.a;
    RunFor(1.0);
    EXPECT_FLOAT_EQ(image->color.a, alpha);
    EXPECT_FLOAT_EQ(label->color.a, 0.0f);
}

TEST_F(UITweensTest, FillAmountTweenIsClampedLikeTheField) {
    Tweens::FillAmount(image, 1.5f, 0.5f).SetEase(Ease::Linear);
    RunFor(1.0);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(UITweensTest, AnchoredAndLocalMovesOfAUiTransform) {
    RectTransform* rect = image->rectTransform();
    Tweens::AnchorPosX(rect, 300.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    RunFor(0.6);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(300, 0));
    Tweens::LocalMoveY(rect, -200.0f, 0.5f);
    RunFor(0.6);
    // The rectangle is anchored at the canvas centre, so its local y and anchored y are the same
    // number. The move on y must keep the x reached before.
    EXPECT_EQ(rect->anchoredPosition(), Vector2(300, -200));
    // The canvas centre is (540, 960) on screen, which puts the widget at (840, 760).
    EXPECT_EQ(Vector2(rect->position()), Vector2(540 + 300, 960 - 200));
}

TEST_F(UITweensTest, TweenOfADestroyedWidgetEndsQuietly) {
    bool completed = false;
    Tweens::Fade(image, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    RunFor(0.2);
    Object::Destroy(image->gameObject());
    RunFor(1.0);
    // The tween ends with its target, and an end of that kind does not count as completion.
    EXPECT_FALSE(completed);
}

}  // namespace
