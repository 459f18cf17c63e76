#pragma once
// The skin catalogue: every cosmetic item the game ships, in three lists (basic skins, premium
// skins, trails). It is the settings asset "SkinCatalogue" (assets/settings/SkinCatalogue.json),
// loaded once per Runtime and shared read-only: the level UI holds it as ManagerUI::skinConfig and
// each shop tab names it too.
//
// An entry's itemId equals its position in its list: ids are used as list indices everywhere
// (lock keys, selections, the progress target). Only basic skins use the materials; premium skins
// and trails name the objects of the cat model that they switch on.

#include <memory>
#include <string>
#include <vector>

#include "game/skins/ItemType.h"

namespace engine {
class Material;
}

namespace game {

struct SkinConfig {
    int itemId = 0;
    // Owned without unlocking (only the shop cells read it).
    bool defaultUnlocked = false;
    // Sprite shown by the shop cell and the trail popup.
    std::string icon;
    // Body materials: in play, in the popup previews, in the progress popup.
    std::shared_ptr<const engine::Material> catMaterial;
    std::shared_ptr<const engine::Material> catShowMaterial;
    std::shared_ptr<const engine::Material> catPercentMaterial;
    // Names of the accessory or trail objects this item shows.
    std::vector<std::string> listActiveItems;
};

struct SkinConfigScriptable {
    static constexpr const char* kAssetName = "SkinCatalogue";

    std::vector<SkinConfig> listSkinConfigs;
    std::vector<SkinConfig> listPremiumConfigs;
    std::vector<SkinConfig> listTrailConfigs;

    // The list of one item type.
    const std::vector<SkinConfig>& List(ItemType type) const;
    // The entry with `itemId` in the list of `type` (its position), or null when out of range.
    // The pointer lives as long as the catalogue.
    const SkinConfig* Find(ItemType type, int itemId) const;
};

}  // namespace game
