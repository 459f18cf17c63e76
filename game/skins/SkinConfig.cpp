/*
 * Finds catalogue entries by type and id, and registers the fields that the asset data fills.
 */
#include "game/skins/SkinConfig.h"

#include "engine/assets/Registration.h"
#include "engine/render/Material.h"

namespace game {

const std::vector<SkinConfig>& SkinConfigScriptable::List(ItemType type) const {
    switch (type) {
        case ItemType::premium:
            return listPremiumConfigs;
        case ItemType::trail:
            return listTrailConfigs;
        case ItemType::skin:
            break;
    }
    // Basic skins break out to here, so a value outside the enum also gets this list and a
    // reference can be returned in every case.
    return listSkinConfigs;
}

const SkinConfig* SkinConfigScriptable::Find(ItemType type, int itemId) const {
    const std::vector<SkinConfig>& list = List(type);
    // The id is used as an index; the entry's own itemId is not compared. In a list of 5, ids 0 to
    // 4 are found, while -1 and 5 give null. The check for negatives also protects the cast below,
    // which would turn -1 into a huge index.
    if (itemId < 0 || itemId >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(itemId)];
}

ENGINE_REGISTER_ASSET(SkinConfig) {
    r.Field("itemId", &SkinConfig::itemId)
        .Field("defaultUnlocked", &SkinConfig::defaultUnlocked)
        .Field("icon", &SkinConfig::icon)
        .Field("catMaterial", &SkinConfig::catMaterial)
        .Field("catShowMaterial", &SkinConfig::catShowMaterial)
        .Field("catPercentMaterial", &SkinConfig::catPercentMaterial)
        .Field("listActiveItems", &SkinConfig::listActiveItems);
}

ENGINE_REGISTER_ASSET(SkinConfigScriptable) {
    r.Field("listSkinConfigs", &SkinConfigScriptable::listSkinConfigs)
        .Field("listPremiumConfigs", &SkinConfigScriptable::listPremiumConfigs)
        .Field("listTrailConfigs", &SkinConfigScriptable::listTrailConfigs);
}

}  // namespace game
