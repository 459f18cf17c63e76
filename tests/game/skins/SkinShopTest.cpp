// The skin shop as a player uses it: the tabs fill from the catalogue, owned items are selected
// with a tap, locked ones unlock for a rewarded video, and the close control waits for its
// interstitial.

#include <gtest/gtest.h>

#include "SkinLevelFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"
#include "game/skins/ButtonItem.h"
#include "game/skins/CatSkin.h"
#include "game/skins/ListItemButtons.h"
#include "game/skins/PopupSkin.h"
#include "game/skins/SkinConfig.h"
#include "game/startup/UserData.h"

namespace skintest {
namespace {

using game::ButtonItem;
using game::ItemType;
using game::UserData;
using Names = std::vector<std::string>;

// Drives the skin shop through taps on object paths in the level's UI and checks the cells, the
// selection in UserData, the analytics events and the look of the playing cat. OpenShop comes
// before the taps, since it loads the level, opens the popup and empties the ad log. The flags of
// the recording ad object decide whether a video earns its reward and whether an interstitial
// finishes at once. The last test builds a small tab by hand instead, to get a catalogue shorter
// than its cells.
class SkinShopTest : public SkinLevelFixture {
protected:
    void OpenShop() {
        LoadLevel(kCatLevel);
        Tap("IngameUI/BtnSkinShop");
        RunFor(0.3);  // the first tab shows and the popup has scaled in
        // Clearing the log here lets a test expect an exact list of requests from its own taps,
        // whatever the level load and the opening asked for.
        ads->requests.clear();
    }
    ButtonItem& CellOf(const char* tab, int i) {
        engine::Transform* cell =
            ui().transform()->Find("PopupSkinShop/" + std::string(tab) + "/Cell" + std::to_string(i));
        EXPECT_NE(cell, nullptr);
        return *cell->gameObject()->GetComponent<ButtonItem>();
    }
    static bool Badge(const ButtonItem& cell) { return cell.goAD->activeSelf(); }
    static bool Frame(const ButtonItem& cell) { return cell.goSelected->activeSelf(); }
    static game::CatSkin& CatLook() { return *Cat().GetComponentInChildren<game::CatSkin>(true); }
    void TapCell(const char* tab, int i) {
        Tap("PopupSkinShop/" + std::string(tab) + "/Cell" + std::to_string(i));
    }
    // The badge is a child of the cell with its own tap: this one asks for the video, while
    // TapCell on a locked item selects nothing and requests nothing.
    void TapBadge(const char* tab, int i) {
        Tap("PopupSkinShop/" + std::string(tab) + "/Cell" + std::to_string(i) + "/AD");
    }
};

TEST_F(SkinShopTest, TabsShowEveryItemWithItsStateAndTheSelection) {
    ButtonItem::SetUnlocked(3, ItemType::skin);
    UserData::selectedSkin = 3;
    OpenShop();
    EXPECT_TRUE(UiShown("PopupSkinShop/TabSkin"));
    EXPECT_FALSE(UiShown("PopupSkinShop/TabPremium"));
    const game::SkinConfigScriptable& catalogue = *ui().skinConfig;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "skin " << i);
        ButtonItem& cell = CellOf("TabSkin", i);
        // Skin 0 is owned from the start and skin 3 through the unlock above. Two owned skins keep
        // the two marks apart: cell 0 shows neither badge nor frame, cell 3 shows the frame, and
        // the other four show the badge.
        const bool owned = i == 0 || i == 3;
        EXPECT_EQ(cell.index, i);
        EXPECT_EQ(cell.imageIcon->sprite, catalogue.listSkinConfigs[i].icon);
        EXPECT_EQ(cell.imageIcon->color.a, owned ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(cell.imageIcon->transform()->localScale().x, 1.3f);
        EXPECT_EQ(Badge(cell), !owned);
        EXPECT_EQ(Frame(cell), i == 3);
    }

    Tap("PopupSkinShop/TabHeaders/BtnTabTrail");
    EXPECT_FALSE(UiShown("PopupSkinShop/TabSkin"));
    EXPECT_TRUE(UiShown("PopupSkinShop/TabTrail"));
    EXPECT_FLOAT_EQ(CellOf("TabTrail", 2).imageIcon->transform()->localScale().x, 0.9f);
    EXPECT_FALSE(Badge(CellOf("TabTrail", 0))) << "trail 0 is every install's own";
    EXPECT_TRUE(Frame(CellOf("TabTrail", 0)));
    EXPECT_TRUE(Badge(CellOf("TabTrail", 1)));

    Tap("PopupSkinShop/TabHeaders/BtnTabPremium");
    // With selectedPremium at -1, as on a fresh install, no cell index can match, so the tab has
    // no frame at all.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Frame(CellOf("TabPremium", i))) << "no premium skin is worn";
}

TEST_F(SkinShopTest, ATapOnALockedItemWaitsForItsVideoWhichUnlocksAndSelectsIt) {
    OpenShop();
    TapCell("TabSkin", 2);
    EXPECT_EQ(UserData::selectedSkin, 0) << "locked: the tap selects nothing";
    EXPECT_TRUE(ads->requests.empty());
    EXPECT_EQ(analytics->Count("Shop_use_cat"), 0);

    // By the time this tap is done the reward has saved the unlock, selected the item, updated
    // both the old and the new cell, sent the use and unlock events and dressed the cat.
    TapBadge("TabSkin", 2);
    EXPECT_EQ(Rewarded(), Names{"popup_skin"});
    EXPECT_TRUE(ButtonItem::IsUnlocked(2, ItemType::skin));
    EXPECT_EQ(UserData::selectedSkin, 2);
    EXPECT_FALSE(Badge(CellOf("TabSkin", 2)));
    EXPECT_TRUE(Frame(CellOf("TabSkin", 2)));
    EXPECT_FALSE(Frame(CellOf("TabSkin", 0)));
    EXPECT_EQ(analytics->LastParam("Shop_use_cat", "cat_id"), "skin2");
    EXPECT_EQ(analytics->LastParam("Shop_use_cat", "level_name"), "2");
    EXPECT_EQ(analytics->LastParam("Shop_unlock_cat", "cat_id"), "Unlock_Skin2");
    EXPECT_EQ(analytics->LastParam("Shop_unlock_cat", "level_name"), "2");
    EXPECT_EQ(CatLook().catMeshs[0]->sharedMaterial, ui().skinConfig->listSkinConfigs[2].catMaterial)
        << "the playing cat wears it at once";

    TapCell("TabSkin", 0);
    EXPECT_EQ(UserData::selectedSkin, 0) << "an owned item is selected with a tap";
    // One use event came from the unlock, which also selects, and one from this tap. Selecting an
    // owned item adds no unlock event.
    EXPECT_EQ(analytics->Count("Shop_use_cat"), 2);
    EXPECT_EQ(analytics->Count("Shop_unlock_cat"), 1);
}

TEST_F(SkinShopTest, AnUnfinishedVideoUnlocksNothing) {
    ads->rewardEarned = false;
    OpenShop();
    TapBadge("TabSkin", 4);
    EXPECT_EQ(Rewarded(), Names{"popup_skin"});
    EXPECT_FALSE(ButtonItem::IsUnlocked(4, ItemType::skin));
    EXPECT_TRUE(Badge(CellOf("TabSkin", 4)));
    EXPECT_EQ(analytics->Count("Shop_unlock_cat"), 0);
}

TEST_F(SkinShopTest, UnlocksMoveTheTryOutAndProgressTargetsPastTheNewItem) {
    OpenShop();
    // The offer is put on the very trail about to be unlocked. Once trail 1 is owned there is
    // nothing left to try out, so the unlock has to move the target on to trail 2.
    ui().trailTryOutId = 1;
    Tap("PopupSkinShop/TabHeaders/BtnTabTrail");
    TapBadge("TabTrail", 1);
    EXPECT_TRUE(ButtonItem::IsUnlocked(1, ItemType::trail));
    EXPECT_EQ(UserData::selectedTrail, 1);
    EXPECT_EQ(analytics->LastParam("Shop_use_trail", "trail_id"), "trail1");
    EXPECT_EQ(analytics->LastParam("Shop_unlock_trail", "trail_id"), "Unlock_Trail1");
    EXPECT_EQ(ui().trailTryOutId, 2) << "the next try-out is the next locked trail";
    EXPECT_EQ(ShownTrails(CatLook()), Names{"TrailWhite"});
    EXPECT_TRUE(Cat().goTrail->activeSelf()) << "the playing cat shows its new trail";

    Tap("PopupSkinShop/TabHeaders/BtnTabPremium");
    TapBadge("TabPremium", 0);
    EXPECT_EQ(UserData::selectedPremium, 0);
    EXPECT_EQ(analytics->LastParam("Shop_use_cat", "cat_id"), "premium0");
    EXPECT_EQ(analytics->LastParam("Shop_unlock_cat", "cat_id"), "Unlock_Skin0");
    EXPECT_EQ(UserData::lastShowedPremiumId, 1) << "the bar now fills for the next locked skin";
    EXPECT_EQ(ShownAccessories(CatLook()), Names{"Crown"});
}

TEST_F(SkinShopTest, CloseWaitsForItsInterstitialThenGivesTheLevelBack) {
    OpenShop();
    // The continuation is now kept in ads->pending instead of being run, which holds the ad open
    // so that the shop can be checked in between.
    ads->completeInterstitials = false;
    Tap("PopupSkinShop/BtnClose");
    EXPECT_EQ(ads->Positions("directInterstitial"), Names{"Close_Shop"});
    EXPECT_TRUE(ads->Positions("interstitial").empty()) << "not through the level rule of the ad glue";
    EXPECT_TRUE(Shown(ui().goPopupSkinShop));
    ASSERT_EQ(ads->pending.size(), 1u);
    ads->pending[0]();
    EXPECT_FALSE(Shown(ui().goPopupSkinShop));
    EXPECT_FALSE(Shown(ui().goOverLaySkinShop));
}

TEST_F(SkinShopTest, CellsBeyondTheCatalogueAreHiddenAndReported) {
    LoadLevel(kLevel2);
    auto catalogue = std::make_shared<game::SkinConfigScriptable>();
    catalogue->listPremiumConfigs.resize(2);
    catalogue->listPremiumConfigs[1].itemId = 1;
    engine::GameObject* tab = engine::GameObject::CreateUI("Tab");
    // The tab stays inactive while its type, catalogue and cells are filled in, because the list
    // sets up its cells when it becomes active and needs those fields by then.
    tab->SetActive(false);
    auto* list = tab->AddComponent<game::ListItemButtons>();
    list->tabItemType = ItemType::premium;
    list->skinConfig = catalogue;
    // Three cells meet two entries: cells 0 and 1 get one each and Cell2 has none left, so it is
    // hidden.
    for (int i = 0; i < 3; ++i) {
        auto* cell = engine::GameObject::CreateUI("Cell" + std::to_string(i), tab->transform())
                         ->AddComponent<ButtonItem>();
        cell->itemType = ItemType::premium;
        list->buttonItems.push_back(cell);
    }
    tab->SetActive(true);
    EXPECT_EQ(list->buttonItems[1]->index, 1);
    EXPECT_TRUE(list->buttonItems[1]->gameObject()->activeSelf());
    EXPECT_FALSE(list->buttonItems[2]->gameObject()->activeSelf());
    EXPECT_EQ(log().Count("ListItemButtons 'Tab': 3 cells for 2 premium entries; the extra cells are hidden"),
              1);
}

}  // namespace
}  // namespace skintest
