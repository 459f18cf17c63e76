// The skin state in the run report (--report): owned items by type, the selections, the progress
// bar and the try-out trail.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "SkinLevelFixture.h"
#include "engine/app/RunReport.h"
#include "game/level/ManagerUI.h"
#include "game/skins/ButtonItem.h"
#include "game/startup/UserData.h"

namespace skintest {
namespace {

using engine::RunReport;
using game::ButtonItem;
using game::ItemType;
using game::UserData;

using SkinReportTest = SkinLevelFixture;

// Compares the skins section of the run report before and after the skin state changes in a loaded
// level. The first check takes the whole section, so an added or missing field fails it too. The
// later ones read single values by dotted path, after unlocks, a trail selection and a win popup
// have changed the state behind them.
TEST_F(SkinReportTest, ReportsOwnershipSelectionsProgressAndTheTryOutTrail) {
    LoadLevel(kLevel2);
    EXPECT_EQ(engine::BuildRunReport(runtime())["fields"]["skins"], nlohmann::json::parse(R"({
        "owned": {"skin": [0], "premium": [], "trail": [0]},
        "selectedSkin": 0, "selectedPremium": -1, "selectedTrail": 0,
        "progressPercent": 0, "progressPremiumId": 0, "trailTryOutId": -1})"))
        << "a fresh install";

    ButtonItem::SetUnlocked(3, ItemType::skin);
    ButtonItem::SetUnlocked(1, ItemType::premium);
    ButtonItem::SetUnlocked(5, ItemType::trail);
    UserData::selectedTrail = 5;
    // The result is dropped because the call is made for its effect on trailTryOutId: trail 1 is
    // the lowest locked one, so -1 becomes 1.
    ui().GetLockedTrailId();
    ui().ShowPopupWin();
    EXPECT_EQ(RunReport::Get("skins.owned.skin"), nlohmann::json::parse("[0, 3]"));
    EXPECT_EQ(RunReport::Get("skins.owned.premium"), nlohmann::json::parse("[1]"));
    EXPECT_EQ(RunReport::Get("skins.owned.trail"), nlohmann::json::parse("[0, 5]"));
    EXPECT_EQ(RunReport::Get("skins.selectedTrail"), 5);
    EXPECT_EQ(RunReport::Get("skins.progressPercent"), 25);
    EXPECT_EQ(RunReport::Get("skins.trailTryOutId"), 1);
}

}  // namespace
}  // namespace skintest
