/*
 * Tests a pointer position against the mask's own rectangle and registers the component without
 * fields.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/assets/Registration.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint) const {
    if (!isActiveAndEnabled()) return true;
    const auto* rt = dynamic_cast<const RectTransform*>(transform());
    // Without a RectTransform there is no rectangle to limit by, so the point passes.
    return !rt || rt->ContainsScreenPoint(screenPoint);
}

ENGINE_REGISTER_COMPONENT(RectMask2D) {}

}  // namespace engine
