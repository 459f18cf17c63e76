// Every popup the HUD can open has a way back: a player taps it open, finds it in front of the
// level (the joystick does not move under it), taps its close control and can then start the
// level with the first press as if the popup had never been opened.

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/level/ManagerUI.h"

namespace leveltest {
namespace {

struct HudPopup {
    const char* name;
    const char* openButton;
    const char* popup;
    const char* closeButton;
};
void PrintTo(const HudPopup& c, std::ostream* os) {
    *os << c.name;
}

class HudPopupsTest : public LevelFixture, public ::testing::WithParamInterface<HudPopup> {
protected:
    bool PopupShown(const char* path) {
        return ui().transform()->Find(path)->gameObject()->activeInHierarchy();
    }
};

TEST_P(HudPopupsTest, OpensInFrontOfTheLevelAndClosesBackToIt) {
    const HudPopup& c = GetParam();
    LoadLevel(kLevel2);
    Tap(c.openButton);
    ASSERT_TRUE(PopupShown(c.popup)) << "the HUD button opens it";
    RunFor(0.5);

    TapAt({30, 30});  // a press on the dimmed screen around the popup
    EXPECT_TRUE(Shown(ui().goHomeUI)) << "the joystick does not take presses under the popup";
    EXPECT_EQ(analytics->Count("level_start"), 0);

    Tap(c.closeButton);
    EXPECT_FALSE(PopupShown(c.popup));
    EXPECT_FALSE(Shown(ui().goOverLaySkinShop));

    TapAt({540, 700});
    EXPECT_FALSE(Shown(ui().goHomeUI)) << "the level starts at the first press after closing";
    EXPECT_TRUE(Shown(ui().btnBack));
    EXPECT_EQ(analytics->Count("level_start"), 1);
}

INSTANTIATE_TEST_SUITE_P(Hud, HudPopupsTest,
                         ::testing::Values(HudPopup{"SkinShop", "IngameUI/BtnSkinShop", "PopupSkinShop",
                                                    "PopupSkinShop/BtnClose"},
                                           HudPopup{"Settings", "StarMenu/BtnSettings", "PopupSettings",
                                                    "PopupSettings/Panel/BtnClose"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace leveltest
