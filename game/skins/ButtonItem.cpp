/*
 * Handles one item button of the skin shop: its icon, its locked or selected look, and what a tap
 * does. Unlocks are stored in PlayerPrefs under a key made from type and index, while the selected
 * item of each type lives in UserData. A tap on an owned item selects it; a locked one goes
 * through a rewarded video, whose callback unlocks the item and then selects it. After a selection
 * the owning list is told to refresh.
 */
#include "game/skins/ButtonItem.h"

#include "engine/assets/Registration.h"
#include "engine/core/StringFormat.h"
#include "engine/core/WeakCall.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/level/LevelAds.h"
#include "game/level/ManagerUI.h"
#include "game/skins/ListItemButtons.h"
#include "game/startup/UserData.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace game {

using engine::FormatInt;

namespace {

void LogShopEvent(const std::string& name, const std::string& idParam, const std::string& idValue) {
    OrbToolKit::OrbAnalytics* analytics = OrbToolKit::OrbFirebase::Analytics();
    if (!analytics) return;
    const ManagerUI* ui = ManagerUI::Instance();
    // Without a ManagerUI the event is still sent, with level 0.
    analytics->LogEvent(name, {{idParam, idValue}, {"level_name", FormatInt(ui ? ui->level : 0)}});
}

}  // namespace

int SelectedItemId(ItemType type) {
    switch (type) {
        case ItemType::premium:
            return UserData::selectedPremium;
        case ItemType::trail:
            return UserData::selectedTrail;
        case ItemType::skin:
            // Skin leaves the switch to reach the final return, which also gives any value outside
            // the enum a result. SetSelectedItemId, by contrast, ignores such a value.
            break;
    }
    return UserData::selectedSkin;
}

void SetSelectedItemId(ItemType type, int id) {
    switch (type) {
        case ItemType::premium:
            UserData::selectedPremium = id;
            return;
        case ItemType::trail:
            UserData::selectedTrail = id;
            return;
        case ItemType::skin:
            UserData::selectedSkin = id;
            return;
    }
}

// ---- lock keys ---------------------------------------------------------------------------------

std::string ButtonItem::GetKeyDataLock(int index, ItemType itemType) {
    // The type name keeps equal indexes apart: skin 3 and trail 3 get different keys. The key is
    // what links a player to past unlocks, so changing any part of it, or the index of an item,
    // loses or misplaces them.
    return std::string(engine::EnumName(itemType)) + kKeyDataUnlock + FormatInt(index);
}

bool ButtonItem::IsUnlocked(int index, ItemType itemType) {
    // A missing entry reads as 0, so an item is locked until SetUnlocked has stored 1.
    return engine::PlayerPrefs::GetInt(GetKeyDataLock(index, itemType), 0) == 1;
}

void ButtonItem::SetUnlocked(int index, ItemType itemType) {
    engine::PlayerPrefs::SetInt(GetKeyDataLock(index, itemType), 1);
}

bool ButtonItem::IsOwned(bool defaultUnlocked, int index, ItemType itemType) {
    // Items unlocked by default need no stored entry.
    return defaultUnlocked || IsUnlocked(index, itemType);
}

bool ButtonItem::IsUnlocked() const {
    return IsOwned(isUnlockedDefault, index, itemType);
}

bool ButtonItem::IsLocked() const {
    // This reads the badge on screen, not the stored unlock, so the answer is as fresh as the last
    // RefreshState. Without a badge it is false.
    const engine::GameObject* badge = goAD.Get();
    return badge && badge->activeSelf();
}

void ButtonItem::SetUnlocked() const {
    SetUnlocked(index, itemType);
}

// ---- drawing -----------------------------------------------------------------------------------

void ButtonItem::UpdateData(int newIndex, const std::string& icon, bool unlockedDefault,
                            ListItemButtons* owner) {
    // itemType is not set here although the icon scale depends on it, so it must be right before
    // this call. RefreshState uses the index and default flag stored here, so it belongs after.
    listItemButtons = owner;
    index = newIndex;
    isUnlockedDefault = unlockedDefault;
    if (engine::Image* image = imageIcon.Get()) {
        image->sprite = icon;
        // The native size comes from the sprite, so the sprite has to be assigned first. Premium
        // items share the skin scale.
        image->SetNativeSize();
        const float scale = itemType == ItemType::trail ? kTrailIconScale : kSkinIconScale;
        image->transform()->SetLocalScale({scale, scale, 1.0f});
    }
}

void ButtonItem::RefreshState(int selectedId) {
    const bool owned = IsUnlocked();
    if (engine::GameObject* badge = goAD.Get()) badge->SetActive(!owned);
    if (engine::Image* image = imageIcon.Get())
        image->color = engine::Color(1, 1, 1, owned ? 1.0f : kLockedIconAlpha);
    if (engine::GameObject* frame = goSelected.Get()) frame->SetActive(index == selectedId);
}

// ---- taps --------------------------------------------------------------------------------------

void ButtonItem::OnClick() {
    if (IsLocked()) return;
    UpdateSelectedData();
}

void ButtonItem::OnAdTapped() {
    // Nothing is unlocked at the tap; that is left to CallBackAction, handed over as the reward
    // callback.
    LevelAds::Current().ShowRewardedVideo("popup_skin", engine::WeakCall(this, &ButtonItem::CallBackAction));
}

void ButtonItem::UpdateSelectedData() {
    // The choice is stored before the owner refreshes, so whatever the refresh reads back is
    // already the new selection. Without an owner the choice is still saved and logged.
    SetSelectedItemId(itemType, index);
    ListItemButtons* owner = listItemButtons.Get();
    if (owner) owner->RefreshData();
    // The type name is part of the id because premium items and skins share the event
    // "Shop_use_cat" below.
    const std::string id = std::string(engine::EnumName(itemType)) + FormatInt(index);
    if (itemType == ItemType::trail) {
        LogShopEvent("Shop_use_trail", "trail_id", id);
        if (owner) owner->RefreshTrail();
    } else {
        LogShopEvent("Shop_use_cat", "cat_id", id);
        if (owner) owner->RefreshSkins();
    }
}

void ButtonItem::CallBackAction() {
    // The unlock is stored first, so that a redraw during the selection finds the item owned.
    // UpdateSelectedData is called directly because OnClick would refuse while the badge is still
    // showing. As a result, the "use" event is logged before the "unlock" event.
    SetUnlocked();
    UpdateSelectedData();
    ManagerUI* ui = ManagerUI::Instance();
    if (itemType == ItemType::trail) {
        LogShopEvent("Shop_unlock_trail", "trail_id", "Unlock_Trail" + FormatInt(index));
        if (ui) ui->GetLockedTrailId();
    } else {
        LogShopEvent("Shop_unlock_cat", "cat_id", "Unlock_Skin" + FormatInt(index));
        if (ui) ui->GetLockedSkinId();
    }
}

ENGINE_REGISTER_COMPONENT(ButtonItem) {
    r.Field("itemType", &ButtonItem::itemType)
        .Field("index", &ButtonItem::index)
        .Field("imageIcon", &ButtonItem::imageIcon)
        .Field("goSelected", &ButtonItem::goSelected)
        .Field("goAD", &ButtonItem::goAD)
        .Field("listItemButtons", &ButtonItem::listItemButtons)
        .Field("isUnlockedDefault", &ButtonItem::isUnlockedDefault)
        .Field("keynameDataUnlock", &ButtonItem::keynameDataUnlock)
        .Method("OnClick", &ButtonItem::OnClick)
        .Method("OnAdTapped", &ButtonItem::OnAdTapped);
}

}  // namespace game
