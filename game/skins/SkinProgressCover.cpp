/*
 * Converts the progress mask's height into points, and the points into the height of the cover.
 */
#include "game/skins/SkinProgressCover.h"

#include <algorithm>

#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/level/ManagerUI.h"

namespace game {

float SkinProgressCover::Points() const {
    const engine::Transform* marker = mask.Get();
    if (!marker || !marker->gameObject()->activeInHierarchy()) return ManagerUI::kSkinProgressFull;
    const float points = (marker->localPosition().y - ManagerUI::kMaskBaseY) / ManagerUI::kMaskPerPoint;
    // Clamped so that a mask outside its normal travel cannot give a negative or oversized cover.
    return std::clamp(points, 0.0f, static_cast<float>(ManagerUI::kSkinProgressFull));
}

void SkinProgressCover::LateUpdate() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) return;
    // At 25 of 100 points, 0.75 is covered: in a parent 400 high the cover is 300. A hidden mask
    // counts as full, giving height 0.
    const float covered = 1.0f - Points() / ManagerUI::kSkinProgressFull;
    const float height = rect->parentRect().height * covered;
    // Stretched across the parent, so only the height is set.
    if (rect->sizeDelta().y != height) rect->SetSizeDelta({rect->sizeDelta().x, height});
}

ENGINE_REGISTER_COMPONENT(SkinProgressCover) {
    r.Field("mask", &SkinProgressCover::mask);
}

}  // namespace game
