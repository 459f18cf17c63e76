#pragma once
// The three kinds of cosmetic item the cat can wear, and which of a basic skin's three materials a
// cat model uses. ItemType's member names are part of the saved lock keys ("trailitem_unlock5")
// and of the shop's analytics parameters ("premium1"), so they never change.

#include "engine/assets/EnumNames.h"

namespace game {

// skin: a body material; premium: a set of accessory objects; trail: a set of trail objects.
enum class ItemType : int { skin = 0, premium = 1, trail = 2 };
ENGINE_ENUM(ItemType, skin, premium, trail)

// gameplay: the playing cat; popupshow: the popup and shop previews; percentShow: the progress
// popup's preview (the silhouette the bar fills).
enum class CatSkinMaterialType : int { gameplay = 0, popupshow = 1, percentShow = 2 };
ENGINE_ENUM(CatSkinMaterialType, gameplay, popupshow, percentShow)

}  // namespace game
