// The overlay canvas's loading popup, spinner and no-video toast, on the shipped prefab.

#include <gtest/gtest.h>

#include "CommonTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonCanvas.h"
#include "toolkit/common/OrbCommonPopupLoading.h"
#include "toolkit/common/RotateLoop.h"
#include "toolkit/common/ToastNoVideo.h"

namespace {

using OrbToolKit::OrbCommon;
using OrbToolKit::OrbCommonPopupLoading;
using OrbToolKit::ToastNoVideo;

// Fetches the popup and the toast through OrbCommon::UI(), which creates the service and its
// canvas on first use. A canvas that failed to load would make these helpers dereference null.
class CommonCanvasTest : public commontest::CommonServicesTest {
protected:
    OrbCommonPopupLoading& popup() { return *OrbCommon::UI()->PopupLoading; }
    ToastNoVideo& toast() { return *OrbCommon::UI()->goToastNoVideo; }
    bool PopupShown() { return popup().gameObject()->activeInHierarchy(); }
};

TEST_F(CommonCanvasTest, LoadingPopupShowsTheAdBadgeOnlyWhenAsked) {
    // The order matters: the same popup is shown first with the badge and then without it, so the
    // second pass proves that the badge is switched off again.
    for (bool withBadge : {true, false}) {
        SCOPED_TRACE(withBadge);
        popup().ShowLoading(withBadge, 20);
        EXPECT_TRUE(PopupShown());
        ASSERT_TRUE(popup().IconAds);
        EXPECT_EQ(popup().IconAds->activeSelf(), withBadge);
        popup().HideLoading();
        EXPECT_FALSE(PopupShown());
    }
}

TEST_F(CommonCanvasTest, LoadingPopupTimesOutOnRealTimeWhileTheGameIsPaused) {
    // A time scale of 0 stops scaled time. The 2 s time-out must still fall between 1.9 s and 2.1
    // s, so that a paused game cannot leave the popup up.
    engine::Time::SetTimeScale(0);
    popup().ShowLoading(true, 2);
    RunFor(1.9);
    EXPECT_TRUE(PopupShown());
    RunFor(0.2);
    EXPECT_FALSE(PopupShown());
}

TEST_F(CommonCanvasTest, AnEarlierTimeOutDoesNotHideALaterShow) {
    // On one clock, the first time-out is due at 2 s, but the popup is hidden at 1 s and shown
    // again until 6 s. The check at 3 s would fail if the first time-out were still running. The
    // last show, made at 3 s for 1 s, must end at 4 s: visible at 3.9 s, hidden at 4.1 s.
    popup().ShowLoading(true, 2);
    RunFor(1);
    popup().HideLoading();
    popup().ShowLoading(false, 5);
    RunFor(2);
    EXPECT_TRUE(PopupShown());
    popup().ShowLoading(true, 1);  // showing again restarts the time-out
    RunFor(0.9);
    EXPECT_TRUE(PopupShown());
    RunFor(0.2);
    EXPECT_FALSE(PopupShown());
}

TEST_F(CommonCanvasTest, SpinnerTurnsClockwiseAtItsSpeed) {
    popup().ShowLoading(false, 20);
    auto* spinner = popup().GetComponentInChildren<OrbToolKit::RotateLoop>();
    ASSERT_NE(spinner, nullptr);
    ASSERT_TRUE(spinner->rectComponent);
    EXPECT_FLOAT_EQ(spinner->rotateSpeed, -200);
    // Half a second at -200 degrees a second turns the spinner by -100, which the angle reports as
    // 360 - 100 = 260. A negative turn about z is clockwise on screen.
    RunFor(0.5);
    EXPECT_NEAR(spinner->rectComponent->localEulerAngles().z, 260, 0.5);  // -100 degrees
}

// One sample of the toast's timeline. A negative `bgAlpha` means that the exact alphas are not
// checked in that row, just that the fade-out is under way.
struct ToastState {
    double at;  // seconds after StartShow
    float bgAlpha, textAlpha, bgY;
    bool shown;
};

TEST_F(CommonCanvasTest, ToastFadesInHoldsDriftsUpFadingOutAndHides) {
    ToastNoVideo& t = toast();
    // Switching off and on gives a freshly enabled toast whatever its state was. The restart test
    // below calls StartShow without this and still finds the toast active.
    t.gameObject()->SetActive(false);
    t.gameObject()->SetActive(true);
    t.StartShow("Video is not ready yet");
    EXPECT_EQ(t.text->text, "Video is not ready yet");
    // No frame has run yet, so StartShow itself must set the start state: both parts transparent
    // and the background at y 200.
    EXPECT_EQ(t.bg->color, engine::Color(0, 0, 0, 0));
    EXPECT_EQ(t.text->color, engine::Color(1, 1, 1, 0));
    EXPECT_EQ(t.bg->transform()->localPosition(), engine::Vector3(0, 200, 0));

    // The fade-in ends at 0.5 s and the hold at 1.5 s; the drift from 200 to 600 then takes until
    // 3 s. At 2.25 s half of it is done: 200 + 400 / 2 = 400.
    const ToastState states[] = {
        {0.25, 0.4f, 0.5f, 200, true},   // linear fade-in, halfway
        {0.5, 0.8f, 1.0f, 200, true},    // faded in
        {1.5, 0.8f, 1.0f, 200, true},    // end of the 1 s hold
        {2.25, -1, -1, 400, true},       // linear drift, halfway; fading out
        {3.05, 0.0f, 0.0f, 600, false},  // done and hidden
        {4.5, 0.0f, 0.0f, 600, false},
    };
    double elapsed = 0;
    for (const ToastState& s : states) {
        SCOPED_TRACE(s.at);
        // The sample times count from StartShow, while RunFor takes a duration, hence the
        // difference from the previous sample.
        RunFor(s.at - elapsed);
        elapsed = s.at;
        if (s.bgAlpha >= 0) {
            EXPECT_NEAR(t.bg->color.a, s.bgAlpha, 0.02f);
            EXPECT_NEAR(t.text->color.a, s.textAlpha, 0.02f);
        } else {
            EXPECT_GT(t.bg->color.a, 0.0f);
            EXPECT_LT(t.bg->color.a, 0.8f);
            EXPECT_LT(t.text->color.a, 1.0f);
        }
        // The drift covers 400 units in 1.5 s, about 4.4 per frame of 1/60 s, so the tolerance of
        // 3.5 allows less than one frame of slip.
        EXPECT_NEAR(t.bg->transform()->localPosition().y, s.bgY, 3.5f);
        EXPECT_EQ(t.gameObject()->activeSelf(), s.shown);
    }
    EXPECT_EQ(t.bg->color.r, 0.0f);
    EXPECT_EQ(t.text->color.r, 1.0f);
}

TEST_F(CommonCanvasTest, RestartingTheToastStartsItOverAndTheOldRunNeverHidesIt) {
    ToastNoVideo& t = toast();
    t.StartShow("first");
    // The first run is now in mid-drift and due to hide the toast 0.75 s later. One second into
    // the second run that moment has passed, yet the toast must be in its hold: alpha 0.8 and y
    // 200. Another 2.1 s brings the second run to 3.1 s, past its own end at 3 s.
    RunFor(2.25);
    t.StartShow("second");
    EXPECT_EQ(t.text->text, "second");
    EXPECT_EQ(t.bg->transform()->localPosition(), engine::Vector3(0, 200, 0));
    RunFor(1.0);  // the first run would have hidden the toast by now
    EXPECT_TRUE(t.gameObject()->activeSelf());
    EXPECT_NEAR(t.bg->color.a, 0.8f, 0.02f);
    EXPECT_NEAR(t.bg->transform()->localPosition().y, 200, 0.01f);
    RunFor(2.1);
    EXPECT_FALSE(t.gameObject()->activeSelf());
}

}  // namespace
