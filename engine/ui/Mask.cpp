/*
 * Limits pointer hits to the mask's rectangle.
 */
#include "engine/ui/Mask.h"

#include "engine/assets/Registration.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint) const {
    // An inactive or disabled mask, or one without a RectTransform, filters nothing and accepts
    // every point.
    if (!isActiveAndEnabled()) return true;
    const auto* rt = dynamic_cast<const RectTransform*>(transform());
    return !rt || rt->ContainsScreenPoint(screenPoint);
}

ENGINE_REGISTER_COMPONENT(Mask) {
    r.Field("showMaskGraphic", &Mask::showMaskGraphic);
}

}  // namespace engine
