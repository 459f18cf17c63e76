/*
 * Decides whether a screen point may hit graphics under a mask by testing it against the mask's
 * own rectangle.
 */
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool InsideOwnRect(const Component& c, const Vector2& screenPoint) {
    // A disabled mask limits nothing, so the point passes.
    if (!c.isActiveAndEnabled()) return true;
    const auto* rt = dynamic_cast<const RectTransform*>(c.transform());
    return !rt || rt->ContainsScreenPoint(screenPoint);
}
}  // namespace

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint) const {
    return InsideOwnRect(*this, screenPoint);
}
bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint) const {
    return InsideOwnRect(*this, screenPoint);
}

}  // namespace engine
