#pragma once
// ListItemButtons: one tab of the skin shop (basic skins, premium skins or trails). Each time the
// tab is shown it fills its cells from the catalogue, marks the selected item, and dresses every
// cat model of the scene with the current selection.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/skins/ItemType.h"

namespace game {

class ButtonItem;
struct SkinConfigScriptable;

class ListItemButtons : public engine::Component {
public:
    ItemType tabItemType = ItemType::skin;
    std::shared_ptr<const SkinConfigScriptable> skinConfig;
    // Cell j shows entry j of the tab's list. A cell past the end of the list is hidden (and
    // reported once): the catalogue shrank below the shop's layout.
    std::vector<engine::Ref<ButtonItem>> buttonItems;

    // RefreshData, then RefreshSkins.
    void OnEnable() override;

    // Every cell shows its entry and the selection of this tab's type.
    void RefreshData();
    // RefreshSkin / RefreshTrail on every active cat model of the scene.
    void RefreshSkins();
    void RefreshTrail();

private:
    bool reportedExtraCells_ = false;
};

}  // namespace game
