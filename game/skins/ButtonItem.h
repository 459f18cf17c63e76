#pragma once
// ButtonItem: one cell of the skin shop. It shows an item's icon, a frame when the item is the one
// selected, and a video badge while the item is locked. A tap on an owned item selects it; a tap on
// the badge plays a rewarded video ("popup_skin") whose reward unlocks and selects the item.
//
// It also owns the item lock keys, which the level UI's reward popups and the run report use too:
// the ItemType member name, "item_unlock", then the id ("premiumitem_unlock0", "trailitem_unlock5").
// A key holding 1 means unlocked; absent or any other value means locked.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/skins/ItemType.h"

namespace engine {
class Image;
}

namespace game {

class ListItemButtons;

class ButtonItem : public engine::Component {
public:
    static constexpr const char* kKeyDataUnlock = "item_unlock";

    ItemType itemType = ItemType::skin;
    // The id of the item shown (its position in the catalogue list).
    int index = 0;
    engine::Ref<engine::Image> imageIcon;
    // Selection frame, and the video badge shown while the item is locked.
    engine::Ref<engine::GameObject> goSelected;
    engine::Ref<engine::GameObject> goAD;
    // The shop tab this cell belongs to.
    engine::Ref<ListItemButtons> listItemButtons;
    bool isUnlockedDefault = false;
    std::string keynameDataUnlock = kKeyDataUnlock;

    // The lock key of an item.
    static std::string GetKeyDataLock(int index, ItemType itemType);
    // Whether the lock key holds 1 (the catalogue's default ownership is not consulted).
    static bool IsUnlocked(int index, ItemType itemType);
    // Sets the lock key to 1.
    static void SetUnlocked(int index, ItemType itemType);
    // Owned: unlocked by default or by its key.
    static bool IsOwned(bool defaultUnlocked, int index, ItemType itemType);

    // This cell's item: owned by default or by its key.
    bool IsUnlocked() const;
    // The video badge is showing.
    bool IsLocked() const;
    void SetUnlocked() const;

    // Shows the item `index` with `icon` (sized to the sprite, scaled 1.3 for skins, 0.9 for trails).
    void UpdateData(int newIndex, const std::string& icon, bool unlockedDefault, ListItemButtons* owner);
    // Badge while locked, icon alpha 1 owned / 0.5 locked, frame when `selectedId` is this item.
    void RefreshState(int selectedId);

    // Bound to the cell: selects an owned item; a locked one waits for its video.
    void OnClick();
    // Bound to the badge: the rewarded video "popup_skin", then CallBackAction.
    void OnAdTapped();
    // Makes this item the selection of its type, redraws the tab, logs the choice and dresses
    // every cat model of the scene again.
    void UpdateSelectedData();
    // The video's reward: unlock, select, log, and move the try-out and progress targets past
    // this item.
    void CallBackAction();

    static constexpr float kSkinIconScale = 1.3f;
    static constexpr float kTrailIconScale = 0.9f;
    static constexpr float kLockedIconAlpha = 0.5f;
};

// The saved selection of one item type (selectedSkin, selectedPremium or selectedTrail).
int SelectedItemId(ItemType type);
void SetSelectedItemId(ItemType type, int id);

}  // namespace game
