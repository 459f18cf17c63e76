#pragma once
// Mask: clips the children to the graphic on the same object (drawn as the mask shape, shown or
// not by `showMaskGraphic`). For the pointer, children outside the mask's rectangle cannot be hit.

#include "engine/core/Component.h"
#include "engine/ui/RaycastFilter.h"

namespace engine {

class Mask : public Component, public IRaycastFilter {
public:
    bool showMaskGraphic = true;
    bool IsRaycastLocationValid(const Vector2& screenPoint) const override;
};

}  // namespace engine
