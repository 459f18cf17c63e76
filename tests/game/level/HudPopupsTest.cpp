// Every popup the HUD can open has a way back: a player taps it open, finds it in front of the
// level (the joystick does not move under it), taps its close control and can then start the
// level with the first press as if the popup had never been opened.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LevelFixture.h"
#include "engine/ui/Button.h"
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

const HudPopup kHudPopups[] = {
    {"SkinShop", "IngameUI/BtnSkinShop", "PopupSkinShop", "PopupSkinShop/BtnClose"},
    {"Settings", "StarMenu/BtnSettings", "PopupSettings", "PopupSettings/Panel/BtnClose"},
};

INSTANTIATE_TEST_SUITE_P(Hud, HudPopupsTest, ::testing::ValuesIn(kHudPopups),
                         [](const auto& info) { return std::string(info.param.name); });

// A HUD button added later must either join the table above or be known not to open a popup.
using HudButtonsTest = LevelFixture;

TEST_F(HudButtonsTest, EachIsOneOfTheWalkedPopupsOrTheBackButton) {
    LoadLevel(kLevel2);
    std::set<std::string> walked{"IngameUI/BtnBack"};  // restarts the level; opens nothing
    for (const HudPopup& c : kHudPopups)
        walked.insert(c.openButton);
    for (const char* group : {"IngameUI", "HomeUI", "StarMenu"}) {
        engine::Transform* root = ui().transform()->Find(group);
        ASSERT_NE(root, nullptr) << group;
        for (engine::Button* button : root->gameObject()->GetComponentsInChildren<engine::Button>(true)) {
            std::string path = button->gameObject()->name();
            for (engine::Transform* t = button->transform()->parent(); t && t != ui().transform();
                 t = t->parent())
                path = t->gameObject()->name() + "/" + path;
            EXPECT_TRUE(walked.count(path)) << path << " opens something the walk above does not cover";
        }
    }
}

}  // namespace
}  // namespace leveltest
