/*
 * Switches the shop between its tabs and closes it by way of an interstitial. Changing tabs only
 * toggles objects; a tab's content is drawn by its own OnEnable when it becomes active.
 */
#include "game/skins/PopupSkin.h"

#include "engine/assets/Registration.h"
#include "game/level/LevelAds.h"
#include "game/level/ManagerUI.h"

namespace game {

void PopupSkin::OnEnable() {
    // Only the first enable schedules the basic skins tab; later openings leave the tabs in the
    // state they were in.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    Invoke(&PopupSkin::ShowFirstTab, kFirstTabDelay);
}

void PopupSkin::ShowFirstTab() {
    if (engine::GameObject* tab = tabSkin.Get()) tab->SetActive(true);
}

void PopupSkin::ShowTab(ItemType type) {
    // The pairs point at the member Refs instead of copying them, and a tab that is not set is
    // skipped below.
    const std::pair<ItemType, const engine::Ref<engine::GameObject>*> tabs[] = {
        {ItemType::skin, &tabSkin}, {ItemType::premium, &tabPremium}, {ItemType::trail, &tabTrail}};
    for (const auto& [tabType, tab] : tabs)
        if (engine::GameObject* go = tab->Get()) go->SetActive(tabType == type);
}

void PopupSkin::OnCloseTapped() {
    engine::Ref<PopupSkin> self(this);
    // The shop may be gone by the time the ad ends, hence the Ref. Hiding happens inside the
    // callback, so the shop stays up until then.
    LevelAds::Current().ShowInterstitialDirect("Close_Shop", [self] {
        PopupSkin* shop = self.Get();
        if (!shop) return;
        shop->gameObject()->SetActive(false);
        if (ManagerUI* ui = ManagerUI::Instance())
            if (engine::GameObject* overlay = ui->goOverLaySkinShop.Get()) overlay->SetActive(false);
    });
}

ENGINE_REGISTER_COMPONENT(PopupSkin) {
    r.Field("tabSkin", &PopupSkin::tabSkin)
        .Field("tabPremium", &PopupSkin::tabPremium)
        .Field("tabTrail", &PopupSkin::tabTrail)
        .Method("OnCloseTapped", &PopupSkin::OnCloseTapped)
        .Method("OnTabSkinTapped", &PopupSkin::OnTabSkinTapped)
        .Method("OnTabPremiumTapped", &PopupSkin::OnTabPremiumTapped)
        .Method("OnTabTrailTapped", &PopupSkin::OnTabTrailTapped);
}

}  // namespace game
