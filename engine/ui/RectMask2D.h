#pragma once
// RectMask2D: clips the children to this object's rectangle, for drawing and for the pointer.

#include "engine/core/Component.h"
#include "engine/ui/RaycastFilter.h"

namespace engine {

class RectMask2D : public Component, public IRaycastFilter {
public:
    bool IsRaycastLocationValid(const Vector2& screenPoint) const override;
};

}  // namespace engine
