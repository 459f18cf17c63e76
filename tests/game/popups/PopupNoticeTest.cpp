// The short notice: its text, and hiding itself on the 62nd frame whatever the frame rate.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PopupFixture.h"
#include "engine/app/RunReport.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupNotice.h"

namespace {

using game::PopupNotice;

class PopupNoticeTest : public popuptest::PopupFixture {};

TEST_F(PopupNoticeTest, ShowsItsTextAndHidesOnTheSixtySecondFrameAtAnyFrameRate) {
    ASSERT_TRUE(Place("PopupNotice"));
    PopupNotice* notice = PopupNotice::Instance();
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->popupNotice->activeSelf());
    EXPECT_EQ(engine::RunReport::Get("popups.notice"), false);

    // 62 frames last about 2.07 s, 1.03 s and 0.52 s at these rates, so a notice hidden after a
    // fixed time could not pass all three. Each round also shows the same notice again after it
    // has hidden itself.
    for (const double frame : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 120.0}) {
        SCOPED_TRACE(frame);
        notice->ShowPopupNotice("Saved!");
        EXPECT_TRUE(notice->popupNotice->activeSelf());
        EXPECT_EQ(notice->txtNotice->text, "Saved!");
        EXPECT_EQ(engine::RunReport::Get("popups.notice"), true);
        for (int i = 1; i <= 61; ++i) {
            Step(frame);
            // Stops at the first frame that fails, so the message names the frame on which the
            // notice went too early.
            ASSERT_TRUE(notice->popupNotice->activeSelf()) << "frame " << i;
        }
        Step(frame);
        EXPECT_FALSE(notice->popupNotice->activeSelf()) << "hidden on the 62nd frame";
        EXPECT_FALSE(notice->isShow);
        // The count must be back at zero, or the next showing would be cut short.
        EXPECT_EQ(notice->_time, 0.0f);
        EXPECT_EQ(engine::RunReport::Get("popups.notice"), false);
    }
}

}  // namespace
